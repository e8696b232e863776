"""pyodbc over unixODBC against the test data store: connects by DSN and by connection string,
reads a few getinfo values, and sees a wrong password refused with SQLSTATE 28000."""
import sys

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

for failure in failures:
    print("pyodbc: FAILED:", failure, file=sys.stderr)
print("pyodbc:", "FAILED" if failures else "passed")
sys.exit(1 if failures else 0)
