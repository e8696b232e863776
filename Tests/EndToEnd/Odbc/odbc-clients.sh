#!/bin/sh
# Applications through the driver managers against the shared dialect peer in protocol
# buffers: pyodbc with pandas from PyPI (requirements.txt) in the tests' virtual environment
# (VARAV_TEST_VENV, else one of the work folder; made on first use),
# isql and iusql through unixODBC, and the C client of iODBC. The data source VidovevTyped is
# registered in ini files of the work folder.
# usage: odbc-clients.sh pyodbc|isql|iusql|iodbc <driver library> <work folder> <peers folder>
#        [iODBC client]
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
    # An environment made before a requirement was added gets it too.
    python=$("$here/../../Common/python-venv.sh" "${VARAV_TEST_VENV:-$folder/venv}" \
      $(sed -e 's/#.*//' "$here/requirements.txt"))
    exec timeout 120 "$python" "$here/pyodbc_vidovev.py" "$driver" "$port"
    ;;
  iodbc)
    exec timeout 120 "$5" "$driver" "$port"
    ;;
  isql|iusql)
    # isql over the narrow functions, iusql over the wide ones (UTF-16 through unixODBC).
    table="ISQL_$$"
    out=$(printf '%s\n' \
      'SELECT ID, VARCHAR_V FROM "VIDOVEV#".TEXTS ORDER BY ID' \
      'SELECT a.ID AS A_ID, b.ID AS B_ID FROM NUMBERS a JOIN NUMBERS b ON a.ID = b.ID WHERE a.ID = 1' \
      "CREATE TABLE $table (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))" \
      "INSERT INTO $table VALUES (1, 'Köln')" \
      "UPSERT INTO $table VALUES (2, 'b'), (3, 'c')" \
      "SELECT * FROM $table ORDER BY ID" \
      "DELETE FROM $table" \
      "DROP TABLE $table" |
      timeout 120 "$tool" -v -b VidovevTyped 2>&1) || true
    printf '%s\n' "$out"
    status=0
    # iusql shows each UTF-16 unit as one byte: its text is checked in ASCII only.
    if [ "$tool" = isql ]; then
      texts='Grüße aus Köln – ½ € ≠ ¥|日本語のテキスト, Ελληνικά, русский, 😀|Köln '
    else
      texts='plain ASCII'
    fi
    old_ifs=$IFS
    IFS='|'
    # The aliases of the join name its columns in the header.
    set -- $texts '5 rows fetched' 'SQLRowCount returns 1' 'SQLRowCount returns 2' 'SQLRowCount returns 3' \
      '3 rows fetched' 'A_ID' 'B_ID'
    IFS=$old_ifs
    for expected in "$@"; do
      if ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
        echo "$tool: FAILED: no \"$expected\" in the session" >&2
        status=1
      fi
    done
    if printf '%s\n' "$out" | grep -q 'ERROR'; then
      echo "$tool: FAILED: the session reported an error" >&2
      status=1
    fi
    [ $status = 0 ] && echo "$tool: passed"
    exit $status
    ;;
  *)
    echo "unknown tool $tool" >&2
    exit 2
    ;;
esac
