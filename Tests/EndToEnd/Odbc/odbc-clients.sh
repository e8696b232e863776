#!/bin/sh
# Applications through the driver managers against the shared dialect peer in protocol
# buffers: pyodbc from PyPI in a virtual environment of the work folder (made on first use)
# through unixODBC, and the C client of iODBC. The data source VidovevTyped is registered in
# ini files of the work folder.
# usage: odbc-clients.sh pyodbc|iodbc <driver library> <work folder> <peers folder> [iODBC client]
set -eu
tool=$1
driver=$2
folder=$3
peers=$4
here=$(cd "$(dirname "$0")" && pwd)
url=$(sed -n 's/^DIALECT_PROTOBUF_URL=//p' "$peers/peers.env")
port=${url#http://127.0.0.1:}
port=${port%/}
mkdir -p "$folder"
printf '[Vidovev]\nDriver=%s\n' "$driver" > "$folder/odbcinst.ini"
printf '[VidovevTyped]\nDriver=Vidovev\nHost=127.0.0.1\nPort=%s\n' "$port" > "$folder/odbc.ini"
export ODBCSYSINI="$folder" ODBCINSTINI=odbcinst.ini ODBCINI="$folder/odbc.ini"
case "$tool" in
  pyodbc)
    if [ ! -x "$folder/venv/bin/python" ]; then
      python3 -m venv "$folder/venv"
      timeout 600 "$folder/venv/bin/pip" install --quiet pyodbc
    fi
    exec timeout 120 "$folder/venv/bin/python" "$here/pyodbc_vidovev.py" "$driver" "$port"
    ;;
  iodbc)
    exec timeout 120 "$5" "$driver" "$port"
    ;;
  *)
    echo "unknown tool $tool" >&2
    exit 2
    ;;
esac
