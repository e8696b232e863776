#!/usr/bin/env bash
# Benchmarks on demand; never part of the tests.
#   scripts/bench.sh [ninja args]  the conversions: builds them in the optimised configuration
#       (build/bench) and prints one table: operation, ns per value for the project and for its
#       peer, and their ratio (medians of repetitions, pinned to one core). Environment:
#       BENCH_CPU (core, default the last one), BENCH_REPETITIONS (default 5), BENCH_MIN_TIME
#       (seconds per repetition, default 0.2), BENCH_FILTER (a benchmark regex), BENCH_BINARY
#       (run this program instead of building).
#   scripts/bench.sh fetch         the driver's fetch (fetch thread on and off), at the client
#       level and through unixODBC with bound columns, against a raw client over protocol
#       buffers, ROWS rows (default 1000000) in frames of FRAME rows (default 1000), three
#       alternating rounds, medians. The server runs on cores 0-1 and the clients on 2-3 when
#       taskset is there. SERIALIZATION=JSON measures the same over JSON (the driver's JSON
#       client against a raw JSON client; default PROTOBUF).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fetch_bench() {
rows=${ROWS:-1000000}
frame=${FRAME:-1000}
serialization=${SERIALIZATION:-PROTOBUF}
json=()
case "$serialization" in
  PROTOBUF) ;;
  JSON) json=(--json) ;;
  *) echo "bench: SERIALIZATION is PROTOBUF or JSON" >&2; exit 2 ;;
esac
"$root/scripts/build.sh" x86_64 FetchBench OdbcFetchBench vidovevodbc >/dev/null
driver="$root/build/x86_64/libvidovevodbc.so"
bench="$root/build/x86_64/Bench/FetchBench"
odbc_bench="$root/build/x86_64/Bench/OdbcFetchBench"
state=$(mktemp -d)
server="$root/Tests/EndToEnd/server/avatica-server.sh"
pin_server=() pin_client=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 4 ]; then
  pin_server=(taskset -c 0,1) pin_client=(taskset -c 2,3)
fi
cleanup() { "$server" stop --state-dir "$state" >/dev/null 2>&1 || true; rm -rf "$state"; }
trap cleanup EXIT
# A million rows of ten columns do not fit the test server's default heap.
url=$(VARAV_E2E_SERVER_HEAP=${VARAV_E2E_SERVER_HEAP:-4g} "${pin_server[@]}" "$server" start --state-dir "$state" --dialect vidovev --serialization "$serialization" --data typed | tail -1)
"$bench" --url "$url" --rows "$rows" --setup "${json[@]}"
results="$state/results"
for round in 1 2 3; do
  for mode in driver driver-nodb odbc odbc-nodb raw; do
    case "$mode" in
      odbc*) "${pin_client[@]}" "$odbc_bench" --url "$url" --rows "$rows" --frame "$frame" --mode "$mode" \
               --driver "$driver" | tee -a "$results" ;;
      *) "${pin_client[@]}" "$bench" --url "$url" --rows "$rows" --frame "$frame" --mode "$mode" "${json[@]}" \
           | tee -a "$results" ;;
    esac
  done
done
python3 - "$results" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    fields = dict(kv.split("=") for kv in line.split())
    runs.setdefault(fields["mode"], []).append(fields)
med = {m: {k: statistics.median(float(r[k]) for r in rs) for k in ("wall_s", "cpu_s", "peak_rss_mib")}
       for m, rs in runs.items()}
for m, v in med.items():
    print(f"median {m}: wall {v['wall_s']:.3f} s, cpu {v['cpu_s']:.3f} s, peak RSS {v['peak_rss_mib']:.1f} MiB")
print(f"driver/raw wall ratio: {med['driver']['wall_s'] / med['raw']['wall_s']:.2f}")
print(f"fetch thread off/on wall ratio: {med['driver-nodb']['wall_s'] / med['driver']['wall_s']:.2f}")
print(f"unixODBC/raw wall ratio: {med['odbc']['wall_s'] / med['raw']['wall_s']:.2f}")
print(f"unixODBC fetch thread off/on wall ratio: {med['odbc-nodb']['wall_s'] / med['odbc']['wall_s']:.2f}")
PY
}

if [ "${1:-}" = fetch ]; then
  shift
  fetch_bench "$@"
  exit 0
fi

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
