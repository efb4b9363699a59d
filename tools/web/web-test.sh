#!/usr/bin/env bash
# Plays the browser build in Debian's headless Chromium against the native program (make web-test):
#   tools/web/web-test.sh NATIVE_PROGRAM WEB_FOLDER
# Starts its own server on 127.0.0.1, installs the pinned test driver (playwright-core) into
# build/web-test-driver/, and leaves its screenshots and report in build/web-test/.
set -euo pipefail

native=$(realpath "$1")
web=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
driver=$root/build/web-test-driver
out=$root/build/web-test
mkdir -p "$driver" "$out"

if ! cmp -s "$here/test/package-lock.json" "$driver/package-lock.json" || [[ ! -d "$driver/node_modules/playwright-core" ]]; then
  cp "$here/test/package.json" "$here/test/package-lock.json" "$driver/"
  (cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
cp "$here/test/web-test.mjs" "$driver/"

log=$out/server.log
WEB_SERVE_QUIET=1 "$here/serve.py" "$web" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 300); do
  grep -q "^Serving" "$log" && break
  sleep 0.1
done
address=$(sed -n 's/^Serving .* at \(http:[^ ]*\)$/\1/p' "$log")
[[ -n "$address" ]] || { cat "$log"; exit 1; }

NATIVE="$native" WEB="$web" OUT="$out" node "$driver/web-test.mjs" "$address"
