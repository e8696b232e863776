"""pyodbc over unixODBC against the test data store: connects by DSN and by connection string,
reads a few getinfo values, and sees a wrong password refused with SQLSTATE 28000; then runs
statements: results read with fetchmany and fetchall, several results with nextset, long
values, parameters of every type, long wide text beyond the Basic Multilingual Plane read back in
pieces, executemany with and without fast_executemany, errors with their SQLSTATE, a cancel from
another thread, and commit and rollback."""
import datetime
import decimal
import sys
import threading

import pyodbc

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


connection = pyodbc.connect("DSN=VaravTest;UID=tester;PWD=secret", autocommit=True)
check("driver version", connection.getinfo(pyodbc.SQL_DRIVER_VER) == "01.00.1000",
      connection.getinfo(pyodbc.SQL_DRIVER_VER))
check("driver name", connection.getinfo(pyodbc.SQL_DRIVER_NAME) == "libvidovevodbc_test.so",
      connection.getinfo(pyodbc.SQL_DRIVER_NAME))
check("data source name", connection.getinfo(pyodbc.SQL_DATA_SOURCE_NAME) == "VaravTest",
      connection.getinfo(pyodbc.SQL_DATA_SOURCE_NAME))
connection.close()

connection = pyodbc.connect("DRIVER={VaravTestDriver};SERVER=s;UID=tester;PWD=secret;MODE=safe",
                            autocommit=True)
check("driver ODBC version", connection.getinfo(pyodbc.SQL_DRIVER_ODBC_VER) == "03.80",
      connection.getinfo(pyodbc.SQL_DRIVER_ODBC_VER))
connection.close()

try:
    pyodbc.connect("DSN=VaravTest;UID=tester;PWD=wrong", autocommit=True)
    check("wrong password", False, "connected")
except pyodbc.Error as error:
    text = str(error)
    check("wrong password", "28000" in text, text)
    check("password not echoed", "wrong" not in text.replace("wrong password", ""), text)



def check_error(what, sqlstate, call):
    """The call raises pyodbc.Error whose first argument is the SQLSTATE."""
    try:
        call()
        check(what, False, "no error")
    except pyodbc.Error as error:
        check(what, error.args[0] == sqlstate, str(error.args))


connection = pyodbc.connect("DSN=VaravTest;UID=tester;PWD=secret", autocommit=True)
cursor = connection.cursor()
cursor.execute("ROWS 5")
check("description", [column[0] for column in cursor.description] == ["ID", "NAME", "AMOUNT"],
      cursor.description)
rows = [tuple(row) for row in cursor.fetchmany(2)]
check("fetchmany", rows == [(1, "row1", 1.5), (2, "row2", 3.0)], rows)
rows = [tuple(row) for row in cursor.fetchall()]
check("fetchall", rows == [(3, None, 4.5), (4, "row4", 6.0), (5, "row5", 7.5)], rows)
cursor.execute("COUNT 7")
check("rowcount", cursor.rowcount == 7, cursor.rowcount)
check_error("unknown statement", "HYC00", lambda: cursor.execute("SELECT 1"))

cursor.execute("MULTI COUNT 2; ROWS 2; ROWS 1")
results = [cursor.rowcount]
while cursor.nextset():
    results.append([tuple(row) for row in cursor.fetchall()])
check("nextset", results == [2, [(1, "row1", 1.5), (2, "row2", 3.0)], [(1, "row1", 1.5)]], results)

cursor.execute("LONG")
row = tuple(cursor.fetchone())
check("long values", row == ("ABCDEFGHIJKLMNOPQRSTUVWXY", "ab\U0001F600cd\U0001F600ef", bytes(range(20)), 42), row)

# Each value comes back as the store received it, with the type pyodbc bound it as.
values = [1, 2 ** 40, -1.5, decimal.Decimal("12.345"), "text", "w\u00efde \u2603\U0001F600", b"\x00\x01\xff",
          datetime.date(2024, 2, 29), datetime.datetime(2024, 2, 29, 13, 14, 15, 123456), datetime.time(1, 2, 3), True,
          None]
for value in values:
    cursor.execute("ECHO 1", value)
    echoed = cursor.fetchone()[0]
    check("parameter " + repr(value), echoed == value and type(echoed) in (type(value), bytearray, bool),
          repr(echoed))

# Long text beyond the Basic Multilingual Plane comes back whole: pyodbc reads a long wide value
# in pieces and takes each cut piece as its buffer less the terminator, so every code unit of the
# buffer must hold text (a surrogate pair cut between two pieces where it falls), from counts
# round its first buffer of 4096 bytes (2047 units) to several buffers.
smile = "\U0001F600"
texts = [smile * count for count in (1, 1023, 1024, 1025, 1500, 2047, 2048, 2049, 4000)]
texts += ["a" * count + smile for count in (2045, 2046, 2047)]
texts += [("a" + smile) * 1500, (smile + "\u00e9\u65e5") * 1000]
for text in texts:
    cursor.execute("ECHO 1", text)
    echoed = cursor.fetchone()[0]
    check(f"wide text of {len(text)} characters", echoed == text,
          f"{len(echoed)} characters, U+0000 at {echoed.find(chr(0))}")

# Rows one by one, then as a parameter array: set 2 fails in the array, never alone.
for fast in (False, True):
    cursor = connection.cursor()
    cursor.fast_executemany = fast
    name = "fast_executemany" if fast else "executemany"
    cursor.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0)])
    cursor.executemany("FAILSET 9", [(1,), (2,), (3,)])
    cursor.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0)])
    check_error(name + " failing first set", "23000", lambda: cursor.executemany("FAILSET 1", [(1,), (2,)]))
    cursor.setinputsizes([(pyodbc.SQL_INTEGER, 0, 0)])
    if fast:
        check_error(name + " failing second set", "23000", lambda: cursor.executemany("FAILSET 2", [(1,), (2,)]))
    else:
        cursor.executemany("FAILSET 2", [(1,), (2,)])

cursor = connection.cursor()
timer = threading.Timer(0.5, cursor.cancel)
timer.start()
check_error("cancel from another thread", "HY008", lambda: cursor.execute("SLEEP 10000"))
timer.join()
cursor.execute("ROWS 1")
check("after the cancel", [tuple(row) for row in cursor.fetchall()] == [(1, "row1", 1.5)], "")
connection.close()

connection = pyodbc.connect("DSN=VaravTest;UID=tester;PWD=secret", autocommit=False)
cursor = connection.cursor()
cursor.execute("COUNT 1")
connection.commit()
cursor.execute("ROWS 2")
check("rows in a transaction", len(cursor.fetchall()) == 2, "")
connection.rollback()
connection.close()

for failure in failures:
    print("pyodbc: FAILED:", failure, file=sys.stderr)
print("pyodbc:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
