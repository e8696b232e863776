#!/bin/sh
# Runs pyodbc_catalog.py against the dialect server of the test peers (PROTOBUF) through the
# production driver, registered in ini files of a work folder; pyodbc comes from PyPI into the
# tests' virtual environment (VARAV_TEST_VENV, else one of that folder) on first use.
# usage: pyodbc-catalog.sh <driver library> <peers folder> <work folder>
set -eu
driver=$1
peers=$2
folder=$3
mkdir -p "$folder"
url=$(sed -n 's/^DIALECT_PROTOBUF_URL=//p' "$peers/peers.env")
[ -n "$url" ] || { echo "pyodbc-catalog: no DIALECT_PROTOBUF_URL in $peers/peers.env" >&2; exit 1; }
port=${url##*:}
port=${port%%/*}
printf '[VidovevTest]\nDriver=%s\n' "$driver" > "$folder/odbcinst.ini"
printf '[VidovevCatalog]\nDriver=VidovevTest\nHost=127.0.0.1\nPort=%s\n' "$port" > "$folder/odbc.ini"
printf '[Driver]\nLogLevel=0\n' > "$folder/vidovev.ini"
export ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini ODBCINI="$folder/odbc.ini" KOLVOVIDOVEVODBCINI="$folder/vidovev.ini"
python=$("$(dirname "$0")/../../Common/python-venv.sh" "${VARAV_TEST_VENV:-$folder/venv}" pyodbc)
exec timeout 120 "$python" "$(dirname "$0")/pyodbc_catalog.py" VidovevCatalog
