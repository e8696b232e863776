#!/usr/bin/env bash
# A session through unixODBC's isql against the test data store (the test build of the driver,
# no server needed): builds the x86_64 test library when it is missing, registers it and the
# data source "VaravTest" in a temporary folder, and feeds isql the statements of a file
# (default: a sample of the store's canned statements). -i starts isql interactively instead.
#
# usage: scripts/teststore-session.sh [-i | statements-file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
if [ ! -f "$driver" ]; then
  "$root/scripts/build.sh" x86_64 vidovevodbc_test
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varav-teststore.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '[VaravTestDriver]\nDriver=%s\n' "$driver" >"$work/odbcinst.ini"
printf '[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n' >"$work/odbc.ini"
printf '[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=%s\n' "$work" >"$work/varav.ini"
export ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini" KOLVOINI="$work/varav.ini"

if [ "${1:-}" = "-i" ]; then
  isql -v VaravTest tester secret
  exit
fi
statements=${1:-"$root/Tests/ODBC/Programs/DriverManagers/isql/session.sql"}
isql -v -b VaravTest tester secret <"$statements"
