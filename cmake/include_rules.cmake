# Runs with cmake -P before any game library compiles. Two includes the libraries' include views
# cannot stop on their own: a quoted "../" walks from a file's own folder into any other folder,
# and the system's SQLite, curl, SDL and libpng headers (and Emscripten's) are on every compiler's path. Both are
# refused here, so reaching around a layer or around the platform fails the build.
#   -DSOURCE_DIR=<src> -DSTAMP=<file written when the rules hold>
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(broken "")
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[\"<]\\.\\./")
      string(APPEND broken "  src/${file}: ${line}\n    (a path up out of the folder: name the header by its folder, along the library chain)\n")
    elseif(NOT file MATCHES "^platform/"
           AND line MATCHES "include[ \t]*<(sqlite3\\.h|curl/|SDL2/|SDL[._]|png\\.h|pngconf\\.h|emscripten|GLES)")
      string(APPEND broken "  src/${file}: ${line}\n    (only src/platform/ includes SQLite, curl, SDL, libpng and Emscripten: use its interfaces)\n")
    endif()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "include rules broken:\n${broken}")
endif()
file(WRITE "${STAMP}" "")
