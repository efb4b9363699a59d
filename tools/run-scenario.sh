#!/usr/bin/env bash
# Runs one scenario script on a fresh data folder: run-scenario.sh PROGRAM SCRIPT
set -uo pipefail
program=$1
script=$2
data=$(mktemp -d)
"$program" --headless --seed 1 --data-dir "$data" --script "$script"
rc=$?
rm -rf "$data"
exit $rc
