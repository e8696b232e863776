"""pyodbc over unixODBC against the SQL engine of the test data store seeded with the corpus's store
(VARAV_TEST_SEED): each statement goes through cursor.execute (pyodbc executes it directly, with
its parameters bound). Statements that the engine refuses while preparing raise their SQLSTATE; the
others either run, when cursor.description must name and type the result columns as the table says,
or are refused with HYC00 while the engine does not run statements yet (listed as pending; pyodbc
does not tell which call refused them: the describe program through unixODBC does). Then four
threads share one connection, each running a count on cursors of its own."""
import datetime
import decimal
import os
import sys
import threading
import time

import pyodbc

failures = []
pending = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


# (statement, parameters, expected): the expected SQLSTATE of a refusal, or the result columns as
# (name, Python type, column size, decimal digits), or [] for a statement without result columns.
CASES = [
    ("SELECT 255, 256, 65536", (), [("EXPR_1", int, 5, 0), ("EXPR_2", int, 10, 0), ("EXPR_3", int, 20, 0)]),
    ("SELECT -128", (), [("EXPR_1", int, 10, 0)]),
    ("SELECT 12.50", (), [("EXPR_1", decimal.Decimal, 38, 2)]),
    ("SELECT 1+1", (), [("EXPR_1", float, 15, 0)]),
    ("SELECT NULL", (), [("EXPR_1", str, 1, 0)]),
    ("SELECT ID, NAME AS WHO, AGE + 1 FROM PEOPLE", (),
     [("ID", int, 10, 0), ("WHO", str, 20, 0), ("EXPR_1", float, 15, 0)]),
    ("SELECT COUNT(*), COUNT(ID) FROM PEOPLE", (), [("EXPR_1", int, 19, 0), ("EXPR_2", int, 20, 0)]),
    ("SELECT AVG(AMOUNT) AS MEAN FROM SALES.PEOPLE", (), [("MEAN", decimal.Decimal, 38, 13)]),
    ("SELECT SUM(ID) FROM PEOPLE", (), [("EXPR_1", float, 15, 0)]),
    ("SELECT DT, TS FROM MOMENTS", (), [("DT", datetime.date, 10, 0), ("TS", datetime.datetime, 23, 3)]),
    ("SELECT ID FROM PEOPLE WHERE NAME = ?", (None,), [("ID", int, 10, 0)]),
    ("SELECT ID FROM PEOPLE WHERE AGE > ? AND DEPT_ID = ?", (30, None), [("ID", int, 10, 0)]),
    ("SELECT ?", (5,), [("EXPR_1", int, 10, 0)]),
    ("SELECT ID FROM PEOPLE WHERE ? BETWEEN 1 AND 5", (None,), [("ID", int, 10, 0)]),
    ("SELECT ABS(UI), FLOOR(DEC) FROM NUMBERS", (), [("EXPR_1", int, 10, 0), ("EXPR_2", decimal.Decimal, 38, 0)]),
    ("SELECT SOUNDEX(NAME), LENGTH(NAME) FROM PEOPLE", (), [("EXPR_1", str, 4, 0), ("EXPR_2", int, 10, 0)]),
    ("SELECT DAYNAME(DT) FROM MOMENTS", (), [("EXPR_1", str, 64, 0)]),
    ("SELECT COALESCE(NAME, CITY) FROM PEOPLE", (), [("EXPR_1", str, 20, 0)]),
    ("INSERT INTO PEOPLE (AGE, ID) VALUES (?, ?)", (None, 9), []),
    ("DELETE FROM PEOPLE WHERE ID = ?", (9,), []),
    # Refused while preparing.
    ("SELECT NOSUCH FROM PEOPLE", (), "42S22"),
    ("SELECT ID FROM NOSUCH", (), "42S02"),
    ("SELECT FOO(1) FROM PEOPLE", (), "42000"),
    ("SELECT SQRT(-4)", (), "22003"),
    ("SELECT MOD(5, 0)", (), "22012"),
    ("SELECT DAYOFMONTH(5)", (), "22018"),
    ("INSERT INTO PEOPLE (ID, ID) VALUES (1, 2)", (), "42000"),
    ("INSERT INTO PEOPLE (ID, NAME) VALUES (1)", (), "21S01"),
]

# A negated count is a signed BIGINT however the statement runs: executed directly or prepared
# with a parameter, COUNT of an expression as COUNT(*).
CASES += [
    ("SELECT - COUNT(AGE) AS N FROM PEOPLE", (), [("N", int, 19, 0)]),
    ("SELECT - COUNT(AGE) AS N FROM PEOPLE WHERE AGE > ?", (20,), [("N", int, 19, 0)]),
    ("SELECT - COUNT(*) AS N, -(COUNT(NAME)) AS M FROM PEOPLE WHERE ID > ?", (0,),
     [("N", int, 19, 0), ("M", int, 19, 0)]),
    ("SELECT DEPT_ID, - COUNT(AGE) AS N FROM PEOPLE GROUP BY DEPT_ID HAVING COUNT(*) > ?", (0,),
     [("DEPT_ID", int, 10, 0), ("N", int, 19, 0)]),
]

# A date/time function over a parameter bound as a number refuses it with 22018 wherever the
# function stands: at the top level, in WHERE, in EXISTS, in a derived table, a scalar sub-query
# and an IN sub-query.
CASES += [
    (sql, (value,), "22018")
    for sql in (
        "SELECT YEAR(?) FROM PEOPLE",
        "SELECT ID FROM PEOPLE WHERE YEAR(?) = 1",
        "SELECT ID FROM PEOPLE WHERE EXISTS (SELECT 1 FROM DEPTS WHERE YEAR(?) = 1)",
        "SELECT C1 FROM (SELECT YEAR(?) AS C1 FROM DEPTS) AS A3",
        "SELECT (SELECT YEAR(?) FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE",
        "SELECT ID FROM PEOPLE WHERE ID IN (SELECT YEAR(?) FROM DEPTS)",
        "SELECT C1 FROM (SELECT EXTRACT(YEAR FROM ?) AS C1 FROM DEPTS) AS A3",
        "SELECT C1 FROM (SELECT {fn DAYNAME(?)} AS C1 FROM DEPTS) AS A3",
    )
    for value in (100, 2.5)
]

seed = os.environ["VARAV_TEST_SEED"]
connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
for sql, params, expected in CASES:
    cursor = connection.cursor()
    try:
        cursor.execute(sql, *params)
    except pyodbc.Error as error:
        state = error.args[0]
        if isinstance(expected, str):
            check(sql, state == expected, f"expected {expected}, got {error.args}")
        elif state == "HYC00":
            pending.append(sql)
        else:
            check(sql, False, f"expected to prepare, got {error.args}")
        cursor.close()
        continue
    if isinstance(expected, str):
        check(sql, False, f"expected {expected}, got success")
    else:
        described = [(d[0], d[1], d[3], d[5]) for d in (cursor.description or [])]
        check(sql, described == expected, f"described as {described}")
    cursor.close()

# The refused binding leaves the statement as it was prepared: bound with a date next, the same
# statement answers.
cursor = connection.cursor()
YEAR_IN_DERIVED = "SELECT C1 FROM (SELECT YEAR(?) AS C1 FROM DEPTS) AS A3"
for value, expected in ((100, "22018"), (datetime.date(2021, 5, 6), [(2021,)] * 4), (2.5, "22018"),
                        ("2022-01-01", [(2022,)] * 4)):
    try:
        got = [tuple(row) for row in cursor.execute(YEAR_IN_DERIVED, value).fetchall()]
    except pyodbc.Error as error:
        got = error.args[0]
    check(f"{YEAR_IN_DERIVED} with {value!r}", got == expected, f"expected {expected}, got {got}")
cursor.close()
connection.close()

# Statements of one connection on four threads at once (the driver is registered with Threading=0,
# so unixODBC passes the calls on as they come): each thread runs its count with a cursor of its
# own, over and over, and always gets the count the statement gives alone.
AGE_COUNTS = {30: 3, 26: 5, 40: 2, 18: 6}
shared = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
thread_failures = []
deadline = time.monotonic() + 2


def count_older(age, expected):
    while time.monotonic() < deadline and not thread_failures:
        cursor = shared.cursor()
        try:
            got = cursor.execute("SELECT COUNT(*) FROM STORE.PEOPLE WHERE AGE > ?", age).fetchone()[0]
            if got != expected:
                thread_failures.append(f"older than {age}: {got}, expected {expected}")
        except pyodbc.Error as error:
            thread_failures.append(f"older than {age}: {error.args}")
        finally:
            cursor.close()


threads = [threading.Thread(target=count_older, args=item) for item in AGE_COUNTS.items()]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
shared.close()
check("four threads on one connection", not thread_failures, "; ".join(thread_failures[:3]))

for failure in failures:
    print("pyodbc-describe: FAILED:", failure, file=sys.stderr)
for sql in pending:
    print("pyodbc-describe: PENDING (HYC00 at execution):", sql)
print("pyodbc-describe:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
