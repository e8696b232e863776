#!/usr/bin/env bash
# Measures what a cold build of one configuration costs: configures a scratch tree with the
# compiler cache off, builds the targets CI builds for that configuration, and reports the
# job-seconds spent per layer, per test program and per other target from the tree's .ninja_log,
# with their sum and the wall time that sum needs on two cores.
#   scripts/build-cost.sh x86_64|x86_64-san|i386 [-jN] [-DOPTION=VALUE ...] [-- targets ...]
# The scratch tree is build/cost-<config>; it is removed first. Without targets after "--" the
# configuration's CI targets are built (x86_64: EndToEndPrograms Benchmarks; the others: all).
# Be gentle with a shared machine: -j4 at most.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:?usage: build-cost.sh x86_64|x86_64-san|i386 [-jN] [-DOPTION=VALUE ...] [-- targets ...]}
shift || true
jobs=-j2
cmake_args=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j*) jobs=$1 ;;
    -D*) cmake_args+=("$1") ;;
    --) shift; targets=("$@"); break ;;
    *) echo "build-cost.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
args=(-G Ninja -S "$root" -B "$root/build/cost-$config" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$config" in
  x86_64) [ ${#targets[@]} -gt 0 ] || targets=(EndToEndPrograms Benchmarks) ;;
  # As scripts/build.sh configures it: clang, the layers file by file.
  x86_64-san) args+=(-DVARAV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVARAV_UNITY_BUILD=OFF
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  i386) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake") ;;
  *) echo "build-cost.sh: unknown configuration $config" >&2; exit 2 ;;
esac
tree="$root/build/cost-$config"
rm -rf "$tree"
export CCACHE_DISABLE=1
start=$SECONDS
cmake "${args[@]}" "${cmake_args[@]}" >/dev/null
# The processor time of the whole build as well: job-seconds are wall times, which a busy
# machine stretches. The shell's children are cmake and ninja with everything they ran.
ninja -C "$tree" "$jobs" "${targets[@]}" >/dev/null
wall=$((SECONDS - start))
times >"$tree/cpu-seconds"
# .ninja_log: one line per output (start and end in milliseconds); the last entry of an output
# counts. Objects are charged to the target of their CMakeFiles/<target>.dir, other outputs
# (archives, programs, generated sources) to their own name.
python3 - "$tree/.ninja_log" "$wall" "$config" "$jobs" "$tree/cpu-seconds" <<'EOF'
import collections, os, re, sys
log, wall, config, jobs, cpu_file = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
# The second line of the shell's "times": the children's user and system time, as 1m2.345s.
cpu = sum(60 * float(m) + float(s) for m, s in re.findall(r'(\d+)m([\d.]+)s', open(cpu_file).read().splitlines()[1]))
entries = {}
with open(log) as f:
    for line in f:
        if line.startswith('#'):
            continue
        start, end, _, output, _ = line.rstrip('\n').split('\t')
        entries[output] = (int(end) - int(start)) / 1000.0
costs = collections.Counter()
for output, seconds in entries.items():
    m = re.search(r'CMakeFiles/([^/]+)\.dir/', output)
    if m:
        target = m.group(1)
    else:
        target = os.path.basename(output)
        target = re.sub(r'^lib(.*)\.(a|so)$', r'\1', target)
    costs[target] += seconds
total = sum(costs.values())
print(f"cold build of {config} ({jobs}, compiler cache off): {wall} s wall")
print(f"{'target':40} {'job-seconds':>12}")
for target, seconds in costs.most_common():
    print(f"{target:40} {seconds:12.1f}")
print(f"{'total':40} {total:12.1f}  ({total / 60:.1f} job-minutes, about {total / 2 / 60:.1f} minutes on two cores)")
print(f"processor time of the build: {cpu:.1f} s ({cpu / 60:.1f} CPU-minutes, about {cpu / 2 / 60:.1f} minutes on two cores)")
EOF
