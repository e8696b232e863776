"""pyodbc over unixODBC against the test data store seeded with Transactions.seed of the corpus
(VARAV_TEST_SEED), with auto-commit off: a DELETE, UPDATE or INSERT that pyodbc keeps prepared on
its cursor (the same text again, with parameters) and executes again after a rollback changes the
rows the transaction sees, and a commit keeps them; so does executemany, with fast_executemany on
and off, after several rollbacks in a row, after a commit, executed first in the transaction or
after a read, over a table created in a transaction and with the store's indexes in use
(Engine.9=Y). A change kept prepared over a table that is gone (its creation rolled back, or
dropped and committed) fails with 42S02 and changes nothing, as the statement prepared anew does,
and a SELECT kept over a table that is dropped (a scan, a key, a sort, an aggregate, a join) fails
with 42S02 rather than read the rows that are gone, whatever table has the name since, until a
rollback brings that very table back. Over TransactionsInText.seed beside it, in the modes that pass conditions down to the store
(Engine.Operations=all, clauses, first, fewersorts, notop) as in the others: a DELETE or UPDATE
whose condition is written into its text (which the store's filter takes) or bound is undone by a
rollback, with executemany too (fast_executemany off and on), and one that fails part-way changes
nothing, in auto-commit mode and inside a transaction.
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

# Changes whose condition is written into the text, which the store's filter takes when the engine
# passes conditions down to it (Engine.Operations=...), beside the same bound: a rollback undoes
# them, executed again on the same cursor they change the rows again, a commit keeps them, and a
# statement that fails part-way (22012 at K = 9) changes nothing, in auto-commit mode and inside a
# transaction. Over T of TransactionsInText.seed, (K, 10 * K) for K = 1 to 20.
text_seed = os.path.join(os.path.dirname(seed), "TransactionsInText.seed")
FILTERED = [
    ("DELETE FROM T WHERE K > 5", (), 15, (5, 150)),
    ("DELETE FROM T WHERE K > ?", (5,), 15, (5, 150)),
    ("UPDATE T SET V = V + 1 WHERE K > 5", (), 15, (20, 2115)),
    ("UPDATE T SET V = V + 1 WHERE K > ?", (5,), 15, (20, 2115)),
    ("UPDATE T SET V = V + ? WHERE K > 5 AND V < 180", (1,), 12, (20, 2112)),
]
FAILING = ["UPDATE T SET V = V + 0 * (10 / (K - 9)) + 1 WHERE K >= 5",
           "DELETE FROM T WHERE K >= 5 AND 10 / (K - 9) <> 0"]
SEED_ROWS = (20, 2100)


def sums_of(connection):
    return tuple(connection.cursor().execute("SELECT COUNT(*), SUM(V) FROM T").fetchone())


for mode in ("", ";Engine.Operations=all", ";Engine.Operations=clauses", ";Engine.Operations=first",
             ";Engine.Operations=fewersorts", ";Engine.Operations=notop", ";Engine.9=Y"):
    def text_connect(autocommit=False):
        return pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={text_seed}{mode}", autocommit=autocommit)

    for sql, params, count, after in FILTERED:
        what = f"{sql} {params}{mode}"
        connection = text_connect()
        cursor = connection.cursor()
        cursor.execute(sql, *params)
        check(f"{what}: rows changed", cursor.rowcount, count)
        check(f"{what}: rows before the rollback", sums_of(connection), after)
        connection.rollback()
        check(f"{what}: rows after the rollback", sums_of(connection), SEED_ROWS)
        # Executed again on the same cursor, then committed.
        cursor.execute(sql, *params)
        check(f"{what}: rows changed again", cursor.rowcount, count)
        connection.commit()
        check(f"{what}: rows after the commit", sums_of(connection), after)
        connection.close()
    # Two sets of values in one execution, the condition written in, with fast_executemany off
    # and on: the rollback undoes both.
    for fast in (False, True):
        what = f"executemany (fast {fast}){mode}"
        connection = text_connect()
        cursor = connection.cursor()
        cursor.fast_executemany = fast
        cursor.executemany("UPDATE T SET V = V + ? WHERE K > 5", [(1,), (2,)])
        check(f"{what}: rows before the rollback", sums_of(connection), (20, 2145))
        connection.rollback()
        check(f"{what}: rows after the rollback", sums_of(connection), SEED_ROWS)
        connection.close()
    for autocommit in (True, False):
        for sql in FAILING:
            what = f"{sql}{mode}{' in auto-commit mode' if autocommit else ''}"
            connection = text_connect(autocommit)
            cursor = connection.cursor()
            check(f"{what}: fails", state_of(cursor, sql), "22012")
            check(f"{what}: rows after it failed", sums_of(connection), SEED_ROWS)
            # The same text on the same cursor, executed again.
            check(f"{what}: fails again", state_of(cursor, sql), "22012")
            check(f"{what}: rows after it failed again", sums_of(connection), SEED_ROWS)
            if not autocommit:
                connection.commit()
                check(f"{what}: rows after the commit", sums_of(connection), SEED_ROWS)
            connection.close()

# SELECTs kept prepared over a table that is dropped read none of its rows: they fail with 42S02
# while no table has its name, as a SELECT prepared anew does, and so they do once it is dropped
# for good whatever table has the name since; a rollback that brings the very table back lets them
# read it again. Over TQ of Transactions.seed (K = 1 to 60), a scan, a key, a sort, an aggregate and
# a join, in auto-commit mode and in transactions.
KEPT_READS = [
    ("SELECT K FROM TQ WHERE K > ?", 57, [(58,), (59,), (60,)]),
    ("SELECT K FROM TQ WHERE K = ?", 7, [(7,)]),
    ("SELECT K FROM TQ WHERE K >= ? ORDER BY K DESC", 58, [(60,), (59,), (58,)]),
    ("SELECT COUNT(*), SUM(K) FROM TQ WHERE K > ?", 57, [(3, 177)]),
    ("SELECT A.K, TQ.K FROM A JOIN TQ ON TQ.K = A.K + ?", 56, [(1, 57)]),
]


def read_of(cursor, sql, *params):
    """The rows the SELECT gives, sorted where it has no ORDER BY, or the SQLSTATE it fails with."""
    try:
        rows = [tuple(row) for row in cursor.execute(sql, *params).fetchall()]
        return rows if "ORDER BY" in sql else sorted(rows)
    except pyodbc.Error as error:
        return error.args[0]


for mode in ("", ";Engine.Operations=all", ";Engine.9=Y"):
    connection = connect(mode)
    connection.autocommit = True
    kept = [(connection.cursor(), sql, value, rows) for sql, value, rows in KEPT_READS]

    def kept_read(what, expected_of):
        for cursor, sql, value, rows in kept:
            check(f"{sql} kept{mode}: {what}", read_of(cursor, sql, value), expected_of(rows))

    def fresh_read(what, expected):
        check(f"a SELECT of TQ prepared anew{mode}: {what}",
              read_of(connection.cursor(), "SELECT K FROM TQ WHERE K > ?", 57), expected)

    kept_read("before the table is dropped", lambda rows: rows)
    connection.autocommit = False
    connection.cursor().execute("DROP TABLE TQ")
    kept_read("the table dropped in a transaction", lambda rows: "42S02")
    fresh_read("the table dropped in a transaction", "42S02")
    connection.rollback()
    kept_read("the drop rolled back", lambda rows: rows)
    connection.autocommit = True
    connection.cursor().execute("DROP TABLE TQ")
    connection.cursor().execute("CREATE TABLE TQ (K INTEGER, V VARCHAR(40))")
    kept_read("dropped and made again", lambda rows: "42S02")
    fresh_read("dropped and made again", [])
    connection.autocommit = False
    connection.cursor().execute("DROP TABLE TQ")
    kept_read("the new table dropped in a transaction", lambda rows: "42S02")
    fresh_read("the new table dropped in a transaction", "42S02")
    connection.rollback()
    kept_read("the new table's drop rolled back", lambda rows: "42S02")
    fresh_read("the new table's drop rolled back", [])
    # A table made in a transaction that is rolled back.
    connection.cursor().execute("CREATE TABLE TG (K INTEGER)")
    connection.cursor().execute("INSERT INTO TG (K) VALUES (1)")
    made = connection.cursor()
    made_sql = "SELECT K FROM TG WHERE K > ?"
    check(f"a SELECT kept over a table made in a transaction{mode}", read_of(made, made_sql, 0), [(1,)])
    connection.rollback()
    check(f"the SELECT kept after the making was rolled back{mode}", read_of(made, made_sql, 0), "42S02")
    check(f"the SELECT prepared anew after the making was rolled back{mode}",
          read_of(connection.cursor(), "SELECT K FROM TG WHERE K > ?", 0), "42S02")
    connection.close()

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pyodbc-transactions: passed")
