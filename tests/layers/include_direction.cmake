# Runs with cmake -P. Each case: a source file (under src/), the header it is made to include
# ("x.h" or <x.h>), and what that build must do: fail for the missing header (against the
# direction), be refused by the include rules (cmake/include_rules.cmake), or succeed.
set(cases
  "platform/log.cpp|data/data_manager.h|fail"
  "platform/sdl/sdl_audio.cpp|art/atlas.h|fail"
  "art/canvas.cpp|data/table_reader.h|fail"
  "data/data_manager_waves.cpp|battle/monster_ctr.h|fail"
  "board/board.cpp|attacks/bar_ctr.h|fail"
  "attacks/bar_ctr.cpp|battle/ingame_manager.h|fail"
  "battle/monster.cpp|scenes/battle_screens.h|fail"
  "runes/rune_ctr.cpp|meta/ability_ctr.h|fail"
  "meta/ability_ctr.cpp|shell/number_format.h|fail"
  "ads/ad_communicator.cpp|battle/ingame_manager.h|fail"
  # Around the views: a path up out of the folder, and the system libraries outside platform/.
  "meta/ability_ctr.cpp|../shell/number_format.h|refuse"
  "battle/monster.cpp|<SDL2/SDL.h>|refuse"
  "data/data_manager_save.cpp|<sqlite3.h>|refuse"
  "publisher/https_client.cpp|<curl/curl.h>|refuse"
  "art/canvas.cpp|<png.h>|refuse"
  "scenes/battle_screen.cpp|sim/sim_bots.h|fail"
  "sim/sim.cpp|demo/battle_demo.h|fail"
  "demo/battle_demo.cpp|sim/sim.h|fail"
  # Along the direction: the same files still build.
  "platform/log.cpp|platform/files.h|pass"
  "board/board.cpp|data/data_manager.h|pass"
  "battle/monster.cpp|attacks/bar_ctr.h|pass"
  "meta/ability_ctr.cpp|runes/rune_type.h|pass"
  "shell/pop_up.cpp|meta/ability_ctr.h|pass"
  "sim/sim.cpp|scenes/battle_screens.h|pass"
  "demo/battle_demo.cpp|scenes/battle_screens.h|pass"
  "platform/image_png.cpp|<png.h>|pass"
)

set(copy "${WORK_DIR}/tree")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${copy}")
file(COPY "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/cmake" "${SOURCE_DIR}/src" "${SOURCE_DIR}/packaging" "${SOURCE_DIR}/assets"
     DESTINATION "${copy}")
file(COPY "${SOURCE_DIR}/tools/paint-icons" DESTINATION "${copy}/tools")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${copy}" -B "${build}" -G Ninja "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
          "-DCMAKE_CXX_COMPILER=${CXX}" -DPIPKEEP_TESTS=OFF -DPIPKEEP_BENCH=OFF
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "scratch configure failed:\n${out}")
endif()
execute_process(COMMAND ${MAKE_PROGRAM} -C "${build}" -t targets all OUTPUT_VARIABLE targets)

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 header)
  list(GET parts 2 expect)
  # The object file ninja builds for src/<source>.
  string(REGEX MATCH "[^\n]*/${source}\\.o:" object "${targets}")
  string(REGEX REPLACE ":$" "" object "${object}")
  if(NOT object)
    string(APPEND failures "  ${source}: no object target found\n")
    continue()
  endif()
  set(path "${copy}/src/${source}")
  file(READ "${path}" original)
  if(header MATCHES "^<")
    set(spelled "${header}")
  else()
    set(spelled "\"${header}\"")
  endif()
  file(WRITE "${path}" "${original}\n#include ${spelled}\n")
  execute_process(COMMAND ${MAKE_PROGRAM} -C "${build}" "${object}" RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE "${path}" "${original}")
  string(FIND "${out}" "${header}: No such file or directory" not_found)
  string(FIND "${out}" "include rules broken" refused)
  if(expect STREQUAL "refuse")
    if(built EQUAL 0 OR refused EQUAL -1)
      string(APPEND failures "  ${source} including ${header} should be refused by the include rules:\n${out}\n")
    else()
      message(STATUS "refused by the include rules: ${source} including ${header}")
    endif()
  elseif(expect STREQUAL "fail")
    if(built EQUAL 0 OR not_found EQUAL -1)
      string(APPEND failures "  ${source} including ${header} should fail for the missing header:\n${out}\n")
    else()
      message(STATUS "refused: ${source} including ${header}")
    endif()
  elseif(NOT built EQUAL 0)
    string(APPEND failures "  ${source} including ${header} should build:\n${out}\n")
  else()
    message(STATUS "built: ${source} including ${header}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "include direction broken:\n${failures}")
endif()
message(STATUS "include direction holds")
