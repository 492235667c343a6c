# The browser build, configured with Emscripten's toolchain (the web preset).
# - One thread: no worker threads, no shared memory; the game's start-up work runs in turn.
# - No Emscripten ports (they download their sources at build time): the page draws through
#   WebGL, stores progress in the browser, fetches through the browser and decodes pictures there.
# - The sprite and glyph atlases are painted at build time by a native helper built from this
#   same tree (it has SDL_ttf and the fonts), and ride in the page's data file.
include(ExternalProject)

# Exceptions are caught in the game (bad input, stored values): the browser build keeps them.
target_compile_options(pipkeep_options INTERFACE -fexceptions)
# The coroutine types come from <experimental/coroutine> there (platform/coroutine.h); the
# branch-free boolean arithmetic of the trigger pass is meant; EM_ASM names its arguments $0, $1.
target_compile_options(pipkeep_options INTERFACE -Wno-deprecated-experimental-coroutine -Wno-bitwise-instead-of-logical
                       -Wno-dollar-in-identifier-extension)
target_link_options(pipkeep_options INTERFACE -fexceptions)

# The header-only JSON reader, seen through a folder of its own so that no other system header
# reaches Emscripten's compiler.
set(PK_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${PK_WEB_INCLUDE}")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found (install nlohmann-json3-dev)")
endif()
file(CREATE_LINK "/usr/include/nlohmann" "${PK_WEB_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${PK_WEB_INCLUDE}")

# The native painter (pipkeep-paint-atlas), built once in build/web/host with the system's compiler:
# its sprite atlas is keyed by the art sources, so this build reads it as its own.
set(PK_HOST_DIR "${CMAKE_BINARY_DIR}/host")
set(PK_HOST_ATLAS "${PK_HOST_DIR}/share/pipkeep/atlas.raw")
set(PK_GLYPHS_FILE "${PK_HOST_DIR}/share/pipkeep/glyphs.raw")
ExternalProject_Add(pipkeep_host
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${PK_HOST_DIR}"
  CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIPKEEP_TESTS=OFF -DPIPKEEP_BENCH=OFF -DPIPKEEP_WERROR=ON
             -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++ -DPIPKEEP_ATLAS_FILE=${PK_HOST_ATLAS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build "${PK_HOST_DIR}" --target pipkeep_atlas pipkeep_glyphs
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${PK_HOST_ATLAS}" "${PK_GLYPHS_FILE}")
