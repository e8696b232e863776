#!/bin/sh
# Runs pyodbc_catalog.py against the dialect server of the test peers (PROTOBUF) through the
# production driver, registered in ini files of a work folder; pyodbc comes from PyPI into a
# virtual environment of that folder on first use.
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
if [ ! -x "$folder/venv/bin/python" ] || ! "$folder/venv/bin/python" -c 'import pyodbc' 2>/dev/null; then
  rm -rf "$folder/venv"
  python3 -m venv "$folder/venv"
  timeout 600 "$folder/venv/bin/pip" install --quiet pyodbc
fi
exec timeout 120 "$folder/venv/bin/python" "$(dirname "$0")/pyodbc_catalog.py" VidovevCatalog
