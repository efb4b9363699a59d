# The browser's program: the module (unicorn-run.js and .wasm), the content files packed beside
# it (unicorn-run.data), the page, its manifest and icons, and the service worker that keeps it
# all for offline starts, together in UNICORN_WEB_OUT (make web: build/web/).
if(NOT UNICORN_WEB_OUT)
  set(UNICORN_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web")
endif()
set(page "${PROJECT_SOURCE_DIR}/src/web/page")

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/web/app/*.cpp")
add_executable(unicorn-run ${WEB_APP_SOURCES})
target_include_directories(unicorn-run PRIVATE "${PROJECT_SOURCE_DIR}/src/web/app")
target_link_libraries(unicorn-run PRIVATE unicorn_app)
set_target_properties(unicorn-run PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${UNICORN_WEB_OUT}" SUFFIX ".js")

# The fonts the text renderer opens, at the same paths as on the desktop.
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(unicorn-run PRIVATE
  -Oz -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_ntohs','_htons','_unicorn_query']"
  # SDL2's browser audio resumes its audio context on the first touch or key through this.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_functions.json"
  --use-preload-plugins "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")

# The page's own files beside the module, and the service worker with the list of what to keep.
file(GLOB page_files CONFIGURE_DEPENDS "${page}/*")
add_custom_command(OUTPUT "${UNICORN_WEB_OUT}/service-worker.js"
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DOUT=${UNICORN_WEB_OUT} -DSOURCE=${PROJECT_SOURCE_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/web-page-finish.cmake
  DEPENDS unicorn-run ${page_files} "${PROJECT_SOURCE_DIR}/cmake/web-page-finish.cmake"
  COMMENT "The page, its icons and the offline cache list")
add_custom_target(web-page ALL DEPENDS "${UNICORN_WEB_OUT}/service-worker.js")
