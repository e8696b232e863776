"""pyodbc over unixODBC against the SQL engine of the test data store seeded with the corpus's store
(VARAV_TEST_SEED): values of the types a CAST names and numbers read as text. A CAST to
VARBINARY(n) gives at most n bytes and one to BINARY(n) exactly n, zero bytes filling a shorter
value, whether it casts hexadecimal text (a literal, or a str parameter pyodbc sends as wide text),
a binary column or a bytes parameter, in a query and in what an INSERT stores, with
fast_executemany off and on (on, pyodbc sends no more bytes than SQLDescribeParam gives the
parameter, the CAST's length). pyodbc reads DECIMAL and NUMERIC values as text: every digit of the
store's widest decimals, negative ones and fractions arrives."""
import decimal
import os
import sys

import pyodbc

seed = os.environ["VARAV_TEST_SEED"]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
cursor = connection.cursor()

# Casts of hexadecimal text and of a binary column (TEXTS row 1: VB X'DEADBEEF', BIN X'00010203').
row = cursor.execute("SELECT CAST('DEADBEEF00' AS VARBINARY(4)), CAST('DEADBEEF00' AS BINARY(2)), "
                     "CAST('0102' AS BINARY(4)), CAST(VB AS VARBINARY(2)), CAST(VB AS BINARY(6)), "
                     "CAST(BIN AS VARBINARY(3)) FROM TEXTS WHERE ID = 1").fetchone()
check("casts of text and columns", tuple(row),
      (b"\xde\xad\xbe\xef", b"\xde\xad", b"\x01\x02\x00\x00", b"\xde\xad", b"\xde\xad\xbe\xef\x00\x00",
       b"\x00\x01\x02"))

# Parameters: bytes longer and shorter than the length, as long, empty and None; hexadecimal text.
CASTS = "SELECT CAST(? AS VARBINARY(2)), CAST(? AS BINARY(4)) FROM TEXTS WHERE ID = 1"
for value, expected in ((b"\x01\x02\x03\x04\x05", (b"\x01\x02", b"\x01\x02\x03\x04")),
                        (b"\x01\x02", (b"\x01\x02", b"\x01\x02\x00\x00")),
                        (b"\x0a", (b"\x0a", b"\x0a\x00\x00\x00")),
                        (b"", (b"", b"\x00\x00\x00\x00")),
                        (None, (None, None)),
                        ("0a0B0c", (b"\x0a\x0b", b"\x0a\x0b\x0c\x00"))):
    check(f"casts of the parameter {value!r}", tuple(cursor.execute(CASTS, value, value).fetchone()), expected)

# What an INSERT stores through casts, row by row and with fast_executemany.
cursor.execute("CREATE TABLE BINS (K INTEGER, B VARBINARY(4), F BINARY(4))")
INSERT = "INSERT INTO BINS (K, B, F) VALUES (?, CAST(? AS VARBINARY(2)), CAST(? AS BINARY(3)))"
STORED = [(1, b"\x01\x02", b"\x0a\x00\x00\x00"), (2, b"", b"\x00\x00\x00\x00"), (3, None, None),
          (4, b"\x01", b"\x01\x02\x03\x00")]
for fast, rows in ((False, [(1, b"\x01\x02\x03\x04\x05", b"\x0a"), (2, b"", b""), (3, None, None),
                            (4, b"\x01", b"\x01\x02\x03\x04\x05")]),
                   (True, [(1, b"\x01\x02", b"\x0a"), (2, b"", b""), (3, None, None), (4, b"\x01", b"\x01\x02\x03")])):
    cursor.execute("DELETE FROM BINS")
    cursor.fast_executemany = fast
    cursor.executemany(INSERT, rows)
    cursor.fast_executemany = False
    check(f"stored through casts, fast_executemany {fast}",
          [tuple(r) for r in cursor.execute("SELECT K, B, F FROM BINS ORDER BY K").fetchall()], STORED)

# Decimals read whole (NUMBERS: DEC DECIMAL(38,0), NUM NUMERIC(10,3)), into SQL_NUMERIC_STRUCTs of
# the described precision and scale (pyodbc's "binary", through SQL_ARD_TYPE) and as text.
D = decimal.Decimal
for mode in ("binary", "text"):
    connection.decimal_mode = mode
    rows = [tuple(r) for r in cursor.execute("SELECT DEC, NUM FROM NUMBERS WHERE DEC IS NOT NULL ORDER BY ID")]
    check(f"the store's decimals, {mode}", rows,
          [(D("-" + "9" * 38), D("-1234567.125")), (D("9" * 38), D("1234567.125")), (D(0), D(0)), (D(7), D("7.5"))])
    row = cursor.execute("SELECT CAST(12345.67 AS DECIMAL(10,2)), CAST(-1.5 AS DECIMAL(3,1)), "
                         "CAST(-0.001 AS NUMERIC(5,3)), CAST(-12345 AS DECIMAL(5,0)) "
                         "FROM DEPTS WHERE DEPT_ID = 10").fetchone()
    check(f"decimal casts, {mode}", tuple(row), (D("12345.67"), D("-1.5"), D("-0.001"), D(-12345)))
connection.close()

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pyodbc-values: passed")
