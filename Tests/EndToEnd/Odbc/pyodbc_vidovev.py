"""pyodbc over unixODBC against the Vidovev-dialect server in protocol buffers: connects by DSN
and by a DSN-less string, runs changing statements with their row counts, writes and reads
back parameters of every Python type and long wide text beyond the Basic Multilingual Plane,
fetches every column type as Python values (decimals of more than 38 digits, and of more than
pyodbc's first buffer holds, in both of its decimal modes, and of columns whose server gives
no digits), writes DECIMAL(50,10) parameters with
fast_executemany off and on, reads TIMESTAMP WITH TIME ZONE values and dates around the Gregorian
reform as stored, sees the server's error raised as pyodbc.Error with
its message, column names as cursor.description and pandas.read_sql show them, a statement pyodbc
keeps read by its table made again, a server that
goes away raised as pyodbc.OperationalError, and connects with pyodbc's defaults (autocommit
off, which a server without transactions keeps on)."""
import datetime
import decimal
import os
import subprocess
import sys
import tempfile
import warnings

import pyodbc
from undeclared_decimals import check_undeclared_decimals

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


driver = sys.argv[1]
port = sys.argv[2]
table = f"PYODBC_{os.getpid()}"
dsn_less = f"DRIVER={driver};Host=127.0.0.1;Port={port}"

for what, text in (("DSN", "DSN=VidovevTyped"), ("DSN-less", dsn_less)):
    connection = pyodbc.connect(text, autocommit=True)
    check(f"{what}: DBMS name", connection.getinfo(pyodbc.SQL_DBMS_NAME) == "Vidovev",
          connection.getinfo(pyodbc.SQL_DBMS_NAME))
    check(f"{what}: database name", connection.getinfo(pyodbc.SQL_DATABASE_NAME) == "VIDOVEV#",
          connection.getinfo(pyodbc.SQL_DATABASE_NAME))
    connection.close()

connection = pyodbc.connect(dsn_less, autocommit=True)
cursor = connection.cursor()
# (statement, expected rowcount)
cases = [
    # Statements that change no rows by their kind have no count.
    (f"CREATE TABLE {table} (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))", -1),
    (f"INSERT INTO {table} VALUES (1, 'one')", 1),
    (f"UPSERT INTO {table} VALUES (2, 'two'), (3, 'three')", 2),
    (f"UPSERT INTO {table} VALUES (1, 'uno')", 1),
    (f"/* leading comment */ DELETE FROM {table} WHERE ID > 1", 2),
    (f"DELETE FROM {table}", 1),
    (f"DELETE FROM {table}", 0),
    (f"DROP TABLE {table}", -1),
]
for statement, expected in cases:
    cursor.execute(statement)
    check(statement, cursor.rowcount == expected, f"rowcount {cursor.rowcount}, expected {expected}")

# Parameters of every Python type: a row written with them is found again by a DELETE whose
# condition compares every column with the same values (row count 1).
columns = ("I INTEGER PRIMARY KEY, F DOUBLE, D DECIMAL(20,3), S VARCHAR(40), L VARCHAR(10000), "
           "B VARBINARY(64), FL BOOLEAN, DT DATE, TM TIME, TS TIMESTAMP(3), N VARCHAR(5)")
cursor.execute(f"CREATE TABLE {table} ({columns})")
long_text = "Grüße " * 1000
values = [
    (1, 2.5, decimal.Decimal("12345678901234567.891"), "Köln ½ €", long_text, b"\x00\xff\x10", True,
     datetime.date(2024, 2, 29), datetime.time(13, 45, 30), datetime.datetime(2024, 2, 29, 13, 45, 30), None),
    (2, -1e300, decimal.Decimal("-0.001"), "日本語 😀", "x" * 4001, b"", False,
     datetime.date(1969, 7, 20), datetime.time(0, 0, 0), datetime.datetime(1969, 7, 20, 20, 17, 40), None),
]
cursor.execute(f"INSERT INTO {table} VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", *values[0])
check("insert with parameters", cursor.rowcount == 1, f"rowcount {cursor.rowcount}")
cursor.executemany(f"INSERT INTO {table} VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", values[1:])
cursor.execute(f"SELECT * FROM {table} ORDER BY I")
read = [tuple(row) for row in cursor.fetchall()]
# Whole seconds: the test server keeps the timestamps written into a table made through it to
# the second; milliseconds are checked against the typed data below.
sent = [tuple(row) for row in values]
for got, want in zip(read, sent):
    check(f"row {want[0]} written with parameters read back", got == want,
          ", ".join(f"column {i + 1}: {g!r:.60} != {w!r:.60}" for i, (g, w) in enumerate(zip(got, want)) if g != w))
check("rows read back", len(read) == len(sent), f"{len(read)} rows")
condition = ("I = ? AND F = ? AND D = ? AND S = ? AND L = ? AND B = ? AND FL = ? AND DT = ? AND TM = ? "
             "AND TS = ? AND N IS NULL")
for row in values:
    cursor.execute(f"DELETE FROM {table} WHERE {condition}", *row[:-1])
    check(f"row {row[0]} found by its values", cursor.rowcount == 1, f"rowcount {cursor.rowcount}")
cursor.execute(f"DROP TABLE {table}")

# Long text beyond the Basic Multilingual Plane read back as wide text (the server's VARCHAR as
# SQL_WVARCHAR): pyodbc reads it in pieces and takes each cut piece as its buffer less the
# terminator, so every code unit of a cut piece must hold text, a surrogate pair cut between two
# pieces where it falls.
smile = "\U0001F600"
texts = [smile * count for count in (1023, 1024, 1025, 4000)] + ["a" * 2046 + smile, ("a" + smile) * 1500]
wide = pyodbc.connect(dsn_less + ";UseUnicodeSqlCharacterTypes=1", autocommit=True)
wide_cursor = wide.cursor()
wide_cursor.execute(f"CREATE TABLE {table} (I INTEGER PRIMARY KEY, T VARCHAR(20000))")
for number, text in enumerate(texts):
    wide_cursor.execute(f"UPSERT INTO {table} VALUES (?, ?)", number, text)
wide_cursor.execute(f"SELECT T FROM {table} ORDER BY I")
read = [row[0] for row in wide_cursor.fetchall()]
for text, got in zip(texts, read):
    check(f"wide text of {len(text)} characters", got == text, f"{len(got)} characters, U+0000 at {got.find(chr(0))}")
check("wide texts read back", len(read) == len(texts), f"{len(read)} rows")
wide_cursor.execute(f"DROP TABLE {table}")
wide.close()

# fetchall of every column type of the typed data, as Python values.
D = decimal.Decimal
expected_tables = {
    "NUMBERS": [
        (1, 7, 300, 70000, 5000000000, D("12345.678"), 3.5, 0.25),
        (2, 127, 32767, 2147483647, 9223372036854775807, D("999999999.999"), 1.7976931348623157e308, 3.4e38),
        (3, -128, -32768, -2147483648, -9223372036854775808, D("-999999999.999"), -2.5e-300, -1.5),
        (4, None, None, None, None, None, None, None),
    ],
    "TEXTS": [
        (1, "abc     ", "plain ASCII"),
        (2, "Grüße   ", "Grüße aus Köln – ½ € ≠ ¥"),
        (3, "日本      ", "日本語のテキスト, Ελληνικά, русский, 😀"),
        (4, None, None),
        (5, "        ", ""),
    ],
    "TEMPORALS": [
        (1, datetime.date(2024, 2, 29), datetime.time(13, 45, 30), datetime.datetime(2024, 2, 29, 13, 45, 30, 123000)),
        (2, datetime.date(9999, 12, 31), datetime.time(23, 59, 59),
         datetime.datetime(9999, 12, 31, 23, 59, 59, 999000)),
        (3, datetime.date(1969, 7, 20), datetime.time(0, 0), datetime.datetime(1969, 7, 20, 20, 17, 40)),
        (4, None, None, None),
    ],
    "FLAGS": [(1, True, b"\x00\xff\x10"), (2, False, b""), (4, None, None)],
    "UNSIGNEDS": [
        (1, 70000, 5000000000, 7, 300, 0.25, 3.5, datetime.time(13, 45, 30), datetime.date(2024, 2, 29),
         datetime.datetime(2024, 2, 29, 13, 45, 30, 123000)),
        (2, 2147483647, 9223372036854775807, 127, 32767, 3.4e38, 1.7976931348623157e308, datetime.time(23, 59, 59),
         datetime.date(9999, 12, 31), datetime.datetime(9999, 12, 31, 23, 59, 59, 999000)),
        (3, 0, 0, 0, 0, 0.0, 0.0, datetime.time(0, 0), datetime.date(1970, 1, 1), datetime.datetime(1970, 1, 1)),
        (4, None, None, None, None, None, None, None, None, None),
    ],
}
for name, rows in expected_tables.items():
    cursor.execute(f"SELECT * FROM {name} ORDER BY ID")
    fetched = [tuple(row) for row in cursor.fetchall()]
    check(f"fetchall of {name}", fetched == rows, f"{fetched}")
cursor.execute("SELECT ID FROM TEMPORALS WHERE TIMESTAMP_V = ?", datetime.datetime(2024, 2, 29, 13, 45, 30, 123000))
check("timestamp parameter to the millisecond", [tuple(r) for r in cursor.fetchall()] == [(1,)])
cursor.execute("SELECT ID, VARCHAR_V FROM TEXTS WHERE ID = ?", 3)
check("parameter in a query", [tuple(r) for r in cursor.fetchall()] == [(3, "日本語のテキスト, Ελληνικά, русский, 😀")])

try:
    cursor.execute("SELECT * FROM NO_SUCH_TABLE_PYODBC")
    check("error statement", False, "ran")
except pyodbc.Error as error:
    text = str(error)
    check("error statement", "object not found: NO_SUCH_TABLE_PYODBC" in text, text)

# Columns are known by their labels: the aliases of a join of two columns of one name, an
# alias in quotes, and an unaliased expression under the server's label.
cursor.execute("SELECT a.ID AS A_ID, b.ID AS B_ID, a.INT_V AS \"Mixed Alias\" "
               "FROM NUMBERS a JOIN NUMBERS b ON a.ID = b.ID WHERE a.ID = 1")
names = [column[0] for column in cursor.description]
check("description of aliased columns", names == ["A_ID", "B_ID", "Mixed Alias"], names)
cursor.fetchall()
cursor.execute("SELECT ID * 2 FROM NUMBERS WHERE ID = 1")
check("description of an expression", cursor.description[0][0] not in ("", "ID"), cursor.description[0][0])
cursor.fetchall()
cursor.execute("SELECT CAST(1.25 AS DECIMAL(5,2)) AS D, DEC_V FROM NUMBERS WHERE ID = 1")
digits = [(column[4], column[5]) for column in cursor.description]
check("precision and scale of decimals", digits == [(5, 2), (12, 3)], digits)
check("decimal values", [tuple(r) for r in cursor.fetchall()] == [(D("1.25"), D("12345.678"))])
# Decimals are described with the server's digits, more than 38 too, and read whole in pyodbc's
# both decimal modes: "binary" (its default) reads a SQL_NUMERIC_STRUCT of the described precision
# and scale through SQL_ARD_TYPE, and text where the scale passes 127 or the value does not fit
# the structure (22003); "text" reads text. A decimal whose text passes pyodbc's first buffer of
# 4 KiB (2047 characters wide) is read whole, in parts, every digit: cut to the buffer it was
# another number (0E-2046 for 1E-2047).
big = "-1234567890123456789012345678901234567890.5000000000"
fits = "-1234567890123456789012345678.0000000001"
cases = [(f"CAST('{big}' AS DECIMAL(50,10)), CAST(0.5 AS DECIMAL(50,10)), CAST('{fits}' AS DECIMAL(50,10))",
          [(50, 10)] * 3, [big, "0.5000000000", fits])]
cases += [(f"CAST('0.' || REPEAT('0', {scale - 1}) || '1' AS DECIMAL({scale + 1},{scale}))", [(scale + 1, scale)],
           [f"1E-{scale}"]) for scale in (2047, 5000)]
for mode in ("text", "binary"):
    connection.decimal_mode = mode
    for expressions, digits, texts in cases:
        row = cursor.execute(f"SELECT {expressions} FROM NUMBERS WHERE ID = 1").fetchone()
        what = f"{mode}: decimals {texts[-1][:16]}"
        described = [(column[4], column[5]) for column in cursor.description]
        check(f"{what}: digits", described == digits, described)
        got = [(value, value.as_tuple()) for value in row]
        check(what, got == [(D(text), D(text).as_tuple()) for text in texts], repr(got)[:120])
# A DECIMAL(50,10) parameter, described with its digits, keeps every digit written with
# fast_executemany off (a value as text) and on (a SQL_NUMERIC_STRUCT of the described scale,
# which pyodbc fills up to 38 digits and refuses itself past them), by one prepared statement
# executed for many rows and by execute.
decimals = [D("0.5"), D(fits), D("12.25"), D("1E-10"), D("-99999999999999999999999999.9999999999")]
cursor.execute(f"CREATE TABLE {table}_D (I INTEGER PRIMARY KEY, D DECIMAL(50,10))")
for fast in (False, True):
    cursor.fast_executemany = fast
    first = 100 if fast else 0
    cursor.executemany(f"UPSERT INTO {table}_D VALUES (?, ?)", [(first + i, v) for i, v in enumerate(decimals)])
    read = [row[0] for row in cursor.execute(f"SELECT D FROM {table}_D WHERE I >= ? AND I < ? ORDER BY I",
                                             first, first + 100).fetchall()]
    check(f"decimal parameters, fast_executemany {fast}", read == decimals, read)
    try:
        cursor.executemany(f"UPSERT INTO {table}_D VALUES (?, ?)", [(first + 50, D(big))])
        read = cursor.execute(f"SELECT D FROM {table}_D WHERE I = ?", first + 50).fetchone()
        check(f"a decimal of more than 38 digits, fast_executemany {fast}", not fast and read[0] == D(big), read)
    except pyodbc.Error as error:
        check(f"a decimal of more than 38 digits, fast_executemany {fast}", fast, error)
cursor.fast_executemany = False
cursor.execute(f"UPSERT INTO {table}_D VALUES (?, ?)", 200, D(big))
row = cursor.execute(f"SELECT I FROM {table}_D WHERE D = ? ORDER BY I", D(big)).fetchall()
check("a decimal of more than 38 digits by execute", [tuple(r) for r in row] == [(50,), (200,)], row)
cursor.execute(f"DROP TABLE {table}_D")
# pyodbc keeps the statement of a text with parameters that a cursor executes again: over its
# table made again (by another cursor) with its columns swapped and of other types, it reads the
# table as it is now, and cursor.description names the new columns.
kept = f"SELECT * FROM {table}_K WHERE 1 = ?"
other = connection.cursor()
other.execute(f"CREATE TABLE {table}_K (A INTEGER PRIMARY KEY, B TIMESTAMP)")
other.execute(f"UPSERT INTO {table}_K VALUES (1, TIMESTAMP '2024-02-29 13:45:30')")
for made_again in (False, True):
    if made_again:
        other.execute(f"DROP TABLE {table}_K")
        other.execute(f"CREATE TABLE {table}_K (B DATE PRIMARY KEY, A VARCHAR(10))")
        other.execute(f"UPSERT INTO {table}_K VALUES (DATE '2024-02-29', 'bee')")
    rows = [tuple(r) for r in cursor.execute(kept, 1).fetchall()]
    described = [(column[0], column[1]) for column in cursor.description]
    if made_again:
        check("a kept statement over its table made again: described", described == [("B", datetime.date), ("A", str)],
              described)
        check("a kept statement over its table made again: rows", rows == [(datetime.date(2024, 2, 29), "bee")], rows)
    else:
        check("a kept statement: described", described == [("A", int), ("B", datetime.datetime)], described)
        check("a kept statement: rows", rows == [(1, datetime.datetime(2024, 2, 29, 13, 45, 30))], rows)
other.execute(f"DROP TABLE {table}_K")
other.close()
# TIMESTAMP WITH TIME ZONE, which the server sends as its text: CURRENT_TIMESTAMP (as
# LOCALTIMESTAMP of the same statement to the millisecond, the server's zone being UTC), a
# literal and a column read as the date and time the server wrote, the offset not applied, with
# their fraction; and dates and timestamps around the Gregorian reform, stored by literals and
# by parameters (fast_executemany off and on), read back as stored, in every column.
row = cursor.execute("SELECT CURRENT_TIMESTAMP, LOCALTIMESTAMP, TIMESTAMP '2024-02-29 13:45:30.5+02:00' "
                     "FROM (VALUES(0))").fetchone()
check("CURRENT_TIMESTAMP", isinstance(row[0], datetime.datetime)
      and row[0].replace(microsecond=row[0].microsecond // 1000 * 1000) == row[1], row)
check("a literal TIMESTAMP WITH TIME ZONE", row[2] == datetime.datetime(2024, 2, 29, 13, 45, 30, 500000), row)
days = [datetime.date(1, 1, 1), datetime.date(1, 1, 3), datetime.date(1000, 1, 1), datetime.date(1582, 10, 4),
        datetime.date(1582, 10, 15), datetime.date(1600, 2, 29)]
cursor.execute(f"CREATE TABLE {table}_R "
               "(I INTEGER PRIMARY KEY, D DATE, T TIMESTAMP, Z TIMESTAMP WITH TIME ZONE)")
for i, day in enumerate(days):
    text = day.isoformat()
    cursor.execute(f"UPSERT INTO {table}_R VALUES ({i}, DATE '{text}', TIMESTAMP '{text} 12:00:00', "
                   f"TIMESTAMP '{text} 12:00:00+02:00')")
for fast in (False, True):
    cursor.fast_executemany = fast
    first = 200 if fast else 100
    rows = [(first + i, day, datetime.datetime.combine(day, datetime.time(12)),
             datetime.datetime.combine(day, datetime.time(12, 0, 0, 250000))) for i, day in enumerate(days)]
    cursor.executemany(f"UPSERT INTO {table}_R VALUES (?, ?, ?, ?)", rows)
cursor.fast_executemany = False
cursor.execute(f"UPSERT INTO {table}_R VALUES "
               "(300, NULL, NULL, TIMESTAMP '2024-02-29 13:45:30.123456-05:30')")
read = cursor.execute(f"SELECT I, D, T, Z, CAST(D AS VARCHAR(10)) FROM {table}_R ORDER BY I").fetchall()
for i, d, t, z, server_d in read:
    if i == 300:
        check("a TIMESTAMP WITH TIME ZONE column", z == datetime.datetime(2024, 2, 29, 13, 45, 30, 123456), z)
        continue
    day = days[i % 100]
    noon = datetime.datetime.combine(day, datetime.time(12))
    zoned = noon if i < 100 else noon.replace(microsecond=250000)
    check(f"row {i}: {day} read as stored", (d, t, z, server_d) == (day, noon, zoned, day.isoformat()),
          (d, t, z, server_d))
cursor.execute(f"DROP TABLE {table}_R")
try:
    import pandas
except ImportError as error:
    check("pandas", False, error)
else:
    with warnings.catch_warnings():
        # pandas asks for an SQLAlchemy connection; a DB-API connection works as well.
        warnings.simplefilter("ignore", UserWarning)
        frame = pandas.read_sql("SELECT a.ID AS A_ID, b.ID AS B_ID FROM NUMBERS a JOIN NUMBERS b "
                                "ON a.ID = b.ID ORDER BY A_ID", connection)
    check("pandas.read_sql column names", list(frame.columns) == ["A_ID", "B_ID"], list(frame.columns))
    check("pandas.read_sql rows", frame.shape == (4, 2), frame.shape)
connection.close()

# A server that goes away: pyodbc raises OperationalError (class 08) for the lost connection and
# for a connect that cannot reach it.
proxy_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "fault-proxy.sh")
with tempfile.TemporaryDirectory(prefix="varav-pyodbc-gone") as state:
    url = subprocess.run([proxy_script, "start", "--state-dir", state, "--upstream", f"http://127.0.0.1:{port}/"],
                         check=True, capture_output=True, text=True).stdout.strip().splitlines()[-1]
    proxy_port = url.rstrip("/").rsplit(":", 1)[1]
    through_proxy = f"DRIVER={driver};Host=127.0.0.1;Port={proxy_port}"
    connection = pyodbc.connect(through_proxy, autocommit=True)
    cursor = connection.cursor()
    check("query through the proxy", cursor.execute("SELECT ID FROM NUMBERS WHERE ID = 1").fetchall()[0][0] == 1)
    subprocess.run([proxy_script, "stop", "--state-dir", state], check=True, capture_output=True)
    try:
        cursor.execute("SELECT ID FROM NUMBERS")
        check("server gone", False, "ran")
    except pyodbc.OperationalError as error:
        check("server gone", error.args[0] == "08S01", error)
    except pyodbc.Error as error:
        check("server gone raised as OperationalError", False, repr(error))
    connection.close()
    try:
        pyodbc.connect(through_proxy, autocommit=True)
        check("connect to a server that is gone", False, "connected")
    except pyodbc.OperationalError as error:
        check("connect to a server that is gone", error.args[0] == "08001", error)
    except pyodbc.Error as error:
        check("connect to a server that is gone raised as OperationalError", False, repr(error))

# pyodbc's default turns autocommit off: a server without transactions keeps auto-commit on
# (01S02), so connecting with the defaults works, statements run, and commit and rollback
# succeed with nothing to do.
for what, text in (("DSN", "DSN=VidovevTyped"), ("DSN-less", dsn_less)):
    try:
        connection = pyodbc.connect(text)
        cursor = connection.cursor()
        cursor.execute("SELECT ID FROM NUMBERS WHERE ID < 3 ORDER BY ID")
        check(f"{what} with defaults: query", [tuple(r) for r in cursor.fetchall()] == [(1,), (2,)])
        connection.commit()
        cursor.execute("SELECT COUNT(*) FROM FLAGS")
        check(f"{what} with defaults: query after commit", cursor.fetchone()[0] == 3)
        connection.rollback()
        connection.close()
    except pyodbc.Error as error:
        check(f"{what} with defaults", False, str(error))

# DECIMAL columns whose server gives no usable digits read whole in both decimal modes
# (undeclared_decimals.py).
failures += check_undeclared_decimals(pyodbc, driver, port, "no digits")

for failure in failures:
    print("pyodbc: FAILED:", failure, file=sys.stderr)
print("pyodbc:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
