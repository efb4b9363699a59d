#!/usr/bin/env bash
# Runs a command with a display: the current one, or a virtual X server when there is none
# (of $UNICORN_SCREEN, default 1280x720x24).
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 ${UNICORN_SCREEN:-1280x720x24}" "$@"
