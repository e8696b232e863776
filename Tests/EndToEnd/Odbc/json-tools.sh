#!/bin/sh
# isql and pyodbc through unixODBC against a JSON server: the Vidovev-dialect server in JSON or
# the Calcite 1.3 server, reached by the same kind of data source as the protobuf server.
# usage: json-tools.sh isql|pyodbc <driver library> DIALECT_JSON|CALCITE13 <peers folder>
#                      <servers folder> <work folder>
# isql runs a short session in batch mode and its output must hold the expected cells; pyodbc
# (from the tests' virtual environment, VARAV_TEST_VENV, else one of the work folder, installed
# from PyPI on first use) runs
# pyodbc_json.py with a DSN and without one.
set -eu
tool=$1
driver=$2
server=$3
peers=$4
servers=$5
folder=$6
case "$server" in
  DIALECT_JSON) url=$(sed -n 's/^DIALECT_JSON_URL=//p' "$peers/peers.env") ;;
  CALCITE13) url=$(cat "$servers/calcite13/url") ;;
  *) echo "unknown server $server" >&2; exit 2 ;;
esac
port=${url##*:}
port=${port%%/*}
mkdir -p "$folder"
printf '[Vidovev]\nDriver=%s\n' "$driver" > "$folder/odbcinst.ini"
printf '[VidovevJson]\nDriver=Vidovev\nHost=127.0.0.1\nPort=%s\n' "$port" > "$folder/odbc.ini"
printf '[Driver]\nANSIENCODING=UTF-8\n' > "$folder/varav.ini"
export KOLVOINI="$folder/varav.ini" ODBCINI="$folder/odbc.ini" ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini
case "$tool" in
  isql)
    out=$(printf '%s\n' \
      'SELECT ID, BIG_V, DEC_V, DOUBLE_V FROM NUMBERS WHERE ID = 1' \
      'SELECT VARCHAR_V FROM TEXTS WHERE ID = 2' \
      'SELECT TIMESTAMP_V FROM TEMPORALS WHERE ID = 1' \
      'SELECT ULONG_V FROM UNSIGNEDS WHERE ID = 2' \
      'SELECT * FROM NO_SUCH_TABLE_V4' \
      | timeout 60 isql -v -b -d'|' VidovevJson 2>&1) || true
    printf '%s\n' "$out"
    for expected in '1|5000000000|12345.678|3.5' 'Grüße aus Köln – ½ € ≠ ¥' '2024-02-29 13:45:30.123' \
        '9223372036854775807' 'NO_SUCH_TABLE_V4'; do
      if ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
        echo "isql: FAILED: no \"$expected\" in the session" >&2
        exit 1
      fi
    done
    echo "isql: passed"
    ;;
  pyodbc)
    python=$("$(dirname "$0")/../../Common/python-venv.sh" "${VARAV_TEST_VENV:-$folder/venv}" pyodbc)
    timeout 120 "$python" "$(dirname "$0")/pyodbc_json.py" "$driver" "$port"
    ;;
  *)
    echo "unknown tool $tool" >&2
    exit 2
    ;;
esac
