#!/usr/bin/env bash
# Installs what is needed, builds the driver library alone (x86_64), starts the bundled test
# server in the Vidovev dialect (Avatica protocol buffers) over the scott sample schema on
# 127.0.0.1 and runs an isql session through unixODBC against it (a DSN in a temporary
# odbc.ini), then stops the server.
#
# VARAV_DEMO_SERIALIZATION=JSON serves the same session in Avatica JSON instead (default
# PROTOBUF): the same DSN reaches either, the driver choosing the protocol as it connects.
# VARAV_DEMO_DIRECT=1 shows instead the Avatica requests themselves, talking JSON to a stock
# Avatica server directly, without the driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

serialization=${VARAV_DEMO_SERIALIZATION:-PROTOBUF}
case "$serialization" in
  PROTOBUF | JSON) ;;
  *) echo "demo: VARAV_DEMO_SERIALIZATION is PROTOBUF or JSON" >&2; exit 2 ;;
esac

echo "=== installing dependencies"
./scripts/install-deps.sh
# The driver library (with its message files) is all the session runs of this build: the server
# is Java and the client unixODBC's isql.
echo "=== building the driver (x86_64)"
./scripts/build.sh x86_64 vidovevodbc
driver="$root/build/x86_64/libvidovevodbc.so"

server="$root/Tests/EndToEnd/server/avatica-server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vidovev-demo.XXXXXX")
# Whatever happens below, the server goes and the temporary files with it.
trap '"$server" stop --state-dir "$work/server" || true; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

if [ "${VARAV_DEMO_DIRECT:-0}" = 1 ]; then
  echo "=== starting the Avatica test server (JSON) over the scott sample schema"
  url=$("$server" start --serialization JSON --data scott --state-dir "$work/server" --lifetime 1800)
else
  echo "=== starting the Vidovev-dialect test server ($serialization) over the scott sample schema"
  url=$("$server" start --dialect vidovev --serialization "$serialization" --data scott --state-dir "$work/server" \
    --lifetime 1800)
fi
port=${url#http://127.0.0.1:}
port=${port%/}
echo "server: $url"

sql='SELECT * FROM "SCOTT"."EMP" ORDER BY "EMPNO"'

# ---- ODBC session -------------------------------------------------------------------------
odbc_session() {
  cat >"$work/odbcinst.ini" <<INI
[Vidovev]
Description = Vidovev ODBC driver
Driver = $driver
INI
  cat >"$work/odbc.ini" <<INI
[VidovevDemo]
Driver = Vidovev
Host = 127.0.0.1
Port = $port
INI
  echo "=== ODBC session through unixODBC (DSN VidovevDemo -> $url)"
  echo "$sql" | ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini" timeout 120 isql -v -b VidovevDemo
}

# ---- direct Avatica session -----------------------------------------------------------------
# What the driver does for this query, request by request, in Avatica JSON.
direct_session() {
  echo "=== direct Avatica JSON session"
  python3 - "$url" "$sql" <<'PY'
import datetime, decimal, json, sys, urllib.request, uuid

url, sql = sys.argv[1], sys.argv[2]
conn = "demo-" + str(uuid.uuid4())

def call(request):
    body = json.dumps(request).encode("utf-8")
    print("-> %s" % request["request"])
    req = urllib.request.Request(url, data=body, method="POST",
                                 headers={"Content-Type": "application/json; charset=UTF-8"})
    with urllib.request.urlopen(req, timeout=60) as answer:
        reply = json.loads(answer.read().decode("utf-8"), parse_float=decimal.Decimal)
    print("<- %s" % reply["response"])
    return reply

def show(value, type_name):
    if value is None:
        return "NULL"
    if type_name == "DATE":
        return str(datetime.date(1970, 1, 1) + datetime.timedelta(days=value))
    if type_name == "TIMESTAMP":
        return str(datetime.datetime(1970, 1, 1) + datetime.timedelta(milliseconds=value))
    if type_name == "TIME":
        return str((datetime.datetime(1970, 1, 1) + datetime.timedelta(milliseconds=value)).time())
    return str(value)

call({"request": "openConnection", "connectionId": conn, "info": {}})
stmt = call({"request": "createStatement", "connectionId": conn})["statementId"]
print("   %s" % sql)
result = call({"request": "prepareAndExecute", "connectionId": conn, "statementId": stmt,
               "sql": sql, "maxRowsTotal": -1, "maxRowsInFirstFrame": 100})["results"][0]
columns = result["signature"]["columns"]
types = [c["type"]["name"] for c in columns]
frame = result["firstFrame"]
rows = list(frame["rows"])
while not frame["done"]:
    frame = call({"request": "fetch", "connectionId": conn, "statementId": stmt,
                  "offset": len(rows), "frameMaxSize": 100})["frame"]
    rows.extend(frame["rows"])

cells = [[c["label"] for c in columns]] + [[show(v, t) for v, t in zip(r, types)] for r in rows]
widths = [max(len(row[i]) for row in cells) for i in range(len(columns))]
print()
for n, row in enumerate(cells):
    print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())
    if n == 0:
        print("  ".join("-" * w for w in widths))
print("(%d rows)" % len(rows))
print()
call({"request": "closeStatement", "connectionId": conn, "statementId": stmt})
call({"request": "closeConnection", "connectionId": conn})
PY
}

if [ "${VARAV_DEMO_DIRECT:-0}" = 1 ]; then
  direct_session
else
  odbc_session
fi
echo "=== stopping the server"
