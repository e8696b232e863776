"""pyodbc over unixODBC against the test data store seeded with Transactions.seed of the corpus
(VARAV_TEST_SEED), with auto-commit off: a DELETE, UPDATE or INSERT that pyodbc keeps prepared on
its cursor (the same text again, with parameters) and executes again after a rollback changes the
rows the transaction sees, and a commit keeps them; so does executemany, with fast_executemany on
and off, after several rollbacks in a row, after a commit, executed first in the transaction or
after a read, over a table created in a transaction and with the store's indexes in use
(Engine.9=Y). A change kept prepared over a table that is gone (its creation rolled back, or
dropped and committed) fails with 42S02 and changes nothing, as the statement prepared anew does.
pyodbc prepares again unless it is given the very text object it prepared: each kept text here
is one object, passed again."""
import os
import sys

import pyodbc

seed = os.environ["VARAV_TEST_SEED"]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


def connect(settings=""):
    return pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}{settings}", autocommit=False)


def rows_of(connection, table, condition="1 = 1"):
    """The count and sum of K of the table's rows that meet the condition, read on another cursor."""
    return tuple(connection.cursor().execute(f"SELECT COUNT(*), SUM(K) FROM {table} WHERE {condition}").fetchone())


def state_of(cursor, sql, *params):
    """The SQLSTATE the statement fails with, or its row count."""
    try:
        return cursor.execute(sql, *params).rowcount
    except pyodbc.Error as error:
        return error.args[0]


def begin(connection):
    """A read that begins the transaction before the case's table is first opened."""
    connection.cursor().execute("SELECT K FROM A").fetchall()


# Each change with its parameters, the rows it leaves (count and sum of K, and of the rows it marks
# 'u'), all on a table of rows 1 to 60.
CHANGES = [
    ("DELETE FROM {t} WHERE K <= ?", (10,), (50, 1775), (0, None)),
    ("UPDATE {t} SET V = 'u' WHERE K <= ?", (10,), (60, 1830), (10, 55)),
    ("INSERT INTO {t} (K, V) VALUES (?, 'u')", (100,), (61, 1930), (1, 100)),
]
ALL_ROWS = (60, 1830)

for settings in ("", ";Engine.9=Y"):
    for sql, params, after, marked in CHANGES:
        for read_first in (True, False):
            table = "TK" if settings else "TD"
            text = sql.format(t=table)
            what = f"{text}{settings}{' after a read' if read_first else ''}"
            connection = connect(settings)
            cursor = connection.cursor()
            if read_first:
                begin(connection)
            cursor.execute(text, *params)
            check(f"{what}: rows changed", cursor.rowcount, 1 if sql.startswith("INSERT") else 10)
            connection.rollback()
            check(f"{what}: rows after the rollback", rows_of(connection, table), ALL_ROWS)
            # The same text on the same cursor: pyodbc executes its prepared statement again.
            cursor.execute(text, *params)
            check(f"{what}: rows changed again", cursor.rowcount, 1 if sql.startswith("INSERT") else 10)
            check(f"{what}: rows before the commit", rows_of(connection, table), after)
            connection.commit()
            check(f"{what}: rows after the commit", rows_of(connection, table), after)
            check(f"{what}: rows marked", rows_of(connection, table, "V = 'u'"), marked)
            connection.close()

# Several rollbacks in a row; then executed again after a commit, and only that undone.
connection = connect()
cursor = connection.cursor()
begin(connection)
several = "DELETE FROM TR WHERE K <= ?"
for limit in (10, 11, 12):
    cursor.execute(several, limit)
    check(f"rows deleted up to {limit}", cursor.rowcount, limit)
    connection.rollback()
check("rows after three rollbacks", rows_of(connection, "TR"), ALL_ROWS)
cursor.execute(several, 5)
connection.commit()
cursor.execute(several, 20)
check("rows deleted after the commit", cursor.rowcount, 15)
connection.rollback()
check("rows after the commit and a rollback", rows_of(connection, "TR"), (55, 1815))
connection.close()

# executemany kept prepared across a rollback, with fast_executemany off and on.
for fast in (False, True):
    table = "TI" if fast else "TF"
    connection = connect()
    cursor = connection.cursor()
    cursor.fast_executemany = fast
    begin(connection)
    sql = f"INSERT INTO {table} (K, V) VALUES (?, ?)"
    cursor.executemany(sql, [(101, "a"), (102, "b")])
    connection.rollback()
    check(f"executemany (fast {fast}): rows after the rollback", rows_of(connection, table), ALL_ROWS)
    cursor.executemany(sql, [(103, "c"), (104, "d")])
    connection.commit()
    check(f"executemany (fast {fast}): rows after the commit", rows_of(connection, table, "K > 60"), (2, 207))
    connection.close()

# A table created in a transaction, its creation committed: its INSERT kept across a rollback.
connection = connect()
cursor = connection.cursor()
begin(connection)
connection.cursor().execute("CREATE TABLE CN (K INTEGER)")
created = "INSERT INTO CN (K) VALUES (?)"
cursor.execute(created, 1)
connection.commit()
cursor.execute(created, 2)
connection.rollback()
cursor.execute(created, 3)
connection.commit()
check("rows of a table created in a transaction", rows_of(connection, "CN"), (2, 4))
connection.close()

# Tables that are gone: a kept change fails with 42S02 and changes nothing.
connection = connect()
cursor = connection.cursor()
begin(connection)
connection.cursor().execute("CREATE TABLE CG (K INTEGER)")
gone = "INSERT INTO CG (K) VALUES (?)"
check("an INSERT into a table just created", state_of(cursor, gone, 1), 1)
connection.rollback()
check("the INSERT kept after the creation was rolled back", state_of(cursor, gone, 2), "42S02")
check("the INSERT prepared anew", state_of(connection.cursor(), "INSERT INTO CG (K) VALUES (?)", 2), "42S02")
connection.rollback()
begin(connection)
dropped = "DELETE FROM TP WHERE K <= ?"
check("a DELETE before its table is dropped", state_of(cursor, dropped, 10), 10)
connection.cursor().execute("DROP TABLE TP")
connection.commit()
check("the DELETE kept after its table was dropped", state_of(cursor, dropped, 20), "42S02")
connection.close()

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pyodbc-transactions: passed")
