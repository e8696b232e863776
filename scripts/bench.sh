#!/usr/bin/env bash
# Builds the conversion benchmarks in the optimised configuration (build/bench) and prints one
# table: operation, ns per value for the project and for its peer, and their ratio (medians of
# repetitions, pinned to one core). Environment: BENCH_CPU (core, default the last one),
# BENCH_REPETITIONS (default 5), BENCH_MIN_TIME (seconds per repetition, default 0.2),
# BENCH_FILTER (a benchmark regex), BENCH_BINARY (run this program instead of building).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
binary=${BENCH_BINARY:-}
if [ -z "$binary" ]; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARAV_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" VaravConversionBench "$@" >/dev/null
  binary="$build/Bench/VaravConversionBench"
fi
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu"
taskset -c "$cpu" "$binary" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.2}" \
  --benchmark_filter="${BENCH_FILTER:-.}" >"$out"
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
rows = {}
order = []
for r in runs:
    if r.get("aggregate_name") != "median" and not r.get("error_occurred"):
        continue
    op, who = r["run_name"].rsplit("/", 1)
    if op not in rows:
        rows[op] = {}
        order.append(op)
    if r.get("error_occurred"):
        rows[op][who] = None
    else:
        rows[op][who] = (1e9 / r["items_per_second"], r.get("allocs", 0.0))
print(f"{'operation':58} {'project ns':>11} {'peer ns':>9} {'ratio':>7} {'allocs/value':>13}")
for op in order:
    p, q = rows[op].get("project"), rows[op].get("peer")
    if p is None or q is None:
        print(f"{op:58} {'project and peer differ: not timed':>43}")
        continue
    print(f"{op:58} {p[0]:11.2f} {q[0]:9.2f} {p[0] / q[0]:7.2f} {p[1]:13.2f}")
PY
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
