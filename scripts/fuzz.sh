#!/usr/bin/env bash
# Fuzzes one target of Tests/Fuzz with libFuzzer for a given time:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is the name before "Fuzz.cpp" (IniFile for Tests/Fuzz/IniFileFuzz.cpp); "list" names
# them. Builds with clang-14 and -fsanitize=fuzzer,address,undefined in build/fuzz, starts from
# the committed corpus Tests/Fuzz/corpus/TARGET, keeps what it learns in build/fuzz/corpus/TARGET
# and writes each finding to build/fuzz/findings/TARGET/. A finding, once mended, goes into the
# committed corpus (and into a case table of the unit tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz.sh TARGET|list SECONDS [libFuzzer options]}
if [ "$target" = list ]; then
  ls "$root/Tests/Fuzz" | sed -n 's/Fuzz\.cpp$//p'
  exit 0
fi
seconds=${2:?usage: fuzz.sh TARGET SECONDS [libFuzzer options]}
shift 2
if [ ! -f "$root/Tests/Fuzz/${target}Fuzz.cpp" ]; then
  echo "fuzz.sh: no target $target (scripts/fuzz.sh list)" >&2
  exit 2
fi
build="$root/build/fuzz"
export CCACHE_BASEDIR="$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only -fsanitize-ignorelist=$root/cmake/sanitizer-ignore.txt"
# Configured on every run, so that a change of the flags above reaches an existing build.
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVARAV_BUILD_TESTS=OFF -DVARAV_FUZZ=ON >/dev/null
ninja -C "$build" -j4 -l14 "${target}Fuzz"

work="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$work" "$findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TZ=UTC LC_ALL=C.UTF-8
seeds=()
if [ -d "$root/Tests/Fuzz/corpus/$target" ]; then seeds=("$root/Tests/Fuzz/corpus/$target"); fi
cd "$findings"
exec "$build/Tests/Fuzz/${target}Fuzz" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
  -rss_limit_mb=2048 -max_len="${FUZZ_MAX_LEN:-4096}" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$@" "$work" "${seeds[@]}"
