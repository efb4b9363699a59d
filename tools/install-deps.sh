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

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
