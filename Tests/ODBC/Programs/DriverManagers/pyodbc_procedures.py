"""pyodbc over unixODBC calling procedures of the test data store seeded with the procedures'
seed (VARAV_TEST_SEED, Tests/SQLEngine/Programs/Procedures/Procedures.seed) through the ODBC
{call ...} escape: one that returns a result set filtered by its argument, ones that return a
row count, with a parameter and with a literal first argument of another type than the
procedure's return value, and one whose kind of result changes, which must fail with HY000.
pyodbc binds every parameter for input only (it has no output parameters), so the return value
and output parameters are checked by the C program beside the engine's programs."""
import os
import sys

import pyodbc

seed = os.environ["VARAV_TEST_SEED"]
connection = pyodbc.connect(f"DSN=VaravTest;UID=tester;PWD=secret;SEED={seed}", autocommit=True)
cursor = connection.cursor()
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


try:
    cursor.execute("{call PROCS.LIST_FROM(?)}", 20)
    check("result set", [tuple(row) for row in cursor.fetchall()], [(20, "Research"), (30, "Support")])

    cursor.execute("{call PROCS.ADD_ONE(?)}", 5)
    check("row count", cursor.rowcount, 5)

    cursor.execute("{call PROCS.TAG_LENGTH('abcd', ?)}", 3)
    check("row count after a literal", cursor.rowcount, 4)

    cursor.execute("{call PROCS.LIST_FROM(30)}")
    check("result set of a literal", [tuple(row) for row in cursor.fetchall()], [(30, "Support")])
except pyodbc.Error as error:
    failures.append(f"call failed: {error}")

try:
    cursor.execute("{call PROCS.FLIP(1)}")
    failures.append("a procedure whose kind of result changed was not refused")
except pyodbc.Error as error:
    check("changed kind of result", error.args[0], "HY000")

connection.close()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pyodbc-procedures: passed")
