#!/usr/bin/python3
"""Checks the benchmark programs so that a regression fails.

  bench_check.py smoke PROGRAM [ARGS...]
      Runs PROGRAM briefly (its own ARGS, e.g. a filter) and fails when a benchmark reports an
      error or any counter with "alloc" in its name is above zero: steady frames allocate nothing.

  bench_check.py compare BASELINE RESULTS [TOLERANCE]
      Compares two JSON result files with Google Benchmark's compare tool, prints its table, and
      fails when a benchmark's CPU time grew by more than TOLERANCE (a fraction, default 0.3); CPU
      time, as the machine may be shared and its wall times swing with the load.
"""

import json
import os
import subprocess
import sys
import tempfile

COMPARE = "/usr/share/benchmark/compare.py"


def smoke(program, args):
    run = subprocess.run([program, "--benchmark_format=json", "--benchmark_min_time=0.01", *args],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-4000:])
        print(f"{program}: exited with {run.returncode}")
        return 1
    try:
        results = json.loads(run.stdout)["benchmarks"]
    except (ValueError, KeyError) as error:
        print(f"{program}: its output is no benchmark report ({error})")
        return 1
    failures = []
    for bench in results:
        if bench.get("error_occurred"):
            failures.append(f"{bench['name']}: {bench.get('error_message', 'failed')}")
        for key, value in bench.items():
            if "alloc" in key and isinstance(value, (int, float)) and value > 0:
                failures.append(f"{bench['name']}: {key} = {value}")
    for line in failures:
        print(line)
    if not results:
        print(f"{program}: no benchmark ran")
        return 1
    print(f"{program}: {len(results)} benchmarks, {len(failures)} failures")
    return 1 if failures else 0


def compare(baseline, results, tolerance):
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "difference.json")
        run = subprocess.run([sys.executable, COMPARE, "--no-color", "-d", dump, "benchmarks", baseline, results])
        if run.returncode != 0:
            print("the compare tool failed")
            return 1
        with open(dump) as f:
            difference = json.load(f)
    slower = []
    for bench in difference:
        for m in bench.get("measurements", []):
            if m["cpu"] > tolerance:
                slower.append(f"{bench['name']}: {m['cpu'] * 100:+.0f} % CPU time")
    for line in slower:
        print("slower than the baseline:", line)
    return 1 if slower else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == "smoke":
        return smoke(argv[1], argv[2:])
    if len(argv) in (3, 4) and argv[0] == "compare":
        try:
            tolerance = float(argv[3]) if len(argv) == 4 else 0.3
        except ValueError:
            print(f"tolerance must be a number, got {argv[3]!r}")
            return 2
        return compare(argv[1], argv[2], tolerance)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
