#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages, with emscripten,
# into a prefix (default build/web-deps/prefix). Each library is built once: a finished one leaves
# a stamp with its options and flags in the prefix and is skipped while they stay the same.
#
#   tools/web/build-deps.sh [PREFIX]        JOBS=N sets the parallel jobs (default 4);
#                                           WEB_DEPS_DIR the folder of sources and builds
#
# Every library is compiled with the flags the game uses (tools/web/flags.sh), so exceptions
# unwind through all of them alike.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deps=${WEB_DEPS_DIR:-$root/build/web-deps}
prefix=${1:-$deps/prefix}
jobs=${JOBS:-4}
src=$deps/src
work=$deps/build
mkdir -p "$prefix/include" "$prefix/lib" "$src" "$work"
prefix=$(cd "$prefix" && pwd)

# shellcheck source=flags.sh
source "$here/flags.sh"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export CFLAGS="$WEB_CFLAGS" CXXFLAGS="$WEB_CXXFLAGS" LDFLAGS="$WEB_LDFLAGS"

# A library counts as built when its stamp holds the options it was built with now.
done_stamp() { echo "$prefix/.built-$1"; }
built() { [[ -f "$(done_stamp "$1")" && "$(cat "$(done_stamp "$1")")" == "$2 $WEB_CFLAGS" ]]; }
mark() { echo "$2 $WEB_CFLAGS" >"$(done_stamp "$1")"; echo "== $1 built"; }

# The unpacked source tree of a Debian source package (fetched on first use).
source_tree() {
  local package=$1 tree
  tree=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  if [[ -z "$tree" ]]; then
    (cd "$src" && apt-get source -qq "$package" >/dev/null 2>&1) ||
      { echo "apt-get source $package failed (are deb-src entries there? run tools/install-deps.sh --web)" >&2; exit 1; }
    tree=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  fi
  echo "$tree"
}

cmake_build() {
  local name=$1 tree=$2
  shift 2
  emcmake cmake -S "$tree" -B "$work/$name" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 30 "$work/$name.configure.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 || { tail -n 40 "$work/$name.build.log"; exit 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 || { tail -n 20 "$work/$name.install.log"; exit 1; }
}

options="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF"
if ! built sdl2 "$options"; then
  cmake_build sdl2 "$(source_tree libsdl2)" $options
  mark sdl2 "$options"
fi

options="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
if ! built freetype "$options"; then
  cmake_build freetype "$(source_tree freetype)" $options
  mark freetype "$options"
fi

options="-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF"
if ! built sdl2_ttf "$options"; then
  cmake_build sdl2_ttf "$(source_tree libsdl2-ttf)" $options
  mark sdl2_ttf "$options"
fi

# The game synthesises its sounds and reads WAVE files only.
options="-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON"
if ! built sdl2_mixer "$options"; then
  cmake_build sdl2_mixer "$(source_tree libsdl2-mixer)" $options
  mark sdl2_mixer "$options"
fi

options="-DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF
  -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF"
if ! built bullet "$options"; then
  cmake_build bullet "$(source_tree bullet)" $options
  mark bullet "$options"
fi

# One thread, no extension loading (there is no dlopen in a browser).
options="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0"
if ! built sqlite "$options"; then
  tree=$(source_tree sqlite3)
  # The single-file amalgamation is generated on the build machine (with tclsh), then compiled.
  if [[ ! -f "$work/sqlite/sqlite3.c" ]]; then
    mkdir -p "$work/sqlite"
    (cd "$work/sqlite" && env CFLAGS= CXXFLAGS= LDFLAGS= CC=cc "$tree/configure" --disable-tcl >configure.log 2>&1 &&
      env CFLAGS= LDFLAGS= make sqlite3.c >make.log 2>&1) ||
      { tail -n 20 "$work/sqlite/configure.log" "$work/sqlite/make.log" 2>/dev/null; exit 1; }
  fi
  emcc $WEB_CFLAGS $options -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
  cp "$work/sqlite/sqlite3.h" "$prefix/include/"
  mark sqlite "$options"
fi

# What the promotion video needs: MP4 files with MPEG-4 Visual video, scaled to RGBA. (H.264 would
# add a fifth to the module: the browser build plays MPEG-4 Visual only.)
options="--target-os=none --arch=x86_32 --enable-cross-compile --disable-asm --disable-inline-asm
  --disable-x86asm --disable-stripping --disable-programs --disable-doc --disable-debug --disable-network
  --disable-autodetect --disable-pthreads --disable-w32threads --disable-os2threads --disable-everything
  --disable-avdevice --disable-avfilter --disable-postproc --disable-swresample --enable-avformat
  --enable-avcodec --enable-swscale --enable-demuxer=mov --enable-decoder=mpeg4 --enable-parser=mpeg4video
  --enable-protocol=file"
if ! built ffmpeg "$options"; then
  tree=$(source_tree ffmpeg)
  rm -rf "$work/ffmpeg" && mkdir -p "$work/ffmpeg"
  (cd "$work/ffmpeg" && emconfigure "$tree/configure" --prefix="$prefix" --cc=emcc --cxx=em++ --ar=emar \
    --ranlib=emranlib --nm=llvm-nm-14 --extra-cflags="$WEB_CFLAGS" $options >configure.log 2>&1) ||
    { tail -n 30 "$work/ffmpeg/configure.log"; exit 1; }
  make -C "$work/ffmpeg" -j "$jobs" >"$work/ffmpeg/make.log" 2>&1 || { tail -n 30 "$work/ffmpeg/make.log"; exit 1; }
  make -C "$work/ffmpeg" install >"$work/ffmpeg/install.log" 2>&1 || { tail -n 20 "$work/ffmpeg/install.log"; exit 1; }
  mark ffmpeg "$options"
fi

options="glm nlohmann stb"
if ! built headers "$options"; then
  # Header-only libraries come from the same Debian packages the desktop build uses; stb's image
  # reader and writer are compiled here, as Debian's libstb is.
  for dir in glm nlohmann; do
    rm -rf "${prefix:?}/include/$dir"
    cp -r "/usr/include/$dir" "$prefix/include/$dir"
  done
  rm -rf "$prefix/include/stb" && cp -r /usr/include/stb "$prefix/include/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$work/stb.c"
  emcc $WEB_CFLAGS -I"$prefix/include/stb" -c "$work/stb.c" -o "$work/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb.o"
  mark headers "$options"
fi

echo "Browser libraries are in $prefix"
