# The flags every part of the browser build shares, the game's (cmake/web-toolchain.cmake reads
# WEB_SHARED_FLAGS from here) and each library's: the browser's own exception unwinding, and tail
# calls for the routines' symmetric transfer. A library built without them could not pass an
# exception through its frames.
WEB_SHARED_FLAGS="-fwasm-exceptions -mtail-call"
WEB_CFLAGS="-O2 $WEB_SHARED_FLAGS"
WEB_CXXFLAGS="$WEB_CFLAGS"
WEB_LDFLAGS="$WEB_SHARED_FLAGS"
