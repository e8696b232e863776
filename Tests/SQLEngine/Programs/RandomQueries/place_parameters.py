"""Random statements whose parameters stand in the places that type them, each parameter bound by
its description, and the answers compared with the values sent.

Each check puts one value made of parameters alone, bare or passed on through CASE, COALESCE,
IFNULL and NULLIF nested in one another (NULL beside them now and then), in one place that gives a
value its type, and reads what the statement answers:

- a function's argument: UPPER, LOWER, {fn UCASE}, {fn LCASE}, LENGTH, SUBSTRING, {fn LEFT},
  {fn RIGHT}, LTRIM, RTRIM, REPLACE, {fn CONCAT}, {fn YEAR}, {fn MONTH}, {fn DAYOFMONTH},
  {fn HOUR}, {fn MINUTE}, ABS, and IFNULL beside a decimal literal;
- an operand of || or of arithmetic (+ beside a decimal literal, * beside an integer one);
- CAST to VARCHAR, DATE or TIME;
- a comparison with a column or a literal, BETWEEN, IN (the tested value or a value of the list),
  and LIKE (the pattern or the matched value);

in the select list of a query of table T's first row, in the WHERE of a query of T's keys, or as
the value an UPDATE stores into table U. Each parameter is bound as a client that binds by the
description binds it (DescribedParametersRunner): text as SQL_C_CHAR at the type, size and digits
SQLDescribeParam gives (pyodbc's fast_executemany), a NULL as pyodbc binds None (SQL_C_DEFAULT at
the described type, column size 1 and 0 digits) or, now and then, at the described size.

The expected answer follows from the values as sent: a parameter takes the type a parameter
standing in the place takes, so text stays the text sent ('007' is not 7), a number keeps its
digits, a date is a date; COALESCE and IFNULL give the first value that is not NULL, NULLIF NULL
when its values are equal in that type, CASE the branch taken. Where SQLite computes the place as
this engine does (text functions, ||, comparisons, IN, LIKE, the decimal arithmetic written here),
the expected answer is checked against SQLite's with the same values bound as text: a difference
there is a fault of this script and stops it. A statement that prepares must execute and answer
the expected rows; one refused is a finding.

The same seed gives the same checks. The output folder gets the seed file, the runner's input and
output, and findings.txt (statement, values, description, got against expected); the run fails
when there is one.

usage: place_parameters.py --seed N [--count M] --out FOLDER
                           --runner RUNNER DRIVER [--runner-option OPTION]...
"""
import argparse
import datetime
import os
import random
import re
import sqlite3
import sys
from decimal import Decimal, InvalidOperation

from column_parameters import run_checks

# Table T: the values the places meet. Table U: what an UPDATE stores into.
T_ROWS = [
    {"K": 1, "V": "007", "N": Decimal("12.50"), "DT": "2024-02-29", "TM": "01:02:03"},
    {"K": 2, "V": "7", "N": Decimal("-3.25"), "DT": "1999-12-31", "TM": "23:59:59"},
    {"K": 3, "V": "abc", "N": Decimal("7"), "DT": None, "TM": None},
    {"K": 4, "V": None, "N": None, "DT": None, "TM": None},
]

SEED = """# The tables of Programs/RandomQueries/place_parameters.py (written by it).
default schema STORE

table STORE.T
  column K INTEGER
  column V VARCHAR(12)
  column N DECIMAL(8,2)
  column DT DATE
  column TM TIME
  row 1, '007', 12.50, '2024-02-29', '01:02:03'
  row 2, '7', -3.25, '1999-12-31', '23:59:59'
  row 3, 'abc', 7.00, NULL, NULL
  row 4, NULL, NULL, NULL, NULL
end

table STORE.U
  column K INTEGER
  column V VARCHAR(40)
  column N DECIMAL(12,4)
  column DT DATE
  row 1, 'u', 0, '2000-01-01'
end
"""


class Kind:
    """The values a place takes: the texts sent, how two of them compare (NULLIF), and their
    value."""

    def __init__(self, name, texts, value):
        self.name = name
        self.texts = texts
        self.value = value  # text -> the value it stands for


TEXT = Kind("text", ["007", "7", "abc", "A7b", " 12", "1e3", "x", "", "0%", "_07", "%b%", "t1", "007"],
            lambda text: text)
NUMBER = Kind("number", ["2.25", "7", "-3.25", "12.5", "0.5", "1000", "12.50", "-0"], Decimal)
INTEGER = Kind("integer", ["7", "007", "-3", "12", "1000"], int)
DATE = Kind("date", ["2024-02-29", "1999-12-31", "2001-02-03"], datetime.date.fromisoformat)
TIME = Kind("time", ["01:02:03", "23:59:59", "12:00:00"], datetime.time.fromisoformat)


def nulls(function):
    """The function of a value, NULL for NULL."""
    return lambda value: None if value is None else function(value)


def right(text, count):
    return text[-count:] if len(text) > count else text


def like(value, pattern):
    """SQL LIKE, case sensitive, without an escape: None when either is NULL."""
    if value is None or pattern is None:
        return None
    expression = "".join(".*" if c == "%" else "." if c == "_" else re.escape(c) for c in pattern)
    return re.fullmatch(expression, value, re.DOTALL) is not None


# Places of a value in the select list: (SQL with {e}, kind, result of the value, result kind, the
# same in SQLite or None where it computes otherwise).
VALUE_PLACES = [
    ("UPPER({e})", TEXT, nulls(str.upper), "text", "upper({e})"),
    ("LOWER({e})", TEXT, nulls(str.lower), "text", "lower({e})"),
    ("{{fn UCASE({e})}}", TEXT, nulls(str.upper), "text", None),
    ("{{fn LCASE({e})}}", TEXT, nulls(str.lower), "text", None),
    ("LENGTH({e})", TEXT, nulls(lambda v: len(v.rstrip(" "))), "integer", None),
    ("SUBSTRING({e}, 2, 2)", TEXT, nulls(lambda v: v[1:3]), "text", "substr({e}, 2, 2)"),
    ("{{fn LEFT({e}, 2)}}", TEXT, nulls(lambda v: v[:2]), "text", None),
    ("{{fn RIGHT({e}, 2)}}", TEXT, nulls(lambda v: right(v, 2)), "text", None),
    ("LTRIM({e})", TEXT, nulls(lambda v: v.lstrip(" ")), "text", "ltrim({e})"),
    ("RTRIM({e}) || '|'", TEXT, nulls(lambda v: v.rstrip(" ") + "|"), "text", "rtrim({e}) || '|'"),
    ("REPLACE({e}, '0', 'o')", TEXT, nulls(lambda v: v.replace("0", "o")), "text", "replace({e}, '0', 'o')"),
    ("{{fn CONCAT({e}, 'x')}}", TEXT, nulls(lambda v: v + "x"), "text", None),
    ("{e} || 'x'", TEXT, nulls(lambda v: v + "x"), "text", "{e} || 'x'"),
    ("'x' || {e}", TEXT, nulls(lambda v: "x" + v), "text", "'x' || {e}"),
    ("CAST({e} AS VARCHAR(12))", TEXT, nulls(lambda v: v), "text", "CAST({e} AS VARCHAR(12))"),
    ("{e} + 1.5", NUMBER, nulls(lambda v: Decimal(v) + Decimal("1.5")), "number", "{e} + 1.5"),
    ("{e} * 2", INTEGER, nulls(lambda v: int(v) * 2), "number", "{e} * 2"),
    ("ABS({e})", NUMBER, nulls(lambda v: abs(Decimal(v))), "number", "abs({e})"),
    ("IFNULL({e}, -1.50)", NUMBER, lambda v: Decimal("-1.50") if v is None else Decimal(v), "number",
     "ifnull({e}, -1.50)"),
    ("{{fn YEAR({e})}}", DATE, nulls(lambda v: int(v[:4])), "integer", None),
    ("{{fn MONTH({e})}}", DATE, nulls(lambda v: int(v[5:7])), "integer", None),
    ("{{fn DAYOFMONTH({e})}}", DATE, nulls(lambda v: int(v[8:10])), "integer", None),
    ("CAST({e} AS DATE)", DATE, nulls(lambda v: v), "text", None),
    ("{{fn HOUR({e})}}", TIME, nulls(lambda v: int(v[:2])), "integer", None),
    ("{{fn MINUTE({e})}}", TIME, nulls(lambda v: int(v[3:5])), "integer", None),
    ("CAST({e} AS TIME)", TIME, nulls(lambda v: v), "text", None),
]


def in_list(value, items):
    """value IN (items...): True when one equals it, else None when one of them is NULL, else
    False."""
    if value is None:
        return None
    if any(item is not None and item == value for item in items):
        return True
    return None if any(item is None for item in items) else False


def compared(kind, a, b):
    """a compared with b in the kind's type: -1, 0, 1, or None when either is NULL."""
    if a is None or b is None:
        return None
    x, y = kind.value(a), kind.value(b)
    return (x > y) - (x < y)


def text_of(row, column):
    value = row.get(column)
    if value is None:
        return None
    if isinstance(value, Decimal):
        return str(value)
    return value


# Places of a value in a condition over T's rows: (SQL with {e}, kind, whether the row holds given
# the value (None for unknown), the same in SQLite or None).
CONDITION_PLACES = [
    ("{e} = V", TEXT, lambda v, row: None if row["V"] is None or v is None else v == row["V"], "{e} = V"),
    ("V < {e}", TEXT, lambda v, row: None if row["V"] is None or v is None else row["V"] < v, "V < {e}"),
    ("{e} = '007'", TEXT, lambda v, row: None if v is None else v == "007", "{e} = '007'"),
    ("{e} IN ('007', 'abc')", TEXT, lambda v, row: in_list(v, ["007", "abc"]), "{e} IN ('007', 'abc')"),
    ("V IN ({e}, 'x')", TEXT, lambda v, row: in_list(row["V"], [v, "x"]), "V IN ({e}, 'x')"),
    ("V LIKE {e}", TEXT, lambda v, row: like(row["V"], v), "V LIKE {e}"),
    ("{e} LIKE '0%'", TEXT, lambda v, row: like(v, "0%"), "{e} LIKE '0%'"),
    ("V BETWEEN {e} AND 'zzz'", TEXT,
     lambda v, row: None if row["V"] is None or v is None else v <= row["V"] <= "zzz", "V BETWEEN {e} AND 'zzz'"),
    ("N = {e}", NUMBER, lambda v, row: None if row["N"] is None or v is None else Decimal(v) == row["N"], "N = {e}"),
    ("N < {e} + 1.5", NUMBER,
     lambda v, row: None if row["N"] is None or v is None else row["N"] < Decimal(v) + Decimal("1.5"),
     "N < {e} + 1.5"),
    ("DT = {e}", DATE, lambda v, row: None if row["DT"] is None or v is None else v == row["DT"], None),
    ("DT IN ({e}, {{d '1999-12-31'}})", DATE, lambda v, row: in_list(row["DT"], [v, "1999-12-31"]), None),
    ("TM IN ({e}, {{t '23:59:59'}})", TIME, lambda v, row: in_list(row["TM"], [v, "23:59:59"]), None),
    ("TM < {e}", TIME, lambda v, row: None if row["TM"] is None or v is None else row["TM"] < v, None),
]

# Places of a value an UPDATE stores into U's first row: (the column and SQL with {e}, kind, the
# value stored, the result kind).
UPDATE_PLACES = [
    ("V = UPPER({e})", TEXT, nulls(str.upper), "text"),
    ("V = {{fn LCASE({e})}}", TEXT, nulls(str.lower), "text"),
    ("V = {e} || 'x'", TEXT, nulls(lambda v: v + "x"), "text"),
    ("V = {{fn LEFT({e}, 3)}}", TEXT, nulls(lambda v: v[:3]), "text"),
    ("V = CAST({e} AS VARCHAR(12))", TEXT, nulls(lambda v: v), "text"),
    ("N = IFNULL({e}, -1.50)", NUMBER, lambda v: Decimal("-1.50") if v is None else Decimal(v), "number"),
    ("N = {e} + 1.5", NUMBER, nulls(lambda v: Decimal(v) + Decimal("1.5")), "number"),
    ("DT = CAST({e} AS DATE)", DATE, nulls(lambda v: v), "text"),
]


# Expressions: ("param", index) | ("null",) | ("coalesce", [e...]) | ("ifnull", a, b) |
# ("nullif", a, b) | ("case", condition SQL, condition, a, b or None).
def render(expression, marker):
    kind = expression[0]
    if kind == "param":
        return marker(expression[1])
    if kind == "null":
        return "NULL"
    if kind == "coalesce":
        return "COALESCE(" + ", ".join(render(e, marker) for e in expression[1]) + ")"
    if kind in ("ifnull", "nullif"):
        return f"{kind.upper()}({render(expression[1], marker)}, {render(expression[2], marker)})"
    _, condition_sql, _, a, b = expression
    return (f"CASE WHEN {condition_sql} THEN {render(a, marker)}" + (f" ELSE {render(b, marker)}" if b else "")
            + " END")


def evaluate(expression, kind, values, row):
    name = expression[0]
    if name == "param":
        return values[expression[1]]
    if name == "null":
        return None
    if name == "coalesce":
        for argument in expression[1]:
            value = evaluate(argument, kind, values, row)
            if value is not None:
                return value
        return None
    if name == "ifnull":
        a = evaluate(expression[1], kind, values, row)
        return a if a is not None else evaluate(expression[2], kind, values, row)
    if name == "nullif":
        a = evaluate(expression[1], kind, values, row)
        b = evaluate(expression[2], kind, values, row)
        return None if compared(kind, a, b) == 0 else a
    _, _, condition, a, b = expression
    if condition(row):
        return evaluate(a, kind, values, row)
    return evaluate(b, kind, values, row) if b else None


class Generator:
    def __init__(self, seed):
        self.rnd = random.Random(seed)

    def chance(self, p):
        return self.rnd.random() < p

    def param(self, params):
        params.append(None)
        return ("param", len(params) - 1)

    def expression(self, params, with_row):
        """A value of parameters alone (and NULLs), one parameter at least; a bare one now and
        then, as the places type it."""
        if self.chance(0.15):
            return self.param(params)
        return self.node(self.rnd.choice([1, 1, 2, 2, 3]), params, with_row, True)

    def node(self, depth, params, with_row, need_param, first=False):
        if depth <= 0 or self.chance(0.2):
            # NULL is never the first argument of IFNULL or NULLIF, whose type it would be.
            if not need_param and not first and self.chance(0.3):
                return ("null",)
            return self.param(params)
        # A CASE or COALESCE of NULLs alone is of NULL's character type here (untyped-null): each
        # of them holds a parameter.
        need_param = True
        kind = self.rnd.choice(["coalesce", "ifnull", "nullif", "case", "case"])
        if kind == "coalesce":
            count = self.rnd.choice([2, 2, 3])
            carrier = self.rnd.randrange(count)
            return ("coalesce", [self.node(depth - 1, params, with_row, need_param and i == carrier)
                                 for i in range(count)])
        if kind in ("ifnull", "nullif"):
            carrier = self.rnd.randrange(2)
            a = self.node(depth - 1, params, with_row, need_param and carrier == 0, first=True)
            b = self.node(depth - 1, params, with_row, need_param and carrier == 1)
            return (kind, a, b)
        options = [("1 = 1", lambda row: True), ("1 = 0", lambda row: False)]
        if with_row:
            options += [("T.K = 1", lambda row: row["K"] == 1), ("T.K <> 1", lambda row: row["K"] != 1)]
        condition_sql, condition = self.rnd.choice(options)
        carrier = self.rnd.randrange(2)
        a = self.node(depth - 1, params, with_row, need_param and carrier == 0)
        b = None
        if self.chance(0.6) or (need_param and carrier == 1):
            b = self.node(depth - 1, params, with_row, need_param and carrier == 1)
        return ("case", condition_sql, condition, a, b)

    def value(self, kind):
        """A text of the kind, or NULL bound as pyodbc binds None ('none') or at its described
        size ('null')."""
        roll = self.rnd.random()
        if roll < 0.12:
            return "none"
        if roll < 0.16:
            return "null"
        return self.rnd.choice(kind.texts)


class Check:
    def __init__(self, number, generator):
        self.number = number
        self.params = []
        shape = generator.rnd.choice(["value", "value", "condition", "condition", "update"])
        self.shape = shape
        if shape == "value":
            sql, self.kind, self.function, self.result, self.sqlite = generator.rnd.choice(VALUE_PLACES)
            self.expression = generator.expression(self.params, True)
            self.sql = f"SELECT {sql.format(e=render(self.expression, lambda i: '?'))} FROM T WHERE T.K = 1"
        elif shape == "condition":
            sql, self.kind, self.function, self.sqlite = generator.rnd.choice(CONDITION_PLACES)
            self.result = "keys"
            self.expression = generator.expression(self.params, True)
            self.sql = f"SELECT T.K FROM T WHERE {sql.format(e=render(self.expression, lambda i: '?'))}"
        else:
            sql, self.kind, self.function, self.result = generator.rnd.choice(UPDATE_PLACES)
            self.sqlite = None
            self.expression = generator.expression(self.params, False)
            self.column = sql.split(" ")[0]
            self.sql = f"UPDATE U SET {sql.format(e=render(self.expression, lambda i: '?'))} WHERE K = 1"
        self.place = sql
        self.texts = [generator.value(self.kind) for _ in self.params]
        self.values = [None if t in ("none", "null") else t for t in self.texts]
        self.expected = self.expect()

    def expect(self):
        """The answer the values give: a value, the keys of the rows that hold, or the value stored."""
        if self.shape == "condition":
            keys = []
            for row in T_ROWS:
                value = evaluate(self.expression, self.kind, self.values, row)
                if self.function(value, row) is True:
                    keys.append(row["K"])
            return sorted(keys)
        row = T_ROWS[0] if self.shape == "value" else {"K": 1}
        return self.function(evaluate(self.expression, self.kind, self.values, row))

    def check_sqlite(self, db):
        """Raises when SQLite answers the place otherwise than the expected answer."""
        if self.sqlite is None or (self.kind is not TEXT and "NULLIF" in self.sql):
            # SQLite's NULLIF compares the values as the text bound, not as numbers.
            return
        bound = {f"p{i}": v for i, v in enumerate(self.values)}
        expression = render(self.expression, lambda i: f":p{i}")
        if self.shape == "value":
            got = db.execute(f"SELECT {self.sqlite.format(e=expression)} FROM T WHERE T.K = 1", bound).fetchone()[0]
            same = normalise(self.result, None if got is None else str(got)) == normalise_expected(
                self.result, self.expected)
        else:
            got = sorted(k for (k,) in db.execute(
                f"SELECT T.K FROM T WHERE {self.sqlite.format(e=expression)}", bound).fetchall())
            same = got == self.expected
        if not same:
            raise RuntimeError(f"check {self.number}: {self.sql} with {self.values}: expected {self.expected!r}, "
                               f"SQLite {got!r}")

    def input_lines(self):
        lines = [f"check {self.number}"]
        if self.shape == "update":
            lines.append("exec UPDATE U SET V = 'u', N = 0, DT = {d '2000-01-01'} WHERE K = 1")
        lines += ["bind described", f"run {self.sql}"]
        lines += [t if t in ("none", "null") else f"value {t}" for t in self.texts]
        if self.shape == "update":
            lines.append(f"read SELECT {self.column} FROM U WHERE K = 1")
        lines.append("end")
        return lines

    def judge(self, output):
        """A finding's text, or None."""
        errors = [line for line in output if line.startswith(("exec-error", "read-error", "fetch-error",
                                                              "bind-error"))]
        prepare = [line for line in output if line.startswith("prepare-error")]
        executed = [line for line in output if line.startswith(("execute-ok", "execute-error"))]
        described = [line[len("param "):] for line in output if line.startswith("param ")]
        rows = [line[4:].split("\t") for line in output if line.startswith("row ")]
        problem = None
        if errors:
            problem = "; ".join(errors)
        elif prepare:
            problem = f"refused while preparing: {prepare[0]}"
        elif not executed:
            problem = "no execution"
        elif executed[0].startswith("execute-error"):
            problem = f"failed: {executed[0]}"
        else:
            try:
                if self.shape == "condition":
                    got = sorted(int(row[0]) for row in rows)
                    expected = self.expected
                else:
                    if len(rows) != 1:
                        raise ValueError(f"{len(rows)} rows")
                    cell = None if rows[0][0] == "\\N" else rows[0][0]
                    got = normalise(self.result, cell)
                    expected = normalise_expected(self.result, self.expected)
                if got != expected:
                    problem = f"answered {got!r}, expected {expected!r}"
            except (ValueError, InvalidOperation) as error:
                problem = f"an answer that is not of its type ({error}): {rows}"
        if problem is None:
            return None
        values = ", ".join("NULL (" + t + ")" if t in ("none", "null") else repr(t) for t in self.texts)
        return (f"check {self.number}: {self.sql}\n  values ({values}), described {' / '.join(described) or '-'}\n"
                f"  {problem}")


def normalise(result, cell):
    """A cell read as text, as a value of the result kind."""
    if cell is None:
        return None
    if result == "number":
        return Decimal(cell).normalize()
    if result == "integer":
        return int(Decimal(cell))
    return cell


def normalise_expected(result, value):
    if value is None:
        return None
    if result == "number":
        return Decimal(value).normalize()
    return value


def sqlite_tables():
    db = sqlite3.connect(":memory:")
    db.execute("PRAGMA case_sensitive_like = ON")
    db.execute("CREATE TABLE T (K INTEGER, V TEXT, N NUMERIC, DT TEXT, TM TEXT)")
    db.executemany("INSERT INTO T VALUES (?, ?, ?, ?, ?)",
                   [(r["K"], r["V"], None if r["N"] is None else str(r["N"]), r["DT"], r["TM"]) for r in T_ROWS])
    return db


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runner", nargs=2, metavar=("RUNNER", "DRIVER"), required=True)
    parser.add_argument("--runner-option", action="append", default=[],
                        help="an option for the runner, before its other arguments")
    arguments = parser.parse_args(argv)
    os.makedirs(arguments.out, exist_ok=True)
    seed_path = os.path.join(arguments.out, "PlaceParameters.seed")
    with open(seed_path, "w") as output:
        output.write(SEED)
    generator = Generator(arguments.seed)
    checks = [Check(number, generator) for number in range(1, arguments.count + 1)]
    db = sqlite_tables()
    for check in checks:
        check.check_sqlite(db)
    findings = run_checks("place_parameters", arguments, seed_path, checks, f"{len(checks)} checks")
    if findings is None:
        return 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
