"""pyodbc over unixODBC against the SQL engine of the test data store seeded with the corpus's store
(VARAV_TEST_SEED): a grouped query whose parameters are bound from every Python type pyodbc
binds (int, float, str, bytes, Decimal, date, time, datetime, bool and None), fetched row by row.
While the engine runs no query (VARAV_QUERIES_RUN unset) a refusal with HYC00 is pending; once it
does, the query must give the rows the seed gives. Then parameters in the result of a sub-query,
each statement executed again with every value in turn as pyodbc does: a str beside a text literal
in NULLIF or COALESCE keeps its value (a long one sent at execution too) in a column whose size
holds it, and a Decimal beside a numeric literal is computed exactly. Last, statements that stop
part-way with one value (a division by zero at a row while their rows are grouped, sorted or made
distinct, 22012) and are executed again with another, as pyodbc does with the statement it keeps
prepared: each answers as a fresh statement, and a data change makes and counts every row."""
import datetime
import decimal
import os
import sys

import pyodbc

SQL = """SELECT DEPT_ID, COUNT(*), SUM(AGE) FROM PEOPLE
WHERE ID > ?
  AND AGE > ?
  AND CITY <> ?
  AND AGE < ?
  AND ? IS NOT NULL
  AND ? = {d '2024-02-29'}
  AND ? = {t '13:45:30'}
  AND ? = {ts '2024-02-29 13:45:30'}
  AND ? = 1
  AND (AGE = ? OR ID > 0)
GROUP BY DEPT_ID"""

PARAMETERS = (
    0,
    20.5,
    "Lima",
    decimal.Decimal("53.0"),
    b"\x01\x02",
    datetime.date(2024, 2, 29),
    datetime.time(13, 45, 30),
    datetime.datetime(2024, 2, 29, 13, 45, 30),
    True,
    None,
)

# PEOPLE with an ID, an AGE between 20.5 and 53.0 and a CITY other than Lima: Ann (34, DEPT 10),
# Bob (27, DEPT 20) and Bob (52, DEPT 20).
EXPECTED = [(10, 1, 34), (20, 2, 79)]

queries_run = os.environ.get("VARAV_QUERIES_RUN") == "1"
seed = os.environ["VARAV_TEST_SEED"]
connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
cursor = connection.cursor()
failure = None
try:
    cursor.execute(SQL, *PARAMETERS)
    rows = []
    while True:
        row = cursor.fetchone()
        if row is None:
            break
        rows.append(tuple(row))
    got = sorted((int(r[0]), int(r[1]), decimal.Decimal(str(r[2]))) for r in rows)
    if got != [(d, c, decimal.Decimal(s)) for d, c, s in EXPECTED]:
        failure = f"expected {EXPECTED}, got {rows}"
except pyodbc.Error as error:
    if error.args[0] == "HYC00" and not queries_run:
        print("pyodbc-params: PENDING (HYC00):", " ".join(SQL.split()))
    else:
        failure = f"failed with {error.args}"

# Statements over a sub-query and the value each binding gives, executed in turn on one cursor.
LONG = "x" * 300
SUB_QUERIES = [
    ("SELECT (SELECT NULLIF(?, 'a') FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE WHERE ID = 1",
     [("abc", "abc"), ("a", None), (LONG, LONG), ("ab", "ab")]),
    ("SELECT (SELECT COALESCE(?, 'a') FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE WHERE ID = 1",
     [("abc", "abc"), ("\u00e9\U0001F600a", "\u00e9\U0001F600a"), (None, "a")]),
    ("SELECT C1 FROM (SELECT DISTINCT NULLIF(?, 'a') AS C1 FROM DEPTS) AS A",
     [("abc", "abc"), ("a", None), (LONG, LONG), ("abcd", "abcd")]),
    ("SELECT (SELECT ? * 3 FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE WHERE ID = 1",
     [(decimal.Decimal("0.10"), decimal.Decimal("0.30")),
      (decimal.Decimal("12345678901234567.89"), decimal.Decimal("37037036703703703.67"))]),
    ("SELECT (SELECT ? + 1 FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE WHERE ID = 1",
     [(decimal.Decimal("12345678901234567.89"), decimal.Decimal("12345678901234568.89"))]),
]
if failure is None:
    for sql, steps in SUB_QUERIES:
        for value, expected in steps:
            try:
                cursor.execute(sql, value)
                got = [row[0] for row in cursor.fetchall()]
                size = cursor.description[0][3]
                if got != [expected]:
                    failure = f"{sql} with {value!r:.20}: expected {expected!r:.20}, got {got!r:.40}"
                elif isinstance(expected, str) and size < len(expected):
                    failure = f"{sql} with {value!r:.20}: a column of {size} characters"
            except pyodbc.Error as error:
                if not (error.args[0] == "HYC00" and not queries_run):
                    failure = f"{sql} with {value!r:.20}: failed with {error.args}"
            if failure:
                break
        if failure:
            break

def outcome(cursor, sql, *values):
    """The rows (or row count) of the statement executed with the values, or its SQLSTATE."""
    try:
        cursor.execute(sql, *values)
        if cursor.description is None:
            return cursor.rowcount
        return sorted((tuple(row) for row in cursor.fetchall()), key=repr)
    except pyodbc.Error as error:
        return error.args[0]


# Each statement with 1000 (no row's ID), then 4 (ID 4 divides by zero, with rows before and
# after it), then 1000 again: the last answer is the first, and a fresh statement's.
STOPPING = [
    "SELECT ID, SUM(10 / (ID - ?)) FROM PEOPLE GROUP BY ID",
    "SELECT ID FROM PEOPLE WHERE 10 / (ID - ?) <> 0 ORDER BY ID",
    "SELECT DISTINCT DEPT_ID FROM PEOPLE WHERE 10 / (ID - ?) IS NOT NULL",
    "SELECT COUNT(*) FROM (SELECT DISTINCT ID FROM PEOPLE WHERE 10 / (ID - ?) IS NOT NULL) D",
    "INSERT INTO REEXEC_IDS SELECT ID, 0 FROM PEOPLE GROUP BY ID HAVING MIN(10 / (ID - ?)) IS NOT NULL",
    "UPDATE REEXEC_IDS SET N = N + 1 WHERE ID IN (SELECT ID FROM PEOPLE GROUP BY ID HAVING MIN(10 / (ID - ?)) "
    "IS NOT NULL)",
]
if failure is None and queries_run:
    fresh = connection.cursor()
    fresh.execute("CREATE TABLE REEXEC_IDS (ID INTEGER, N INTEGER)")
    for sql in STOPPING:
        first = outcome(cursor, sql, 1000)
        stopped = outcome(cursor, sql, 4)
        again = outcome(cursor, sql, 1000)
        # A data change counts its rows each time; a query answers as a fresh statement does.
        expected = first if sql.startswith(("INSERT", "UPDATE")) else outcome(fresh, sql.replace("?", "1000"))
        if stopped != "22012" or again != first or first != expected or first in ([], 0):
            failure = f"{sql}: 1000 gives {first}, 4 gives {stopped}, 1000 again {again}, a fresh statement {expected}"
            break
    # The 7 rows inserted twice, the 14 updated twice: nothing of the executions that failed.
    got = outcome(fresh, "SELECT COUNT(*), SUM(N) FROM REEXEC_IDS")
    if failure is None and got != [(14, 28)]:
        failure = f"REEXEC_IDS: expected [(14, 28)], got {got}"
    fresh.close()
cursor.close()
connection.close()

if failure:
    print("pyodbc-params: FAILED:", failure, file=sys.stderr)
print("pyodbc-params:", "FAILED" if failure else "passed")
sys.exit(1 if failure else 0)
