#!/usr/bin/env bash
# Installs what is needed, builds both configurations and runs every test:
# the unit tests of x86_64 under AddressSanitizer and UndefinedBehaviorSanitizer,
# the unit tests of i386, then the end-to-end tests against the Avatica test server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

stage() {
  local name=$1; shift
  local start=$SECONDS
  echo "=== $name"
  "$@"
  echo "=== $name: $((SECONDS - start)) s"
}

stage "install dependencies" ./scripts/install-deps.sh
stage "build x86_64 (driver, end-to-end programs and benchmarks)" ./scripts/build.sh x86_64 EndToEndPrograms Benchmarks
stage "build x86_64 with sanitizers" ./scripts/build.sh x86_64-san
stage "build i386" ./scripts/build.sh i386
# Every file of the layers and every fuzz target compiles on its own and with clang: the builds
# above batch the files (a missing include goes unseen there) and use gcc only.
stage "each file alone with clang" ./scripts/check-includes.sh build/x86_64-san -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "unit tests x86_64 (ASan, UBSan)" ctest --test-dir build/x86_64-san -L unit -j "$jobs" --output-on-failure --no-tests=error
stage "unit tests i386" ctest --test-dir build/i386 -L unit -j "$jobs" --output-on-failure --no-tests=error
# One at a time: the end-to-end programs share one database per server, and tests that change
# its tables while others read them or its request log fail by chance.
stage "end-to-end tests x86_64" ctest --test-dir build/x86_64 -L e2e -j 1 --output-on-failure --no-tests=ignore
# The unixODBC program also against the 32-bit driver (SQLLEN of 4 bytes) and under the
# sanitizers; ctest starts the servers it needs.
stage "end-to-end ODBC tests i386" ctest --test-dir build/i386 -L e2e -R '^Odbc(Statements|Connect|Faults|Parameters)Test' -j 1 --output-on-failure --no-tests=error
stage "end-to-end ODBC tests x86_64 (ASan, UBSan)" ctest --test-dir build/x86_64-san -L e2e -R '^Odbc(Statements|Connect|Faults|Parameters)Test' -j 1 --output-on-failure --no-tests=error
