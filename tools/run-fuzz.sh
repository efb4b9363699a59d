#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, PARALLEL at a time, and prints one line
# per target: executions, coverage, features and crashes. Each target grows a working corpus in
# build/fuzz/corpus/NAME (seeded from fuzz/corpus/NAME); crashes land in build/fuzz/crashes/NAME.
#   run-fuzz.sh BUILD_DIR SECONDS PARALLEL [TARGET...]
set -uo pipefail
build=$1
seconds=$2
parallel=$3
shift 3
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

run_one() {
  local name=$1
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1
  local execs cov ft found
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  found=$(find "$crashes" -type f | wc -l)
  printf '%-18s executions %-10s coverage %-6s features %-7s crashes %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found"
}

failed=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
wait || failed=1
# A crash found fails the run.
if [ -n "$(find "$build/crashes" -type f 2>/dev/null)" ]; then exit 1; fi
exit $failed
