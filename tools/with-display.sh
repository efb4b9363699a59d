#!/usr/bin/env bash
# Runs a command with a display: the current one, or a virtual X server of its own when there is
# none (of $UNICORN_SCREEN, default 1280x720x24). The server picks a free display number itself,
# so any number of these run side by side.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${UNICORN_SCREEN:-1280x720x24}" -nolisten tcp 3> "$number_file" 2> /dev/null &
server=$!
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
  [[ -s "$number_file" ]] && break
  kill -0 "$server" 2> /dev/null || { echo "with-display: the virtual X server did not start" >&2; exit 1; }
  sleep 0.05
done
[[ -s "$number_file" ]] || { echo "with-display: the virtual X server gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
"$@"
