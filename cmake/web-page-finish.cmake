# After the module is linked: copies the page's files and icons beside it and writes the service
# worker with the list of every file and a cache name made from their contents.
#   cmake -DPAGE=src/web/page -DOUT=build/web -DSOURCE=. -P cmake/web-page-finish.cmake
file(MAKE_DIRECTORY "${OUT}/icons")
foreach(f index.html page.js page.css manifest.webmanifest)
  configure_file("${PAGE}/${f}" "${OUT}/${f}" COPYONLY)
endforeach()
configure_file("${SOURCE}/packaging/unicorn-run.svg" "${OUT}/icons/unicorn-run.svg" COPYONLY)
configure_file("${SOURCE}/assets/icons/icon_1.png" "${OUT}/icons/unicorn-run-256.png" COPYONLY)

set(files index.html page.js page.css manifest.webmanifest unicorn-run.js unicorn-run.wasm unicorn-run.data
          icons/unicorn-run.svg icons/unicorn-run-256.png)
set(hashes "")
set(FILES "'./'")
foreach(f IN LISTS files)
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${h}")
  string(APPEND FILES ", '${f}'")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
configure_file("${PAGE}/service-worker.js.in" "${OUT}/service-worker.js" @ONLY)
