#!/usr/bin/env bash
# Builds and runs the generator of the maker's account video and icon (assets/promo/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
clang++ -std=c++20 -O2 -I"$root/tests" "$root/tools/account_media/make_account_media.cpp" \
  "$root/tests/support/mp4_maker.cpp" $(pkg-config --cflags --libs libavformat libavcodec libavutil stb) \
  -o "$out/make_account_media"
"$out/make_account_media" "$root/assets"
ls -l "$root"/assets/promo_account*
