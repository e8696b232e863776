"""pyodbc over unixODBC against the SQL engine of the test data store seeded with the corpus's store
(VARAV_TEST_SEED): a grouped query whose parameters are bound from every Python type pyodbc
binds (int, float, str, bytes, Decimal, date, time, datetime, bool and None), fetched row by row.
While the engine runs no query (VARAV_QUERIES_RUN unset) a refusal with HYC00 is pending; once it
does, the query must give the rows the seed gives. Then parameters in the result of a sub-query,
each statement executed again with every value in turn as pyodbc does: a str beside a text literal
in NULLIF or COALESCE keeps its value (a long one sent at execution too) in a column whose size
holds it, and a Decimal beside a numeric literal is computed exactly. Last, fast_executemany, whose
buffers take the sizes SQLDescribeParam gives: a str beside a text literal in COALESCE, NULLIF, CASE
or IFNULL that an INSERT ... SELECT, an INSERT ... VALUES or an UPDATE stores is described with its
target column's size, so that a value longer than the literal is stored whole; and one that an
UPDATE's or a DELETE's condition compares with a column is described with that column's size, so that
values of 1 character up to the column's size find their rows. Then statements that stop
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


def run_fast(statements, query, expected):
    """Runs each statement over its rows of parameters with fast_executemany, then the query on the
    other cursor: the failure, or None when the query gives the rows expected."""
    fast = connection.cursor()
    fast.fast_executemany = True
    try:
        for sql, rows in statements:
            try:
                fast.executemany(sql, rows)
            except pyodbc.Error as error:
                return f"fast_executemany {sql}: failed with {error.args}"
        got = [tuple(row) for row in cursor.execute(query)]
        return None if got == expected else f"fast_executemany, {query}: expected {expected}, got {got}"
    finally:
        fast.close()


# (statement, rows of parameters): each stores the long value whole into TEXTS.V (VARCHAR(40)) of
# the row whose ID it names; the expected V per ID.
FAST = [
    ("INSERT INTO TEXTS (ID, V) SELECT ?, COALESCE(?, 'abc') FROM DEPTS WHERE DEPT_ID = 10",
     [[101, "abcdefghij"], [102, None], [103, "x" * 40]]),
    ("INSERT INTO TEXTS (ID, V) VALUES (?, IFNULL(?, 'abc'))", [[104, "é😀" * 4]]),
    ("UPDATE TEXTS SET V = NULLIF(?, 'abc') WHERE ID = ?", [["klmnopqrstu", 102], ["abc", 103]]),
    ("UPDATE TEXTS SET V = CASE WHEN ID = 101 THEN ? ELSE 'abc' END WHERE ID = ?", [["uvwxyz0123456789", 101]]),
]
FAST_EXPECTED = [(101, "uvwxyz0123456789"), (102, "klmnopqrstu"), (103, None), (104, "é😀" * 4)]
if failure is None and queries_run:
    failure = run_fast(FAST, "SELECT ID, V FROM TEXTS WHERE ID > 100 ORDER BY ID", FAST_EXPECTED)

# Rows of TEXTS (ID, V), then statements whose condition compares V (VARCHAR(40)) with a parameter
# beside 'abc' in COALESCE or NULLIF, with values of 1, 3 and 40 characters; 'abc' in NULLIF is NULL
# and finds no row (not row 1, whose V is 'abc'). The expected (ID, LV, V) of row 1 and of the rows
# above 200 that are left.
COMPARED = [
    ("INSERT INTO TEXTS (ID, V) VALUES (?, ?)",
     [[201, "x"], [202, "abd"], [203, "y" * 40], [204, "p"], [205, "pqr"], [206, "p" * 40], [207, "q"],
      [208, "qrs"], [209, "q" * 40], [210, "r"], [211, "rst"], [212, "r" * 40], [213, "keep"]]),
    ("UPDATE TEXTS SET LV = ? WHERE V = COALESCE(?, 'abc')", [["c1", "x"], ["c3", "abd"], ["c40", "y" * 40]]),
    ("UPDATE TEXTS SET LV = ? WHERE NULLIF(?, 'abc') = V",
     [["n1", "p"], ["n3", "pqr"], ["n40", "p" * 40], ["none", "abc"]]),
    ("DELETE FROM TEXTS WHERE V = NULLIF(?, 'abc')", [["q"], ["qrs"], ["q" * 40], ["abc"]]),
    ("DELETE FROM TEXTS WHERE COALESCE(?, 'abc') = V", [["r"], ["rst"], ["r" * 40]]),
]
COMPARED_EXPECTED = [(1, "abc", "abc"), (201, "c1", "x"), (202, "c3", "abd"), (203, "c40", "y" * 40),
                     (204, "n1", "p"), (205, "n3", "pqr"), (206, "n40", "p" * 40), (213, None, "keep")]
if failure is None and queries_run:
    failure = run_fast(COMPARED, "SELECT ID, LV, V FROM TEXTS WHERE ID = 1 OR ID > 200 ORDER BY ID",
                       COMPARED_EXPECTED)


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
