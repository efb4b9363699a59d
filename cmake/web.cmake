# The browser build's libraries, under the names the desktop build finds them by, so the rest of
# the build is the same for both. They come from tools/web/build-deps.sh.
set(WEB_DEPS "${UNICORN_WEB_DEPS}")
if(NOT EXISTS "${WEB_DEPS}/.built-headers")
  message(FATAL_ERROR "No browser libraries in ${WEB_DEPS}: run tools/web/build-deps.sh (make web does)")
endif()

function(web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set(includes "${WEB_DEPS}/include")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${WEB_DEPS}/include/${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs};${ARG_OPTIONS}")
endfunction()

web_library(glm::glm)
web_library(nlohmann_json::nlohmann_json)
web_library(PkgConfig::STB LIBS stb INCLUDES stb)
# The stored settings live on the browser's IndexedDB through emscripten's file system.
web_library(SQLite::SQLite3 LIBS sqlite3 OPTIONS "-lidbfs.js")
# HTTP goes through the browser's fetch (without emscripten's IndexedDB cache of downloads), and
# the icons are drawn by the browser's SVG renderer.
web_library(CURL::libcurl OPTIONS "-sFETCH=1;-sFETCH_SUPPORT_INDEXEDDB=0")
web_library(PkgConfig::RSVG)
web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
web_library(PkgConfig::FFMPEG LIBS avformat avcodec swscale avutil)
# WebGL 2 is OpenGL ES 3; SDL2's browser audio resumes on the first touch or key.
web_library(PkgConfig::DESKTOP LIBS SDL2_ttf freetype SDL2_mixer SDL2 INCLUDES SDL2 freetype2
  OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sFULL_ES3")

# Files of the desktop build that the browser build replaces with its own under src/web/LAYER/.
set(WEB_REPLACES_platform
  src/platform/network/curl_transfers.cpp src/platform/network/icmp_ping.cpp
  src/platform/network/system_network.cpp src/platform/notifications/libnotify_presenter.cpp
  src/platform/device/system_opener.cpp src/platform/device/system_vibration.cpp
  src/platform/video/ffmpeg_library.cpp)
set(WEB_REPLACES_game src/scenes/icon_drawing.cpp)
set(WEB_REPLACES_desktop src/desktop/background_work.cpp src/desktop/process_clock.cpp)

# Swaps the replaced files of `layer` in the source list `var` for the browser's.
function(unicorn_web_sources var layer)
  set(files ${${var}})
  foreach(f IN LISTS WEB_REPLACES_${layer})
    list(REMOVE_ITEM files "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  file(GLOB own CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/web/${layer}/*.cpp")
  set(${var} ${files} ${own} PARENT_SCOPE)
endfunction()

# Shims for what this emscripten's C++ library lacks (<coroutine>, floating-point charconv) and
# the GL header the renderer includes, mapped to OpenGL ES 3.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/src/web/include")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/src/web/include/float_charconv.h>")
# The <coroutine> shim hands the compiler std::experimental's types on purpose.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
