#!/usr/bin/env bash
# Builds and runs the generator of the game's notification icons (assets/icons/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
clang++ -std=c++20 -O2 "$root/tools/app_icons/make_app_icons.cpp" $(pkg-config --cflags stb) -o "$out/make_app_icons"
mkdir -p "$root/assets/icons"
"$out/make_app_icons" "$root/assets"
ls -l "$root"/assets/icons
