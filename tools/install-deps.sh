#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build clang g++ pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev libbenchmark-tools python3 python3-scipy
  libglm-dev libbullet-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libstb-dev libepoxy-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libnotify-dev librsvg2-dev dpkg-dev dbus-daemon xvfb xauth libgl1-mesa-dri
)
# `install-deps.sh --fuzz` adds what the libFuzzer targets need.
[[ "${1:-}" == "--fuzz" ]] && packages+=(clang)
# `install-deps.sh --web` adds the browser build's: emscripten, what builds the libraries from their
# Debian source packages (tools/web/build-deps.sh), and headless Chromium with node for its test.
if [[ "${1:-}" == "--web" ]]; then
  packages+=(emscripten dpkg-dev tcl chromium chromium-driver fonts-dejavu-core)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
# The browser's libraries are built from source packages: apt needs deb-src entries for them.
[[ "${1:-}" == "--web" ]] && "${sudo_cmd[@]}" "$(dirname "$0")/web/apt-sources.sh"

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
