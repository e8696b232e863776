"""pyodbc over unixODBC against a JSON server: connects with the DSN VidovevJson and without a
DSN, reads every column type of the typed data as Python values (decimals of more than 38
digits, of more than pyodbc's first buffer holds, and of columns whose server gives no digits,
in both of its decimal modes), reads row
counts, and sees a statement the server refuses become an error with its SQLSTATE.
usage: pyodbc_json.py <driver library> <port>"""
import datetime
import decimal
import os
import sys

import pyodbc
from undeclared_decimals import check_undeclared_decimals

driver, port = sys.argv[1], sys.argv[2]
failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r} != {expected!r}")


for how in ("DSN=VidovevJson", f"DRIVER={driver};Host=127.0.0.1;Port={port}"):
    connection = pyodbc.connect(how, autocommit=True)
    cursor = connection.cursor()
    rows = cursor.execute("SELECT ID, TINY_V, BIG_V, DEC_V, DOUBLE_V FROM NUMBERS ORDER BY ID").fetchall()
    check(f"{how}: numbers", [tuple(r) for r in rows[:1]], [(1, 7, 5000000000, decimal.Decimal("12345.678"), 3.5)])
    check(f"{how}: NULLs", tuple(rows[3])[1:], (None, None, None, None))
    row = cursor.execute("SELECT VARCHAR_V, CHAR_V FROM TEXTS WHERE ID = 3").fetchone()
    check(f"{how}: text", tuple(row), ("日本語のテキスト, Ελληνικά, русский, 😀", "日本      "))
    row = cursor.execute("SELECT DATE_V, TIME_V, TIMESTAMP_V FROM TEMPORALS WHERE ID = 1").fetchone()
    check(f"{how}: date and time", tuple(row),
          (datetime.date(2024, 2, 29), datetime.time(13, 45, 30), datetime.datetime(2024, 2, 29, 13, 45, 30, 123000)))
    row = cursor.execute("SELECT BOOLEAN_V, VARBINARY_V FROM FLAGS WHERE ID = 1").fetchone()
    check(f"{how}: flags", tuple(row), (True, b"\x00\xff\x10"))
    row = cursor.execute("SELECT UINT_V, ULONG_V FROM UNSIGNEDS WHERE ID = 2").fetchone()
    check(f"{how}: unsigned", tuple(row), (2147483647, 9223372036854775807))
    table = f"PYODBC_V4_{os.getpid()}_{len(failures)}_{how[:3]}"
    # A statement that changes no rows by its kind has no count.
    check(f"{how}: create", cursor.execute(f"CREATE TABLE {table} (ID INTEGER PRIMARY KEY)").rowcount, -1)
    check(f"{how}: upsert", cursor.execute(f"UPSERT INTO {table} VALUES (1), (2), (3)").rowcount, 3)
    check(f"{how}: delete", cursor.execute(f"DELETE FROM {table} WHERE ID > 1").rowcount, 2)
    check(f"{how}: drop", cursor.execute(f"DROP TABLE {table}").rowcount, -1)
    # Columns keep their aliases, in cursor.description as in pandas.
    cursor.execute("SELECT a.ID AS A_ID, b.ID AS B_ID FROM NUMBERS a JOIN NUMBERS b ON a.ID = b.ID WHERE a.ID = 1")
    check(f"{how}: description", [column[0] for column in cursor.description], ["A_ID", "B_ID"])
    cursor.fetchall()
    cursor.execute("SELECT CAST(1.25 AS DECIMAL(5,2)) AS D FROM NUMBERS WHERE ID = 1")
    check(f"{how}: decimal digits", (cursor.description[0][4], cursor.description[0][5]), (5, 2))
    cursor.fetchall()
    # Decimals are described with the server's digits, more than 38 too, and read whole in
    # pyodbc's both decimal modes: "binary" (its default) reads a SQL_NUMERIC_STRUCT of the
    # described precision and scale through SQL_ARD_TYPE and text where the scale passes 127 or
    # the value does not fit the structure (22003), "text" reads text. A text that passes
    # pyodbc's first buffer of 4 KiB (2047 characters wide) is read whole, in parts: cut to the
    # buffer it was another number (0E-2046 for 1E-2047).
    big = "-1234567890123456789012345678901234567890.5000000000"
    fits = "-1234567890123456789012345678.0000000001"
    cases = [(f"CAST('{big}' AS DECIMAL(50,10)), CAST(0.5 AS DECIMAL(50,10)), CAST('{fits}' AS DECIMAL(50,10))",
              [(50, 10)] * 3, [big, "0.5000000000", fits])]
    cases += [(f"CAST('0.' || REPEAT('0', {scale - 1}) || '1' AS DECIMAL({scale + 1},{scale}))",
               [(scale + 1, scale)], [f"1E-{scale}"]) for scale in (2047, 5000)]
    for mode in ("text", "binary"):
        connection.decimal_mode = mode
        for expressions, digits, texts in cases:
            row = cursor.execute(f"SELECT {expressions} FROM NUMBERS WHERE ID = 1").fetchone()
            what = f"{how}, {mode}: {texts[-1][:16]}"
            check(f"{what}: digits", [(column[4], column[5]) for column in cursor.description], digits)
            exact = [decimal.Decimal(text) for text in texts]
            check(what, [(value, value.as_tuple()) for value in row], [(value, value.as_tuple()) for value in exact])
    try:
        cursor.execute("SELECT * FROM NO_SUCH_TABLE_V4")
        failures.append(f"{how}: a missing table was not refused")
    except pyodbc.Error as error:
        check(f"{how}: refusal", (error.args[0], "NO_SUCH_TABLE_V4" in str(error)), ("HY000", True))
    connection.close()

# DECIMAL columns whose server gives no usable digits read whole in both decimal modes
# (undeclared_decimals.py).
failures += check_undeclared_decimals(pyodbc, driver, port, "no digits")

for failure in failures:
    print("pyodbc: FAILED:", failure, file=sys.stderr)
print("pyodbc:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
