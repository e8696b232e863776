"""DECIMAL columns whose server gives no usable digits, read through pyodbc: a fault proxy
(server/fault-proxy.sh, mode digits:P:S) in front of the server rewrites each signature's
DECIMAL columns to precision 0 and scale 0, to a negative scale, or to a scale past the precision.
Each column is described DECIMAL(32767,16383) and every value reads whole in both of pyodbc's
decimal modes: described (38,0), "binary" read 12.5 as 12 through SQL_ARD_TYPE, and 1E-5000 as 0."""
import decimal
import os
import subprocess
import tempfile

PROXY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "fault-proxy.sh")
TEXTS = ["12.5", "2.675", "0.5", "-0.25", "3.14159265358979323846", "1E-2047", "1E-5000"]
QUERY = ("SELECT CAST(12.5 AS DECIMAL(3,1)), CAST(2.675 AS DECIMAL(4,3)), CAST(0.5 AS DECIMAL(2,1)), "
         "CAST(-0.25 AS DECIMAL(3,2)), CAST(3.14159265358979323846 AS DECIMAL(21,20)), "
         "CAST('0.' || REPEAT('0', 2046) || '1' AS DECIMAL(2048,2047)), "
         "CAST('0.' || REPEAT('0', 4999) || '1' AS DECIMAL(5001,5000)) FROM NUMBERS WHERE ID = 1")


def check_undeclared_decimals(pyodbc, driver, port, what):
    """The failures, as text, of the reads through a proxy in front of the server on port."""
    failures = []
    expected = [(decimal.Decimal(text), decimal.Decimal(text).as_tuple()) for text in TEXTS]
    with tempfile.TemporaryDirectory(prefix="varav-pyodbc-digits") as state:
        started = subprocess.run([PROXY, "start", "--state-dir", state, "--upstream", f"http://127.0.0.1:{port}/",
                                  "--lifetime", "300"], check=True, capture_output=True, text=True)
        proxy_port = started.stdout.strip().splitlines()[-1].rstrip("/").rsplit(":", 1)[1]
        try:
            connection = pyodbc.connect(f"DRIVER={driver};Host=127.0.0.1;Port={proxy_port}", autocommit=True)
            cursor = connection.cursor()
            for digits in ("0:0", "5:-1", "3:6"):
                with open(os.path.join(state, "mode"), "w", encoding="utf-8") as mode_file:
                    mode_file.write("digits:" + digits)
                for mode in ("text", "binary"):
                    connection.decimal_mode = mode
                    row = cursor.execute(QUERY).fetchone()
                    case = f"{what}: signature digits {digits}, {mode}"
                    described = [(column[1], column[4], column[5]) for column in cursor.description]
                    if described != [(decimal.Decimal, 32767, 16383)] * len(TEXTS):
                        failures.append(f"{case}: described {described}")
                    got = [(value, value.as_tuple()) for value in row]
                    if got != expected:
                        failures.append(f"{case}: read {repr([str(value)[:24] for value in row])}")
            connection.close()
        finally:
            subprocess.run([PROXY, "stop", "--state-dir", state], check=False, capture_output=True)
    return failures
