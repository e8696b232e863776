#!/usr/bin/env bash
# Configures and builds one configuration into build/<config>:
#   x86_64      the driver as users run it (release with debug info, gcc)
#   x86_64-san  x86_64 under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang,
#               each file of the layers compiled on its own (see below)
#   i386        the 32-bit x86 driver (-m32, clang, SSE2 arithmetic: cmake/toolchain-i386.cmake)
#   x86_64-tsan x86_64 under ThreadSanitizer, for the thread tests (not part of CI)
# Extra arguments are passed to ninja (targets, -j).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:?usage: build.sh x86_64|x86_64-san|i386|x86_64-tsan [ninja args]}
shift || true
export CCACHE_BASEDIR="$root"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
# The unit-test programs use precompiled headers: let ccache cache the files that use them.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# ccache's depend mode hashes the headers the compiler lists as it compiles (ninja has it write
# them): the default mode runs the preprocessor as well on every miss, a fifth more work on a
# cold cache. CCACHE_NODEPEND=1 turns it off.
[ -n "${CCACHE_NODEPEND:-}" ] || export CCACHE_DEPEND=1
args=(-G Ninja -S "$root" -B "$root/build/$config" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$config" in
  x86_64) ;;
  # clang compiles this instrumented code (the tests unoptimized, the code under test at -O1:
  # CMakeLists.txt, VARAV_SANITIZE_OPTIMIZE) in about half the time gcc takes, and
  # the layers go file by file: the other configurations batch them (a file sees the headers
  # the files before it in its batch included), so this tree is where a file that does not
  # compile on its own shows, with the other compiler.
  x86_64-san) args+=(-DVARAV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVARAV_UNITY_BUILD=OFF
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  i386) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i386.cmake") ;;
  x86_64-tsan)
    args+=(-DVARAV_DEBUG_INFO=OFF "-DCMAKE_C_FLAGS=-fsanitize=thread -g1" "-DCMAKE_CXX_FLAGS=-fsanitize=thread -g1"
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread) ;;
  *) echo "build.sh: unknown configuration $config" >&2; exit 2 ;;
esac
# VARAV_CMAKE_OPTIONS: more cmake options for a tree configured now (.ci/run's, for example).
read -ra extra <<<"${VARAV_CMAKE_OPTIONS:-}"
args+=("${extra[@]}")
if [ ! -f "$root/build/$config/build.ninja" ]; then
  cmake "${args[@]}" >/dev/null
fi
ninja -C "$root/build/$config" "$@"
