#!/usr/bin/env bash
# Installs what is needed, builds both configurations and runs every test:
# the unit tests of x86_64 under AddressSanitizer and UndefinedBehaviorSanitizer,
# the unit tests of i386, then the end-to-end tests against the Avatica test server.
#
# The end-to-end suites spend most of their time waiting on servers, time-outs and faults they
# provoke: they run beside the builds and checks, which keep the processors busy at a lower
# priority (nice), one suite at a time, each as soon as its configuration has built the programs
# it runs (the sanitizer and i386 builds make their ODBC end-to-end program first). The unit
# tests wait too (threads, cancels, driver managers) and end on a few long programs: once the
# sanitizer build is done they run in the foreground while the i386 build fills the processors
# beside them at a lower priority still. The output of what ran beside follows the rest at the
# end. Every stage prints its time.
#
# The sanitizer build is also the check that every source file of the layers and every fuzz
# target compiles on its own, with clang (scripts/build.sh): the other builds batch the files, so
# a missing include goes unseen there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

stage() {
  local name=$1; shift
  local start=$SECONDS rc=0
  echo "=== $name"
  "$@" || rc=$?
  echo "=== $name: $((SECONDS - start)) s"
  return $rc
}

# The sanitizers' reports end a program at the first fault, leaks included.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# What keeps the processors busy yields to the end-to-end suites, and the builds and checks
# beside the unit tests yield to those.
busy=(nice -n 10)
filler=(nice -n 15)

stage "install dependencies" ./scripts/install-deps.sh
stage "build x86_64 (driver, end-to-end programs and benchmarks)" ./scripts/build.sh x86_64 EndToEndPrograms Benchmarks

# The end-to-end suites, in the background. A configuration's suite starts when its build marks
# the programs it runs built ($marks/<config>-e2e); $marks/stop tells them the foreground failed.
marks=$(mktemp -d)
e2e_log="$marks/e2e.log"
await() {
  while [ ! -e "$marks/$1" ]; do
    [ ! -e "$marks/stop" ] || return 1
    sleep 2
  done
}
(
  set -e
  # One at a time: the end-to-end programs share one database per server, and tests that change
  # its tables while others read them or its request log fail by chance.
  stage "end-to-end tests x86_64" ctest --test-dir build/x86_64 -L e2e -j 1 --output-on-failure --no-tests=ignore
  # The unixODBC program also under the sanitizers and against the 32-bit driver (SQLLEN of
  # 4 bytes); ctest starts the servers it needs.
  await x86_64-san-e2e
  stage "end-to-end ODBC tests x86_64 (ASan, UBSan)" ctest --test-dir build/x86_64-san -L e2e \
    -R '^Odbc(Statements|Connect|Faults|Parameters)Test' -j 1 --output-on-failure --no-tests=error
  await i386-e2e
  stage "end-to-end ODBC tests i386" ctest --test-dir build/i386 -L e2e -R '^Odbc(Statements|Connect|Faults|Parameters)Test' \
    -j 1 --output-on-failure --no-tests=error
) >"$e2e_log" 2>&1 &
e2e=$!
# Whatever ends the foreground, the end-to-end suites finish (or give up) and their output shows.
finish() {
  local rc=$?
  local beside_rc=0
  # After a failure what runs beside ends at its next stage.
  [ "$rc" -eq 0 ] || touch "$marks/stop"
  if [ -n "${beside:-}" ]; then
    wait "$beside" || beside_rc=$?
    cat "$beside_log"
  fi
  touch "$marks/stop"
  local e2e_rc=0
  wait "$e2e" || e2e_rc=$?
  cat "$e2e_log"
  rm -rf "$marks"
  echo "=== every stage: $SECONDS s"
  [ "$rc" -ne 0 ] || rc=$beside_rc
  [ "$rc" -ne 0 ] || rc=$e2e_rc
  exit "$rc"
}
trap finish EXIT

# build_config CONFIG PREFIX...: builds the configuration's ODBC end-to-end program (and the
# driver) first and marks it for the end-to-end suites, then the rest, each under PREFIX (nice).
build_config() {
  local config=$1; shift
  "$@" ./scripts/build.sh "$config" EndToEndOdbcTests || return
  touch "$marks/$config-e2e"
  "$@" ./scripts/build.sh "$config"
}
stage "build x86_64 with sanitizers" build_config x86_64-san "${busy[@]}"
# The i386 build, in the background beside the unit tests.
beside_log="$marks/beside.log"
(
  set -e
  trap '[ $? -eq 0 ] || touch "$marks/stop"' EXIT
  stage "build i386" build_config i386 "${filler[@]}"
  touch "$marks/i386"
) >"$beside_log" 2>&1 &
beside=$!
stage "unit tests x86_64 (ASan, UBSan)" "${busy[@]}" ctest --test-dir build/x86_64-san -L unit -j "$jobs" --output-on-failure --no-tests=error
echo "=== waiting for the i386 build"
await i386 || { echo "=== the i386 build failed (below)"; exit 1; }
# Nothing runs beside these, and many of them mostly wait (threads, cancels, driver managers):
# twice as many at a time keep the processors busy.
stage "unit tests i386" "${busy[@]}" ctest --test-dir build/i386 -L unit -j "$((jobs * 2))" --output-on-failure --no-tests=error
