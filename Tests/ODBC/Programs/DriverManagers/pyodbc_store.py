"""pyodbc over unixODBC against the test data store seeded with the corpus seed (VARAV_TEST_SEED,
Tests/SQLEngine/Corpus/Seeds/Store.seed): statements that would break the seed's keys or a created
table's fail with 23000 and change nothing; with auto-commit off a rollback undoes the
transaction and a commit keeps it; a DELETE or UPDATE whose condition reads its own table judges
every row before changing any; table and column names match without regard to case, quoted or
not; CREATE TABLE needs no setting; long text that pyodbc sends at execution is stored as sent;
and an error raised while rows are fetched (1/0) reaches the application as 22012."""
import os
import sys

import pyodbc

seed = os.environ["VARAV_TEST_SEED"]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


def state_of(cursor, sql, *params):
    """The SQLSTATE a statement fails with, or None when it runs."""
    try:
        cursor.execute(sql, *params)
        if cursor.description is not None:
            cursor.fetchall()
        return None
    except pyodbc.Error as error:
        return error.args[0]


def value(cursor, sql):
    return cursor.execute(sql).fetchone()[0]


def contents(cursor):
    return (value(cursor, "SELECT COUNT(*) FROM PEOPLE"), value(cursor, "SELECT SUM(ID) FROM PEOPLE"),
            value(cursor, "SELECT MAX(NAME) FROM PEOPLE"), value(cursor, "SELECT COUNT(*) FROM DEPTS"))


connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
cursor = connection.cursor()

# Keys of the seed.
before = contents(cursor)
for sql in ("INSERT INTO PEOPLE VALUES (1, 'dup', 'X', 1, 1)",
            "INSERT INTO PEOPLE (ID) VALUES (NULL)",
            "UPDATE PEOPLE SET ID = NULL WHERE ID = 2",
            "INSERT INTO DEPTS VALUES (99, 'Sales', 1)",
            "INSERT INTO PEOPLE (ID, NAME) SELECT ID + 100, NAME FROM PEOPLE UNION ALL SELECT 101, 'x' FROM DEPTS",
            "UPDATE DEPTS SET TITLE = 'Same'"):
    check(sql, state_of(cursor, sql), "23000")
    check(f"rows after {sql}", contents(cursor), before)
cursor.executemany("INSERT INTO PEOPLE (ID, NAME) VALUES (?, ?)", [(20, "a"), (21, "b")])
check("rows inserted with parameters", value(cursor, "SELECT COUNT(*) FROM PEOPLE"), before[0] + 2)
check("a repeated parameter key", state_of(cursor, "INSERT INTO PEOPLE (ID, NAME) VALUES (?, ?)", 20, "c"), "23000")

# A created table's keys, CREATE TABLE needing no setting.
check("create table", state_of(cursor, "CREATE TABLE Q (ID INTEGER NOT NULL, PRIMARY KEY (ID))"), None)
check("first row", state_of(cursor, "INSERT INTO Q VALUES (1)"), None)
check("same key again", state_of(cursor, "INSERT INTO Q VALUES (1)"), "23000")
check("rows of Q", value(cursor, "SELECT COUNT(*) FROM Q"), 1)

# Names.
check("lower-case names", value(cursor, "select count(*) from people where name = 'Ann'"), 1)
check("quoted lower-case names", value(cursor, 'SELECT COUNT(*) FROM "people" WHERE "name" = \'Ann\''), 1)
check("a table named in another case", state_of(cursor, "CREATE TABLE q (A INTEGER)"), "42S01")

# Text of 256 characters and more, which pyodbc sends at execution as wide text (SQL_C_WCHAR),
# is stored as the shorter text it binds whole is, narrow column or wide.
check("table of text columns",
      state_of(cursor, "CREATE TABLE G (K INTEGER, V VARCHAR(4000), L LONGVARCHAR(4000), W WVARCHAR(4000))"),
      None)
for column in ("V", "L", "W"):
    for length in (255, 256, 3000):
        for unit in ("a", "\u00e9\U0001F600a"):
            text = (unit * length)[:length]
            cursor.execute("DELETE FROM G")
            got = state_of(cursor, f"INSERT INTO G (K, {column}) VALUES (?, ?)", length, text)
            if got is None:
                got = tuple(cursor.execute(f"SELECT {{fn LENGTH({column})}}, {column} FROM G").fetchone())
                got = (got[0], "as sent" if got[1] == text else f"{len(got[1])} other characters")
            check(f"{length} characters of {unit!r} into {column}", got, (length, "as sent"))

# An error while fetching.
check("division by zero", state_of(cursor, "SELECT 1/0 FROM PEOPLE"), "22012")
connection.close()

# Transactions.
connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=False)
cursor = connection.cursor()
before = contents(cursor)
cursor.execute("DELETE FROM PEOPLE WHERE ID = 1")
cursor.execute("INSERT INTO PEOPLE (ID, NAME) VALUES (50, 'Zoe')")
cursor.execute("UPDATE PEOPLE SET NAME = 'Zed'")
cursor.execute("CREATE TABLE T_NEW (A INTEGER)")
check("inside the transaction", value(cursor, "SELECT COUNT(*) FROM PEOPLE WHERE NAME = 'Zed'"), before[0])
connection.rollback()
check("after rollback", contents(cursor), before)
check("table made in the rolled back transaction", state_of(cursor, "SELECT * FROM T_NEW"), "42S02")
cursor.execute("DELETE FROM PEOPLE WHERE ID = 1")
connection.commit()
cursor.execute("DELETE FROM PEOPLE WHERE ID = 2")
connection.rollback()
check("after commit and rollback", value(cursor, "SELECT COUNT(*) FROM PEOPLE"), before[0] - 1)

# A DELETE or UPDATE whose condition reads its own table judges every row against the table as it
# was: the least key of the table (2, ID 1 being gone), not each next one after it, and rolled back.
before = contents(cursor)
for sql, count in (("DELETE FROM PEOPLE WHERE ID = (SELECT MIN(P2.ID) FROM PEOPLE P2)", 1),
                   ("UPDATE PEOPLE SET ID = ID + 100 WHERE 3 > (SELECT COUNT(*) FROM PEOPLE P2 WHERE P2.ID < PEOPLE.ID)", 3)):
    check(f"row count of {sql}", cursor.execute(sql).rowcount, count)
    connection.rollback()
    check(f"rows after {sql} rolled back", contents(cursor), before)
connection.close()

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pyodbc-store: passed")
