#!/usr/bin/env bash
# Benchmarks on demand; never part of the tests.
#   scripts/bench.sh fetch   the driver's fetch (fetch thread on and off) against a raw client
#                            over protocol buffers, ROWS rows (default 1000000) in frames of
#                            FRAME rows (default 1000), three alternating rounds, medians.
# The server runs on cores 0-1 and the clients on 2-3 when taskset is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:?usage: bench.sh fetch}
[ "$what" = fetch ] || { echo "bench.sh: unknown benchmark $what" >&2; exit 2; }
rows=${ROWS:-1000000}
frame=${FRAME:-1000}
"$root/scripts/build.sh" x86_64 FetchBench >/dev/null
bench="$root/build/x86_64/Bench/FetchBench"
state=$(mktemp -d)
server="$root/Tests/EndToEnd/server/avatica-server.sh"
pin_server=() pin_client=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 4 ]; then
  pin_server=(taskset -c 0,1) pin_client=(taskset -c 2,3)
fi
cleanup() { "$server" stop --state-dir "$state" >/dev/null 2>&1 || true; rm -rf "$state"; }
trap cleanup EXIT
url=$("${pin_server[@]}" "$server" start --state-dir "$state" --dialect vidovev --serialization PROTOBUF --data typed | tail -1)
"$bench" --url "$url" --rows "$rows" --setup
results="$state/results"
for round in 1 2 3; do
  for mode in driver driver-nodb raw; do
    "${pin_client[@]}" "$bench" --url "$url" --rows "$rows" --frame "$frame" --mode "$mode" | tee -a "$results"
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
PY
