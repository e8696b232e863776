#!/bin/sh
# Connects to the test store's data source with a driver manager's own command-line tool and
# quits: isql (unixODBC) or iodbctest (iODBC); isql and iusql then run a session of statements. The driver and the data source are registered in
# ini files of a work folder.
# iusql is isql over the wide functions (UTF-16 through unixODBC); pyodbc runs from the virtual
# environment named by VARAV_TEST_VENV (else one of the work folder), installed from PyPI on first
# use (Tests/Common/python-venv.sh).
# pyodbc-describe runs pyodbc_describe.py the same way against the SQL engine of the store seeded
# with VARAV_TEST_SEED, and pyodbc-params pyodbc_params.py (a grouped query with parameters of
# every Python type), pyodbc-procedures pyodbc_procedures.py (procedure calls), pyodbc-store
# pyodbc_store.py (keys, transactions, names and DDL of the seeded store), pyodbc-transactions
# pyodbc_transactions.py (changes kept prepared across rollbacks and commits) and pyodbc-values
# pyodbc_values.py (binary casts, and decimals read as structures and as text).
# usage: DriverManagerTools.sh isql|iusql|iodbctest|pyodbc|pyodbc-describe|pyodbc-params|pyodbc-procedures|pyodbc-store|pyodbc-transactions|pyodbc-values <driver library> <work folder>
set -eu
tool=$1
driver=$2
folder=$3
mkdir -p "$folder"
# Threading=0: unixODBC passes calls on one connection from several threads on as they come.
printf '[VaravTestDriver]\nDriver=%s\nThreading=0\n' "$driver" > "$folder/odbcinst.ini"
printf '[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n' > "$folder/odbc.ini"
# Logging at its finest, so that the check below sees everything the driver writes.
rm -f "$folder"/*.log
printf '[Driver]\nANSIENCODING=UTF-8\nLogLevel=6\nLogPath=%s\n' "$folder" > "$folder/varav.ini"
export KOLVOINI="$folder/varav.ini"
export ODBCINI="$folder/odbc.ini"
case "$tool" in
  isql)
    export ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini
    out=$(printf 'quit\n' | timeout 60 isql -v VaravTest tester secret 2>&1) || true
    expected='Connected!'
    ;;
  iusql)
    export ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini
    out=$(printf 'quit\n' | timeout 60 iusql -v VaravTest tester secret 2>&1) || true
    expected='Connected!'
    ;;
  pyodbc|pyodbc-describe|pyodbc-params|pyodbc-procedures|pyodbc-store|pyodbc-transactions|pyodbc-values)
    export ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini
    python=$("$(dirname "$0")/../../../Common/python-venv.sh" "${VARAV_TEST_VENV:-$folder/venv}" pyodbc)
    if [ "$tool" = pyodbc ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_client.py" 2>&1) || true
      expected='pyodbc: passed'
    elif [ "$tool" = pyodbc-describe ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_describe.py" 2>&1) || true
      expected='pyodbc-describe: passed'
    elif [ "$tool" = pyodbc-procedures ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_procedures.py" 2>&1) || true
      expected='pyodbc-procedures: passed'
    elif [ "$tool" = pyodbc-store ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_store.py" 2>&1) || true
      expected='pyodbc-store: passed'
    elif [ "$tool" = pyodbc-transactions ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_transactions.py" 2>&1) || true
      expected='pyodbc-transactions: passed'
    elif [ "$tool" = pyodbc-values ]; then
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_values.py" 2>&1) || true
      expected='pyodbc-values: passed'
    else
      out=$(timeout 120 "$python" "$(dirname "$0")/pyodbc_params.py" 2>&1) || true
      expected='pyodbc-params: passed'
    fi
    ;;
  iodbctest)
    export ODBCINSTINI="$folder/odbcinst.ini" SYSODBCINSTINI="$folder/odbcinst.ini" SYSODBCINI="$folder/odbc.ini"
    out=$(printf 'quit\n' | timeout 60 iodbctest "DSN=VaravTest;UID=tester;PWD=secret" 2>&1) || true
    expected='Driver: 01.00.1000 (libvidovevodbc_test.so)'
    ;;
  *)
    echo "unknown tool $tool" >&2
    exit 2
    ;;
esac
printf '%s\n' "$out"
# isql and iusql also run the sample session of isql/session.sql, whose output must be as
# isql/<tool>.expected shows it.
session_failed=0
if [ "$tool" = isql ] || [ "$tool" = iusql ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  timeout 60 "$tool" -v -b VaravTest tester secret <"$here/isql/session.sql" >"$folder/session.out" 2>&1 || true
  if ! diff -u "$here/isql/$tool.expected" "$folder/session.out"; then
    echo "$tool: FAILED: the session's output differs from isql/$tool.expected" >&2
    session_failed=1
  fi
fi
# No password ever reaches a log.
if grep -rqs -e secret -e wrong "$folder"/*.log; then
  echo "$tool: FAILED: a password was written to the log" >&2
  exit 1
fi
if printf '%s\n' "$out" | grep -qF "$expected"; then
  echo "$tool: connected and quit"
  exit "$session_failed"
else
  echo "$tool: FAILED to connect" >&2
  exit 1
fi
