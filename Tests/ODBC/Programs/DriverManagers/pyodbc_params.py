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
values of 1 character up to the column's size find their rows. Then text parameters beside text
literals (COALESCE, NULLIF, CASE, IFNULL, || and CONCAT, IN lists; in queries, INSERT ... VALUES,
INSERT ... SELECT and UPDATE, under a CAST or not, into narrow and wide columns) with values of 1 to
5,000 characters, fast_executemany on and off: each value is stored or selected whole, and one that
its target column cannot hold is refused. Then || and CONCAT over parameters, fast_executemany on
and off: text joins as it is ('007' || '1' is '0071'), numbers as their text, stored and compared;
text functions, COALESCE, NULLIF, IFNULL and CASE over a parameter, kept prepared and executed with
longer and longer values: the result column is described the same each time, at a size that holds
every value; and IFNULL of a number and bytes, written or bound, refused as the statement runs. Then
INSERT ... SELECT statements whose select items are parameters, fast_executemany on and off: each is
described by its target column, so that text is stored as it is ('007' stays '007');
parameters that IFNULL, NULLIF and CASE pass on, typed by what they are compared with or stand in
for (NULLIF's second argument by its first), stored as sent; and parameters in the places that type
them (a function's argument, a CAST, an IN list), bare or passed on, stored as sent, a NULL beside
IFNULL's literal narrowing nothing. Then statements that stop part-way
with one value (a division by zero at a row while their rows are grouped, sorted or made distinct,
22012) and are executed again with another, as pyodbc does with the statement it keeps prepared:
each answers as a fresh statement, and a data change makes and counts every row."""
import collections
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


def text(length):
    """A value of the length in characters: 'x', then e acute (two bytes in UTF-8)."""
    return ("x" + "\u00e9" * length)[:length]


def probe(length):
    """A value of the length that begins as 'abc': cut to the literals' length, it would equal one."""
    return ("abc" + "\u00e9" * length)[:length]


def same(value):
    """The value stored as it was sent."""
    return value


# Text parameters beside text literals, with values of 1 to 5,000 characters (LENGTHS, made by
# make): each statement runs once over a row of parameters per value (params for key and value),
# after before readies the rows, and column ("TABLE.COLUMN") then holds the value expected, None
# for no row or no value. A value longer than longest (None: no limit) does not fit the target: it
# is refused, by pyodbc or the driver, and nothing is stored. LONGS holds 6,000 characters, NARROW
# 20; the CAST to VARCHAR(20) takes values of 1 to 20 characters (a longer one it cuts, as CAST does).
Form = collections.namedtuple("Form", "sql params before column expected longest make lengths")
LENGTHS = (1, 2, 3, 4, 20, 21, 255, 256, 4000, 5000)
NEW_ROW = ("INSERT INTO LONGS (K) VALUES (?)", lambda k, v: [k])
NEW_NARROW_ROW = ("INSERT INTO NARROW (K) VALUES (?)", lambda k, v: [k])
BESIDE_LITERALS = [
    Form("UPDATE LONGS SET W = (SELECT NULLIF(?, 'ab') FROM ONE) WHERE K = ?", lambda k, v: [v, k], NEW_ROW,
         "LONGS.W", same, None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, V) SELECT ?, CAST(COALESCE(?, 'abc') AS VARCHAR(5000)) FROM ONE",
         lambda k, v: [k, v], None, "LONGS.V", same, None, text, LENGTHS),
    Form("INSERT INTO NARROW (K, V) SELECT ?, CAST(COALESCE(?, 'abc') AS VARCHAR(20)) FROM ONE",
         lambda k, v: [k, v], None, "NARROW.V", same, None, text, [n for n in LENGTHS if n <= 20]),
    Form("INSERT INTO LONGS (K, V) VALUES (?, ? || 'x')", lambda k, v: [k, v], None, "LONGS.V",
         lambda v: v + "x", None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, W) VALUES (?, CONCAT(?, 'a'))", lambda k, v: [k, v], None, "LONGS.W",
         lambda v: v + "a", None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, W) SELECT ?, COALESCE(?, 'a', 'abc') FROM ONE", lambda k, v: [k, v], None,
         "LONGS.W", same, None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, V) SELECT ?, IFNULL(?, 'abc') FROM ONE", lambda k, v: [k, v], None, "LONGS.V",
         same, None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, W) SELECT ?, X FROM (SELECT COALESCE(?, 'abc') AS X FROM ONE) D",
         lambda k, v: [k, v], None, "LONGS.W", same, None, text, LENGTHS),
    Form("UPDATE LONGS SET V = CASE WHEN K > 0 THEN ? ELSE 'abc' END WHERE K = ?", lambda k, v: [v, k], NEW_ROW,
         "LONGS.V", same, None, text, LENGTHS),
    Form("UPDATE LONGS SET W = NULLIF(?, 'ab') || 'c' WHERE K = ?", lambda k, v: [v, k], NEW_ROW, "LONGS.W",
         lambda v: v + "c", None, text, LENGTHS),
    Form("INSERT INTO LONGS (K, V) SELECT ?, 'in' FROM ONE WHERE ? IN ('a', 'bb', 'abc')", lambda k, v: [k, v],
         None, "LONGS.V", lambda v: "in" if v in ("a", "bb", "abc") else None, None, probe, LENGTHS),
    Form("UPDATE LONGS SET V = 'same' WHERE W = ? || 'x'", lambda k, v: [v],
         ("INSERT INTO LONGS (K, W) VALUES (?, ?)", lambda k, v: [k, v + "x"]), "LONGS.V", lambda v: "same", None,
         text, LENGTHS),
    Form("INSERT INTO NARROW (K, W) VALUES (?, ? || 'x')", lambda k, v: [k, v], None, "NARROW.W",
         lambda v: v + "x", 19, text, LENGTHS),
    Form("UPDATE NARROW SET V = COALESCE(?, 'abc') WHERE K = ?", lambda k, v: [v, k], NEW_NARROW_ROW,
         "NARROW.V", same, 20, text, LENGTHS),
]
# Queries over such parameters, and the rows each value gives.
BESIDE_LITERALS_QUERIES = [
    ("SELECT COALESCE(?, 'abc') FROM ONE", lambda v: [(v,)], text),
    ("SELECT IFNULL(?, 'abc') FROM ONE", lambda v: [(v,)], text),
    ("SELECT CASE WHEN K = 1 THEN ? ELSE 'abc' END FROM ONE", lambda v: [(v,)], text),
    ("SELECT NULLIF(?, 'ab') FROM ONE", lambda v: [(v,)], text),
    ("SELECT COALESCE(?, 'a', 'abc') FROM ONE", lambda v: [(v,)], text),
    ("SELECT CONCAT(?, 'a') FROM ONE", lambda v: [(v + "a",)], text),
    ("SELECT ? || 'x' FROM ONE", lambda v: [(v + "x",)], text),
    ("SELECT K FROM ONE WHERE ? IN ('a', 'bb', 'abc')", lambda v: [(1,)] if v in ("a", "bb", "abc") else [],
     probe),
]


def run_beside_literals(fast, first_key):
    """Runs the statements and queries beside text literals with fast_executemany on or off, on keys
    from first_key: the failure, or None."""
    run = connection.cursor()
    run.fast_executemany = fast
    check = connection.cursor()
    key = first_key
    mode = f"(fast_executemany {'on' if fast else 'off'})"
    try:
        for form in BESIDE_LITERALS:
            keys = list(range(key, key + len(form.lengths)))
            key += len(form.lengths)
            rows = [(k, form.make(n)) for k, n in zip(keys, form.lengths)]
            fits = [(k, v) for k, v in rows if form.longest is None or len(v) <= form.longest]
            if form.before:
                check.executemany(form.before[0], [form.before[1](k, v) for k, v in rows])
            try:
                run.executemany(form.sql, [form.params(k, v) for k, v in fits])
            except (pyodbc.Error, MemoryError) as error:
                # pyodbc sizes its buffers from the description: one past 32 bits is a MemoryError.
                return f"{form.sql} {mode}: failed with {error!r}"
            for k, v in rows:
                if (k, v) in fits:
                    continue
                try:
                    run.executemany(form.sql, [form.params(k, v)])
                    return f"{form.sql} {mode} with {len(v)} characters: not refused"
                except pyodbc.Error:
                    pass
            table, column = form.column.split(".")
            got = dict(check.execute(f"SELECT K, {column} FROM {table} WHERE K BETWEEN ? AND ?", keys[0],
                                     keys[-1]).fetchall())
            for k, v in rows:
                expected = form.expected(v) if (k, v) in fits else None
                if got.get(k) != expected:
                    return (f"{form.sql} {mode} with {len(v)} characters: expected {expected!r:.30}, "
                            f"got {got.get(k)!r:.30}")
        for sql, expected, make in BESIDE_LITERALS_QUERIES:
            values = [make(n) for n in LENGTHS]
            try:
                if fast:
                    # Every value is sent; the rows are not read.
                    run.executemany(sql, [[v] for v in values])
                    continue
                for v in values:
                    got = [tuple(row) for row in run.execute(sql, v).fetchall()]
                    if got != expected(v):
                        return f"{sql} with {len(v)} characters: expected {expected(v)!r:.30}, got {got!r:.30}"
            except (pyodbc.Error, MemoryError) as error:
                return f"{sql} {mode}: failed with {error!r}"
        return None
    finally:
        run.close()
        check.close()


if failure is None and queries_run:
    for ddl in ["CREATE TABLE ONE (K INTEGER)", "INSERT INTO ONE VALUES (1)",
                "CREATE TABLE LONGS (K INTEGER, V VARCHAR(6000), W WVARCHAR(6000))",
                "CREATE TABLE NARROW (K INTEGER, V VARCHAR(20), W WVARCHAR(20))"]:
        cursor.execute(ddl)
    failure = run_beside_literals(True, 1) or run_beside_literals(False, 1001)

# || and CONCAT join text, and their parameters are described as text: fast_executemany, which
# binds as described, sends '007' as text, never as the number 7 ('007' || '1' once stored '8',
# CONCAT(' 12', '3') '123', and 'a' || 'b' was refused with 22018); a DELETE whose condition joins
# two parameters deletes the joined row. (statement, rows of parameters); the rows (K, V) left.
JOINS = [
    ("INSERT INTO JOINED (K, V) VALUES (?, ? || ?)", [[1, "007", "1"], [2, "a", "b"], [3, " 12", "3"]]),
    ("INSERT INTO JOINED (K, V) VALUES (?, CONCAT(?, ?))", [[4, "007", "1"], [5, " 12", "3"], [6, "x", "y"]]),
    ("INSERT INTO JOINED (K, V) SELECT ?, ? || ? FROM ONE", [[7, "007", "1"], [8, "0", "0"]]),
    ("DELETE FROM JOINED WHERE V = ? || ?", [["007", "1"], ["0", "0"]]),
]
JOINS_EXPECTED = [(2, "ab"), (3, " 123"), (5, " 123"), (6, "xy")]
# Queries, their values and the row each gives: text as it is, numbers as their text.
JOIN_QUERIES = [
    ("SELECT ? || ?, CONCAT(?, ?) FROM ONE", ("007", "1", " 12", "3"), ("0071", " 123")),
    ("SELECT ? || ?, CONCAT(?, ?) FROM ONE", (7, 1, 12, 12), ("71", "1212")),
]


def run_joins(fast):
    """Runs the joins with fast_executemany on or off: the failure, or None."""
    run = connection.cursor()
    run.fast_executemany = fast
    mode = f"(fast_executemany {'on' if fast else 'off'})"
    try:
        run.execute("DELETE FROM JOINED")
        for sql, rows in JOINS:
            try:
                run.executemany(sql, rows)
            except pyodbc.Error as error:
                return f"{sql} {mode}: failed with {error.args}"
        got = [tuple(row) for row in run.execute("SELECT K, V FROM JOINED ORDER BY K")]
        if got != JOINS_EXPECTED:
            return f"joins {mode}: expected {JOINS_EXPECTED}, got {got}"
        for sql, values, expected in JOIN_QUERIES:
            got = [tuple(row) for row in run.execute(sql, *values).fetchall()]
            if got != [expected]:
                return f"{sql} {mode} with {values}: expected {[expected]}, got {got}"
        return None
    finally:
        run.close()


# A statement pyodbc keeps prepared (the one it ran last) and executes again with longer values
# describes its result column the same each time, at a size that holds every value (it once took
# the length of the value bound then: 2, then 5); and a parameter of a text function is of the long
# type, so that fast_executemany sends values past 255 characters whole.
KEPT = [
    "SELECT CONCAT(?, 'a') FROM ONE", "SELECT UCASE(?) FROM ONE", "SELECT LCASE(?) FROM ONE",
    "SELECT COALESCE(?, 'abc') FROM ONE", "SELECT ? || 'x' FROM ONE", "SELECT NULLIF(?, 'ab') FROM ONE",
    "SELECT IFNULL(?, 'abc') FROM ONE", "SELECT CASE WHEN K = 1 THEN ? ELSE 'abc' END FROM ONE",
    "SELECT LEFT(?, 400) FROM ONE", "SELECT SUBSTRING(?, 1, 400) FROM ONE", "SELECT LTRIM(?) FROM ONE",
    "SELECT REPLACE(?, 'b', 'c') FROM ONE",
]
KEPT_VALUES = ["a", "aa", "aaa", "aaaa", "\u00e9" * 300]


def kept_value(sql, value):
    """The value the statement gives for the bound value."""
    if "CONCAT" in sql:
        return value + "a"
    if "||" in sql:
        return value + "x"
    if "UCASE" in sql:
        return value.upper()
    return value


def run_kept():
    """Runs each statement with the values in turn on one cursor: the failure, or None."""
    run = connection.cursor()
    try:
        for sql in KEPT:
            sizes = []
            for value in KEPT_VALUES:
                got = [tuple(row) for row in run.execute(sql, value).fetchall()]
                sizes.append(run.description[0][3])
                if got != [(kept_value(sql, value),)]:
                    return f"{sql} with {len(value)} characters: got {got!r:.40}"
            if len(set(sizes)) != 1 or sizes[0] < 301:
                return f"{sql}: columns of {sizes} characters"
        fast = connection.cursor()
        fast.fast_executemany = True
        try:
            fast.executemany("INSERT INTO LONGS (K, V) SELECT ?, UCASE(?) FROM ONE",
                             [[2000 + n, text(n)] for n in LENGTHS])
        except (pyodbc.Error, MemoryError) as error:
            return f"fast_executemany UCASE(?): failed with {error!r}"
        finally:
            fast.close()
        got = dict(run.execute("SELECT K, V FROM LONGS WHERE K > 2000").fetchall())
        for n in LENGTHS:
            if got.get(2000 + n) != text(n).upper():
                return f"fast_executemany UCASE(?) of {n} characters: got {got.get(2000 + n)!r:.30}"
        return None
    finally:
        run.close()


# IFNULL gives its first argument's type: bytes where it is a number are refused as the statement is
# executed (22018), never met while its rows are fetched (HY000, "Conversion from SQL_VARBINARY to
# SQL_INTEGER is not supported"), written into the statement or bound as bytes (fast_executemany binds
# the parameter as the INTEGER it is described as).
IFNULLS = [
    ("SELECT {fn IFNULL(K, V)} FROM IFNULLS", ()),
    ("SELECT IFNULL(K, ?) FROM IFNULLS", (b"A",)),
]


def run_ifnulls():
    """The failure, or None."""
    run = connection.cursor()
    try:
        for sql, values in IFNULLS:
            try:
                run.execute(sql, *values)
            except pyodbc.Error as error:
                if error.args[0] != "22018":
                    return f"{sql}: refused with {error.args}"
                continue
            try:
                return f"{sql}: executed, fetched {run.fetchall()}"
            except pyodbc.Error as error:
                return f"{sql}: executed, then failed while fetching with {error.args}"
        return None
    finally:
        run.close()


if failure is None and queries_run:
    for ddl in ["CREATE TABLE JOINED (K INTEGER, V VARCHAR(10))",
                "CREATE TABLE IFNULLS (K INTEGER, V VARBINARY(8))",
                "INSERT INTO IFNULLS VALUES (NULL, CAST('41' AS VARBINARY(8)))"]:
        cursor.execute(ddl)
    failure = run_joins(True) or run_joins(False) or run_kept() or run_ifnulls()

# A parameter whose value an INSERT ... SELECT stores is described by its target column, as one of a
# row of VALUES is: fast_executemany, which binds as described, sends text as text (while such a
# parameter was described INTEGER, '007' was stored as '7', ' 12' as '12' and '1e3' as '1000', and
# 'abc' and '' were refused with 22018), directly, with a condition, without a column list, through
# CASE and COALESCE, in each branch of a UNION and into a long column; a number in arithmetic stays a
# number. (table, statement, rows of parameters); the rows (K, V) of each table after them all.
STORED = [
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, ? FROM ONE",
     [[1, "007"], [2, " 12"], [3, "1e3"], [4, "abc"], [5, ""]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, ? FROM ONE WHERE K = 1", [[6, "007"]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT K + ?, ? FROM ONE", [[6, " 12"]]),
    ("STORED", "INSERT INTO STORED SELECT ?, ? FROM ONE", [[8, "1e3"]]),
    ("STORED", "INSERT INTO STORED (V, K) SELECT ?, ? FROM ONE", [["007", 9]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, CASE WHEN K = 1 THEN ? END FROM ONE", [[10, "007"]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, COALESCE(?, ?) FROM ONE", [[11, " 12", "x"]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, ? FROM ONE UNION ALL SELECT ?, ? FROM ONE",
     [[12, "007", 13, "1e3"]]),
    ("STORED", "INSERT INTO STORED (K, V) SELECT ?, ? FROM ONE UNION SELECT 14, 'x' FROM ONE", [[15, "007"]]),
    ("STORED_LONG", "INSERT INTO STORED_LONG (K, V) SELECT ?, ? FROM ONE", [[1, "007"], [2, " 12"], [3, ""]]),
]
STORED_EXPECTED = {
    "STORED": [(1, "007"), (2, " 12"), (3, "1e3"), (4, "abc"), (5, ""), (6, "007"), (7, " 12"), (8, "1e3"),
               (9, "007"), (10, "007"), (11, " 12"), (12, "007"), (13, "1e3"), (14, "x"), (15, "007")],
    "STORED_LONG": [(1, "007"), (2, " 12"), (3, "")],
}


def run_stored(fast):
    """Runs the statements with fast_executemany on or off: the failure, or None."""
    run = connection.cursor()
    run.fast_executemany = fast
    mode = f"(fast_executemany {'on' if fast else 'off'})"
    try:
        for table in STORED_EXPECTED:
            run.execute(f"DELETE FROM {table}")
        for _, sql, rows in STORED:
            try:
                run.executemany(sql, rows)
            except pyodbc.Error as error:
                return f"{sql} {mode}: failed with {error.args}"
        for table, expected in STORED_EXPECTED.items():
            got = [tuple(row) for row in run.execute(f"SELECT K, V FROM {table} ORDER BY K")]
            if got != expected:
                return f"{table} {mode}: expected {expected}, got {got}"
        return None
    finally:
        run.close()


if failure is None and queries_run:
    for ddl in ["CREATE TABLE STORED (K INTEGER, V VARCHAR(40))",
                "CREATE TABLE STORED_LONG (K INTEGER, V LONGVARCHAR(4000))"]:
        cursor.execute(ddl)
    failure = run_stored(True) or run_stored(False)

# Parameters that IFNULL, NULLIF and CASE pass on take the type of what they are compared with or
# stand in for: NULLIF's second argument the first's, IFNULL's and CASE's arguments the type of the
# value they give, and that value its column's. fast_executemany, which binds as described, sends
# text as text (while NULLIF's second argument was described INTEGER, '007' and '7' were compared as
# numbers and stored NULL, and 'abc' failed with 22018), an IFNULL that an INSERT without a column
# list reads back from its own table keeps its key (was stored 0), a date or time that CASE or
# COALESCE passes on prepares (was refused with 22018; the store's dates and times go into MOMENTS, and
# out again), and the same without fast_executemany.
PASSED = [
    ("INSERT INTO PASSED_W SELECT IFNULL(?, ?), V, B FROM PASSED_W WHERE K <= 2", [[6, None], [7, 8]]),
    ("INSERT INTO PASSED (K, V) SELECT ?, NULLIF(?, ?) FROM ONE",
     [[1, "007", "7"], [2, "1e3", "1000"], [3, " 12", "12"], [4, "abc", "abd"], [5, "x", "x"], [6, "abc", None]]),
    ("INSERT INTO PASSED (K, V) VALUES (?, NULLIF(?, ?))", [[7, "007", "7"]]),
    ("INSERT INTO PASSED (K, V) SELECT ?, CASE WHEN K = 1 THEN NULLIF(?, ?) END FROM ONE", [[8, "007", "7"]]),
    ("INSERT INTO PASSED (K, V) SELECT ?, NULLIF(COALESCE(?, ?), ?) FROM ONE", [[9, None, "007", "7"]]),
    ("INSERT INTO PASSED (K, V) SELECT ?, IFNULL(?, NULLIF(?, ?)) FROM ONE", [[10, None, " 12", "12"]]),
    ("INSERT INTO PASSED (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x'))",
     [[11, "007"], [12, "abc"], [13, "1e3"]]),
    ("INSERT INTO PASSED (K, V) VALUES (?, IFNULL(COALESCE(?, ?), 'x'))", [[14, None, "007"], [15, None, None]]),
    ("INSERT INTO PASSED (K, V) VALUES (?, NULLIF(CASE WHEN 1 = 1 THEN ? END, 'zz'))", [[16, "abc"], [17, "zz"]]),
    ("UPDATE PASSED SET V = NULLIF(?, ?) WHERE K = ?", [["007", "7", 5]]),
    ("INSERT INTO PASSED (K, V) SELECT DISTINCT ?, ? FROM ONE", [[18, "007"], [19, ""]]),
    ("INSERT INTO MOMENTS (ID, DT) VALUES (?, CASE WHEN 1 = 1 THEN ? END)", [[101, datetime.date(2024, 2, 29)]]),
    ("INSERT INTO MOMENTS (ID, DT, TM, TS) VALUES (?, COALESCE(?, ?), CASE WHEN 1 = 1 THEN ? END, IFNULL(?, ?))",
     [[102, None, datetime.date(2024, 3, 1), datetime.time(13, 45, 30), datetime.datetime(2024, 2, 29, 13, 45, 30),
       None]]),
]
PASSED_EXPECTED = {
    "SELECT K, V, B FROM PASSED_W ORDER BY K, V": [
        (1, "t1", b"\x01"), (2, "t2", b"\xde\xad\xbe\xef"), (6, "t1", b"\x01"), (6, "t2", b"\xde\xad\xbe\xef"),
        (7, "t1", b"\x01"), (7, "t2", b"\xde\xad\xbe\xef")],
    "SELECT K, V FROM PASSED ORDER BY K": [
        (1, "007"), (2, "1e3"), (3, " 12"), (4, "abc"), (5, "007"), (6, "abc"), (7, "007"), (8, "007"), (9, "007"),
        (10, " 12"), (11, "007"), (12, "abc"), (13, "1e3"), (14, "007"), (15, "x"), (16, "abc"), (17, None),
        (18, "007"), (19, "")],
    "SELECT ID, DT, TM, TS FROM MOMENTS WHERE ID > 100 ORDER BY ID": [
        (101, datetime.date(2024, 2, 29), None, None),
        (102, datetime.date(2024, 3, 1), datetime.time(13, 45, 30), datetime.datetime(2024, 2, 29, 13, 45, 30))],
}


def run_passed_on(fast):
    """Runs the statements with fast_executemany on or off: the failure, or None."""
    run = connection.cursor()
    run.fast_executemany = fast
    mode = f"(fast_executemany {'on' if fast else 'off'})"
    try:
        for table in ["PASSED", "PASSED_W"]:
            run.execute(f"DELETE FROM {table}")
        run.execute("DELETE FROM MOMENTS WHERE ID > 100")
        run.execute("INSERT INTO PASSED_W VALUES (1, 't1', CAST('01' AS VARBINARY(6))), "
                    "(2, 't2', CAST('DEADBEEF' AS VARBINARY(6)))")
        for sql, rows in PASSED:
            try:
                run.executemany(sql, rows)
            except pyodbc.Error as error:
                return f"{sql} {mode}: failed with {error.args}"
        for sql, expected in PASSED_EXPECTED.items():
            got = [tuple(row) for row in run.execute(sql)]
            if got != expected:
                return f"{sql} {mode}: expected {expected}, got {got}"
        run.execute("DELETE FROM MOMENTS WHERE ID > 100")
        return None
    finally:
        run.close()


if failure is None and queries_run:
    for ddl in ["CREATE TABLE PASSED (K INTEGER, V VARCHAR(40))",
                "CREATE TABLE PASSED_W (K INTEGER, V VARCHAR(12), B VARBINARY(6))"]:
        cursor.execute(ddl)
    failure = run_passed_on(True) or run_passed_on(False)

# Parameters in the places that type them, bare or passed on by CASE, COALESCE and IFNULL: a text
# function's argument keeps its text ('007' was stored '7'), a date function's and a CAST's take a
# date and a time in an IN list a time (each was refused while preparing), and a NULL pyodbc binds
# one digit wide (None without fast_executemany) gives IFNULL's literal its digits (-1.50 was
# stored -1.00), as a Decimal bound narrow does; fast_executemany on and off.
PLACES = [
    ("UPDATE PLACES SET V = {fn UCASE(CASE WHEN 1 = 1 THEN ? END)} WHERE K = ?", [["007", 1]]),
    ("UPDATE PLACES SET V = CAST({fn LENGTH({fn IFNULL(?, ?)})} AS VARCHAR(12)) WHERE K = ?", [["007", None, 2]]),
    ("UPDATE PLACES SET V = 'hit' WHERE K = ? AND {fn LEFT(CASE WHEN 1 = 1 THEN ? ELSE ? END, 3)} = '007'",
     [[3, "007", None]]),
    ("UPDATE PLACES SET V = {fn LCASE(COALESCE(?, ?))} || 'x' WHERE K = ?", [["A07", None, 4]]),
    ("UPDATE PLACES SET V = CAST({fn YEAR(CASE WHEN 1 = 1 THEN ? END)} AS VARCHAR(12)) WHERE K = ?",
     [[datetime.datetime(2024, 2, 29), 5]]),
    ("UPDATE PLACES SET V = 'time' WHERE K = ? AND {t '01:02:03'} IN (CASE WHEN 1 = 1 THEN ? END, {t '23:59:59'})",
     [[6, datetime.time(1, 2, 3)]]),
    ("UPDATE PLACES SET V = CAST(CAST(COALESCE(?, ?) AS DATE) AS VARCHAR(12)) WHERE K = ?",
     [[datetime.date(2024, 2, 29), None, 7]]),
    ("UPDATE PLACES SET D = {fn IFNULL(?, -1.50)} WHERE K = ?", [[None, 8], [decimal.Decimal("7"), 9]]),
    ("UPDATE PLACES SET D = IFNULL(CASE WHEN 1 = 0 THEN ? END, -1.50) WHERE K = ?",
     [[None, 10], [decimal.Decimal("7"), 11]]),
]
PLACES_EXPECTED = [
    (1, None, "007"), (2, None, "3"), (3, None, "hit"), (4, None, "a07x"), (5, None, "2024"), (6, None, "time"),
    (7, None, "2024-02-29"), (8, decimal.Decimal("-1.50"), "u"), (9, decimal.Decimal("7.00"), "u"),
    (10, decimal.Decimal("-1.50"), "u"), (11, decimal.Decimal("-1.50"), "u")]


def run_places(fast):
    """Runs the statements with fast_executemany on or off: the failure, or None."""
    run = connection.cursor()
    run.fast_executemany = fast
    mode = f"(fast_executemany {'on' if fast else 'off'})"
    try:
        run.execute("DELETE FROM PLACES")
        run.execute("INSERT INTO PLACES (K, V) VALUES " + ", ".join(f"({k}, 'u')" for k in range(1, 12)))
        for sql, rows in PLACES:
            try:
                run.executemany(sql, rows)
            except pyodbc.Error as error:
                return f"{sql} {mode}: failed with {error.args}"
        got = [tuple(row) for row in run.execute("SELECT K, D, V FROM PLACES ORDER BY K")]
        if got != PLACES_EXPECTED:
            return f"PLACES {mode}: expected {PLACES_EXPECTED}, got {got}"
        return None
    finally:
        run.close()


if failure is None and queries_run:
    cursor.execute("CREATE TABLE PLACES (K INTEGER, D DECIMAL(8,2), V VARCHAR(12))")
    failure = run_places(True) or run_places(False)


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
