#!/usr/bin/env bash
# A session through unixODBC's isql against the test data store (the test build of the driver,
# no server needed): builds the x86_64 test library when it is missing, registers it and the
# data source "VaravTest" in a temporary folder, and feeds isql the statements of a file
# (default: a sample of the store's canned statements). -i starts isql interactively instead.
# -s <seed> connects with that seed, so the store's SQL engine answers from the seed's tables
# (Tests/SQLEngine/Corpus/Seeds/Store.seed, for example); the catalog of such a session is
# listed by isql's "help" and "help <table>".
# isql does not show an error raised while rows are fetched: "SELECT 1/0" shows a cut row and
# "1 rows fetched", where an application that checks SQLFetch sees 22012 (pyodbc raises it).
#
# usage: scripts/teststore-session.sh [-s seed-file] [-i | statements-file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="$root/build/x86_64/Tests/ODBC/Programs/TestStore/libvidovevodbc_test.so"
if [ ! -f "$driver" ]; then
  "$root/scripts/build.sh" x86_64 vidovevodbc_test
fi

seed=""
if [ "${1:-}" = "-s" ]; then
  seed=$(cd "$(dirname "${2:?-s needs a seed file}")" && pwd)/$(basename "$2")
  if [ ! -f "$seed" ]; then
    echo "teststore-session: no seed $2" >&2
    exit 2
  fi
  shift 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varav-teststore.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '[VaravTestDriver]\nDriver=%s\n' "$driver" >"$work/odbcinst.ini"
printf '[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n' >"$work/odbc.ini"
if [ -n "$seed" ]; then
  printf 'SEED=%s\n' "$seed" >>"$work/odbc.ini"
fi
printf '[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=%s\n' "$work" >"$work/varav.ini"
export ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini" KOLVOINI="$work/varav.ini"

if [ "${1:-}" = "-i" ]; then
  echo "teststore-session: isql shows no error raised while fetching (SELECT 1/0 shows a cut row)" >&2
  isql -v VaravTest tester secret
  exit
fi
statements=${1:-"$root/Tests/ODBC/Programs/DriverManagers/isql/session.sql"}
isql -v -b VaravTest tester secret <"$statements"
