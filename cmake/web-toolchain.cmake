# The browser build: Debian's emscripten, with the libraries of tools/web/build-deps.sh in
# UNICORN_WEB_DEPS (default build/web-deps/prefix).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT UNICORN_WEB_DEPS)
  get_filename_component(UNICORN_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" ABSOLUTE)
endif()
set(UNICORN_WEB_DEPS "${UNICORN_WEB_DEPS}" CACHE PATH "Prefix of the browser build's libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${UNICORN_WEB_DEPS}")

# The flags every object of the browser build shares with the libraries (tools/web/flags.sh).
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../tools/web/flags.sh" shared REGEX "^WEB_SHARED_FLAGS=")
string(REGEX REPLACE "^WEB_SHARED_FLAGS=\"(.*)\"$" "\\1" shared "${shared}")
set(CMAKE_C_FLAGS_INIT "${shared}")
set(CMAKE_CXX_FLAGS_INIT "${shared}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${shared}")
