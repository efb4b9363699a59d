#!/usr/bin/env bash
# Installs a built tree into a scratch folder and makes its Debian package, then runs the game from
# each (headless, from another folder, without UNICORN_ASSETS) to show that both find their content.
# usage: tools/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check-install: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
unset UNICORN_ASSETS

play() {  # PROGRAM: one headless second on a fresh data folder
  local data="$scratch/data-$RANDOM"
  (cd "$scratch" && "$1" --headless --seconds 1 --seed 1 --data-dir "$data" > "$scratch/out.json" 2> "$scratch/log.txt") ||
    { tail -5 "$scratch/log.txt"; return 1; }
  grep -q '"frames":' "$scratch/out.json"
}

cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
for f in bin/unicorn-run share/unicorn-run/assets/game.json share/unicorn-run/assets/icons/coin.svg \
         share/applications/unicorn-run.desktop share/icons/hicolor/scalable/apps/unicorn-run.svg; do
  [[ -e "$scratch/prefix/$f" ]] || { echo "cmake --install left out $f"; exit 1; }
done
play "$scratch/prefix/bin/unicorn-run"
grep -q '^Exec=unicorn-run$' "$scratch/prefix/share/applications/unicorn-run.desktop"

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" > "$scratch/cpack.log") ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/package/*.deb)
info=$(dpkg-deb --info "$deb")
grep -q "Depends:" <<< "$info" || { echo "the package names no dependencies"; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
play "$scratch/root/usr/bin/unicorn-run"
echo "installed and packaged: $(basename "$deb")"
