"""Random statements whose parameters land in columns, each parameter bound by its description,
and the stored rows compared with the values sent.

Each check empties table T (or fills it from S), runs one INSERT ... VALUES, INSERT ... SELECT
(with and without a column list, now and then DISTINCT or GROUP BY) or UPDATE ... SET whose values
for one or two columns of T are parameters, bare or through CASE, COALESCE, IFNULL and NULLIF
beside literals and columns of the column's type and each other (IFNULL(?, ?), NULLIF(?, ?),
NULLIF(COALESCE(?, ?), ?), CASE WHEN 1 = 1 THEN IFNULL(?, 'x') END, COALESCE(?, V), ...), then reads
T back. The target columns are of every family: INTEGER, SMALLINT, BIGINT, DECIMAL(8,2), DOUBLE,
VARCHAR(12), VARBINARY(6), DATE, TIME and TIMESTAMP.

DescribedParametersRunner runs the checks: it binds each parameter as pyodbc's fast_executemany
does, SQLDescribeParam and then the value as SQL_C_CHAR text at the described type, column size and
digits; one check in four into a VARCHAR column binds the values as a plain client does instead,
SQL_VARCHAR of the value's length (0 for '' and NULL). The values are texts such as '007', ' 12',
'1e3', 'abc', '', 't1', numbers, NULL, dates and times in their ODBC literal forms, and texts the
column cannot take.

The expected row follows from the values: a parameter takes the type of the column its value lands
in, wherever it stands (NULLIF's second argument the first's, IFNULL's, COALESCE's and CASE's
arguments the type of the value they give); each value sent is converted to that type as the
column would take it; COALESCE and IFNULL give the first value that is not NULL, NULLIF NULL when
its two values are equal in that type, CASE the branch taken (the values into the VARCHAR column
are checked against SQLite's too). A value the type cannot take that would be stored must fail the
statement with an error, never be stored as another value (one only compared may be refused or
not); a statement that prepares must execute; a value the conversion rules leave open (' 12' into
a number, '1e3' into an integer) may be stored as its number or refused. The engine compares no
binary values, so NULLIF never takes VARBINARY ones, and reads no binary literal; --avoid
literal-param leaves out numeric literals beside parameters, which the engine once typed after the
literal instead of the column (as the oracles' --avoid does).

The same seed gives the same checks. The output folder gets the seed file, the runner's input and
output, and findings.txt, one finding a line group (statement, values, description, stored against
expected); the run fails when there is one. --forms bare keeps the forms that worked before these
checks existed (a bare parameter into each column, COALESCE(?, ?) into the VARCHAR column), which
must find nothing; --expect-findings turns the verdict round, to show that a seed finds faults.

usage: column_parameters.py --seed N [--count M] [--forms all|bare] [--avoid FEATURE,...] [--expect-findings]
                            --out FOLDER
                            [--runner RUNNER DRIVER [--runner-option OPTION]...]
"""
import argparse
import datetime
import os
import random
import re
import sqlite3
import subprocess
import sys
from decimal import Decimal, InvalidOperation

ERROR = "error"      # the column's type cannot take the text: the statement must fail
EITHER = "either"    # the conversion rules leave it open: stored as the value, or refused


class Family:
    """A target column's type: its column, how a text converts to it, its literals and values."""

    def __init__(self, column, sql_type, convert, normalise, literals, texts):
        self.column = column
        self.sql_type = sql_type
        self.convert = convert        # text -> (value, ) | (EITHER, value) | (ERROR, )
        self.normalise = normalise    # text read back -> value
        self.literals = literals      # [(SQL, value)]
        self.texts = texts            # texts sent


def integer_converter(low, high):
    def convert(text):
        if re.fullmatch(r"[+-]?\d+", text):
            value = int(text)
            return (value,) if low <= value <= high else (ERROR,)
        stripped = text.strip()
        try:
            number = Decimal(stripped)
        except InvalidOperation:
            return (ERROR,)
        if stripped and number == number.to_integral_value() and low <= number <= high:
            return (EITHER, int(number))
        return (ERROR,)
    return convert


def decimal_convert(text):
    try:
        number = Decimal(text.strip())
    except InvalidOperation:
        return (ERROR,)
    if not text.strip() or not number.is_finite():
        return (ERROR,)
    if abs(number) >= Decimal("1000000"):
        return (ERROR,)
    if number != number.quantize(Decimal("0.01")):
        return (EITHER, number.quantize(Decimal("0.01")))
    if re.fullmatch(r"[+-]?(\d+(\.\d*)?|\.\d+)", text):
        return (number.normalize(),)
    return (EITHER, number.normalize())


def double_convert(text):
    try:
        number = float(text)
    except ValueError:
        return (ERROR,)
    if re.fullmatch(r"[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?", text):
        return (number,)
    return (EITHER, number)


def varchar_convert(text):
    return (text,) if len(text) <= 12 else (ERROR,)


def varbinary_convert(text):
    if re.fullmatch(r"([0-9A-F]{2})*", text):
        return (text,) if len(text) <= 12 else (ERROR,)
    if re.fullmatch(r"([0-9a-fA-F]{2})*", text) and len(text) <= 12:
        return (EITHER, text.upper())
    return (ERROR,)


def date_convert(text):
    match = re.fullmatch(r"\{d '(.*)'\}", text)
    core = match.group(1) if match else text
    try:
        value = datetime.date.fromisoformat(core) if re.fullmatch(r"\d{4}-\d{2}-\d{2}", core) else None
    except ValueError:
        return (ERROR,)
    if value is None:
        stamp = re.fullmatch(r"(\d{4}-\d{2}-\d{2}) 00:00:00", core)
        if stamp:
            return (EITHER, stamp.group(1))
        return (ERROR,)
    return (EITHER, core) if match else (core,)


def time_convert(text):
    match = re.fullmatch(r"\{t '(.*)'\}", text)
    core = match.group(1) if match else text
    if not re.fullmatch(r"\d{2}:\d{2}:\d{2}", core):
        return (ERROR,)
    try:
        datetime.time.fromisoformat(core)
    except ValueError:
        return (ERROR,)
    return (EITHER, core) if match else (core,)


def timestamp_convert(text):
    match = re.fullmatch(r"\{ts '(.*)'\}", text)
    core = match.group(1) if match else text
    if re.fullmatch(r"\d{4}-\d{2}-\d{2}", core):
        try:
            datetime.date.fromisoformat(core)
        except ValueError:
            return (ERROR,)
        return (EITHER, core + " 00:00:00")
    if not re.fullmatch(r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}", core):
        return (ERROR,)
    try:
        datetime.datetime.fromisoformat(core)
    except ValueError:
        return (ERROR,)
    return (EITHER, core) if match else (core,)


def normalise_timestamp(text):
    return re.sub(r"\.0*$", "", text)


def normalise_decimal(text):
    return Decimal(text).normalize()


COMMON_TEXTS = ["007", " 12", "1e3", "abc", "", "t1", "7", "12", "x"]
FAMILIES = [
    Family("I", "INTEGER", integer_converter(-2 ** 31, 2 ** 31 - 1), int, [("7", 7), ("0", 0)],
           COMMON_TEXTS + ["-3", "0", "2147483647", "2147483648", "+5"]),
    Family("SI", "SMALLINT", integer_converter(-2 ** 15, 2 ** 15 - 1), int, [("7", 7)],
           COMMON_TEXTS + ["-3", "32767", "70000"]),
    Family("BI", "BIGINT", integer_converter(-2 ** 63, 2 ** 63 - 1), int, [("12", 12)],
           COMMON_TEXTS + ["9007199254740993", "-9223372036854775808", "9223372036854775808"]),
    Family("N", "DECIMAL(8,2)", decimal_convert, normalise_decimal, [("12.50", Decimal("12.5"))],
           COMMON_TEXTS + ["12.5", "12.50", "-3.25", "123456.78", "1234567.8", "0.07"]),
    Family("F", "DOUBLE", double_convert, float, [("2.5E0", 2.5)],
           COMMON_TEXTS + ["2.5", "-0.5", "1000", "1.0E3"]),
    Family("V", "VARCHAR(12)", varchar_convert, str, [("'x'", "x"), ("'zz'", "zz"), ("'abc'", "abc")],
           COMMON_TEXTS + ["1000", "abd", "zz", "2001-02-03", "abcdefghijkl", "abcdefghijklm", "0x1"]),
    Family("B", "VARBINARY(6)", varbinary_convert, str, [],  # the engine reads no binary literal
           ["01", "DEADBEEF", "deadbeef", "", "0102030405060708", "xyz", "abc", "007", "t1", "010203040506"]),
    Family("D", "DATE", date_convert, str, [("{d '2001-02-03'}", "2001-02-03")],
           ["2001-02-03", "1999-12-31", "2001-02-30", "2001-02-03 00:00:00", "{d '2001-02-03'}", "abc", "",
            "007", "t1", "2024-02-29"]),
    Family("TM", "TIME", time_convert, str, [("{t '04:05:06'}", "04:05:06")],
           ["04:05:06", "23:59:59", "25:00:00", "{t '04:05:06'}", "abc", "", "007", "00:00:00"]),
    Family("TS", "TIMESTAMP", timestamp_convert, normalise_timestamp,
           [("{ts '2001-02-03 04:05:06'}", "2001-02-03 04:05:06")],
           ["2001-02-03 04:05:06", "1999-12-31 23:59:59", "2001-02-03", "2001-02-30 00:00:00",
            "{ts '2001-02-03 04:05:06'}", "abc", "", "007"]),
]
BY_COLUMN = {family.column: family for family in FAMILIES}
NUMERIC = ("K", "I", "SI", "BI", "N", "F")
KEY_TYPE = "INTEGER"
# The key column K, now and then the target of an expression too (the first column of a table).
KEY = Family("K", KEY_TYPE, FAMILIES[0].convert, int, FAMILIES[0].literals, FAMILIES[0].texts)
# Values equal in a column's type, or near one another, in other spellings.
_INTEGERS = [["7", "007"], ["12", " 12"], ["1000", "1e3"], ["-3", "-3"]]
EQUAL_SPELLINGS = {
    "K": _INTEGERS, "I": _INTEGERS, "SI": _INTEGERS, "BI": _INTEGERS + [["9007199254740993", "9007199254740992"]],
    "N": [["12.5", "12.50"], ["7", "007"], ["1000", "1e3"], ["0.07", "0.07"]],
    "F": [["1000", "1e3", "1.0E3"], ["2.5", "2.5"], ["7", "007"]],
    "V": [["007", "7"], ["1e3", "1000"], [" 12", "12"], ["007", "7", "7.0"], ["abc", "abd"], ["t1", "t1"], ["", "x"]],
    "B": [["DEADBEEF", "deadbeef"], ["01", "01"], ["", "01"]],
    "D": [["2001-02-03", "{d '2001-02-03'}"], ["1999-12-31", "2001-02-03"]],
    "TM": [["04:05:06", "{t '04:05:06'}"], ["00:00:00", "23:59:59"]],
    "TS": [["2001-02-03 04:05:06", "{ts '2001-02-03 04:05:06'}"], ["2001-02-03", "2001-02-03 00:00:00"]],
}

# The source table S: rows of valid values of each column, the third all NULL beside its key.
S_ROWS = [
    {"K": 1, "I": 7, "SI": 12, "BI": 9007199254740993, "N": Decimal("12.5"), "F": 2.5, "V": "t1", "B": "01",
     "D": "2001-02-03", "TM": "04:05:06", "TS": "2001-02-03 04:05:06"},
    {"K": 2, "I": 12, "SI": 7, "BI": 12, "N": Decimal("-3.25"), "F": 1000.0, "V": "007", "B": "DEADBEEF",
     "D": "1999-12-31", "TM": "23:59:59", "TS": "1999-12-31 23:59:59"},
    {"K": 3},
]
COLUMNS = ["K"] + [family.column for family in FAMILIES]


def seed_literal(column, value):
    if value is None:
        return "NULL"
    if column in ("K", "I", "SI", "BI", "N", "F"):
        return str(value)
    if column == "B":
        return f"X'{value}'"
    return "'" + value + "'"


def write_seed(path):
    lines = ["# The tables of Programs/RandomQueries/column_parameters.py (written by it).",
             "default schema STORE", "", "table STORE.ONE", "  column K INTEGER", "  row 1", "end", ""]
    for name in ("S", "T"):
        lines.append(f"table STORE.{name}")
        lines.append(f"  column K {KEY_TYPE}")
        lines += [f"  column {family.column} {family.sql_type}" for family in FAMILIES]
        if name == "S":
            for row in S_ROWS:
                lines.append("  row " + ", ".join(seed_literal(c, row.get(c)) for c in COLUMNS))
        lines += ["end", ""]
    with open(path, "w") as output:
        output.write("\n".join(lines))


# Expressions: ("param", index) | ("lit", sql, value) | ("col", name) | ("coalesce", [e...]) |
# ("ifnull", a, b) | ("nullif", a, b) | ("case", condition_sql, condition, a, b or None).
class Generator:
    def __init__(self, seed, forms, avoid=()):
        self.rnd = random.Random(seed)
        self.forms = forms
        self.avoid = set(avoid)
        self.theme = {}

    def chance(self, p):
        return self.rnd.random() < p

    def expression(self, family, columns, params):
        """An expression of the family's type holding at least one parameter."""
        if self.forms == "bare":
            if family.column == "V" and self.chance(0.4):
                return ("coalesce", [self.param(family, params), self.param(family, params)])
            return self.param(family, params)
        if self.chance(0.35):
            return self.short_form(family, columns, params)
        return self.node(family, self.rnd.choice([0, 1, 1, 1, 2, 2, 3]), columns, params, need_param=True)

    def short_form(self, family, columns, params):
        """One of the short forms clients write, its other values a literal or column of the type."""
        def p():
            return self.param(family, params)

        def other():
            if columns and (self.chance(0.5) or not family.literals):
                return ("col", family.column)
            if family.literals and not ("literal-param" in self.avoid and family.column in NUMERIC):
                sql, value = self.rnd.choice(family.literals)
                return ("lit", sql, value)
            return p()

        def when(a, b=None):
            return ("case", "1 = 1", lambda row: True, a, b)

        # No NULLIF over binary values (above).
        form = self.rnd.choice([0, 3, 4, 5, 8, 9] if family.column == "B" else range(11))
        if form == 0:
            return ("ifnull", p(), p())
        if form == 1:
            return ("nullif", p(), p())
        if form == 2:
            return ("nullif", ("coalesce", [p(), p()]), p())
        if form == 3:
            return when(("ifnull", p(), other()))
        if form == 4:
            return ("coalesce", [p(), other()])
        if form == 5:
            return ("ifnull", when(p()), other())
        if form == 6:
            return ("nullif", when(p()), other())
        if form == 7:
            return ("ifnull", p(), ("nullif", p(), p()))
        if form == 8:
            return when(p())
        if form == 9:
            return ("ifnull", p(), ("coalesce", [p(), p()]))
        return ("nullif", p(), other())

    def param(self, family, params):
        params.append(family)
        return ("param", len(params) - 1)

    def leaf(self, family, columns, params):
        roll = self.rnd.random()
        if roll < 0.6:
            return self.param(family, params)
        literals = family.literals
        if "literal-param" in self.avoid and family.column in NUMERIC:
            literals = []
        if not literals and not columns:
            return self.param(family, params)
        if (roll < 0.8 or not columns) and literals:
            sql, value = self.rnd.choice(literals)
            return ("lit", sql, value)
        return ("col", family.column)

    def node(self, family, depth, columns, params, need_param):
        if depth <= 0 or self.chance(0.25):
            return self.param(family, params) if need_param else self.leaf(family, columns, params)
        # The engine compares no binary values (refused while preparing): no NULLIF over them.
        kinds = ["coalesce", "ifnull", "case"] + (["nullif", "nullif"] if family.column != "B" else [])
        kind = self.rnd.choice(kinds)
        if kind == "coalesce":
            count = self.rnd.choice([2, 2, 3])
            carrier = self.rnd.randrange(count)
            args = [self.node(family, depth - 1, columns, params, need_param and i == carrier) for i in range(count)]
            return ("coalesce", args)
        if kind in ("ifnull", "nullif"):
            carrier = self.rnd.randrange(2)
            a = self.node(family, depth - 1, columns, params, need_param and carrier == 0)
            b = self.node(family, depth - 1, columns, params, need_param and carrier == 1)
            return (kind, a, b)
        # CASE: a constant condition, or one over the row's key where there is a row.
        options = [("1 = 1", lambda row: True), ("1 = 0", lambda row: False)]
        if columns:
            key = columns + ".K"
            options += [(f"{key} = 1", lambda row: row.get("K") == 1), (f"{key} <> 1", lambda row: row.get("K") != 1)]
        condition_sql, condition = self.rnd.choice(options)
        carrier = self.rnd.randrange(2)
        a = self.node(family, depth - 1, columns, params, need_param and carrier == 0)
        b = None
        if self.chance(0.6) or (need_param and carrier == 1):
            b = self.node(family, depth - 1, columns, params, need_param and carrier == 1)
        return ("case", condition_sql, condition, a, b)

    def text(self, family, valid):
        """A text the family's type takes (or leaves open), or one it cannot take; None for NULL."""
        if valid and self.chance(0.15):
            return None
        texts = [t for t in family.texts if (family.convert(t)[0] == ERROR) != valid]
        if valid and self.chance(0.7):
            # One of the check's values equal in the type but spelled otherwise ('007' and '7'),
            # for NULLIF to meet: the same class for every parameter of the family.
            texts = self.theme.setdefault(family.column, self.rnd.choice(EQUAL_SPELLINGS[family.column]))
        return self.rnd.choice(texts)

    def check(self):
        """(statement, setup statements, the family of each parameter (None for a key), target families,
        their expressions, the rows the values come from, the keys (a list, the key's expression, or an
        UPDATE's condition), and the kind: insert, distinct, distinct-all or update)."""
        # In the table's order, the order their parameters come in the statement; the text column
        # three times as often as another, where values changed on the way show most.
        targets = set()
        for _ in range(self.rnd.choice([1, 1, 1, 1, 2])):
            targets.add(self.rnd.choice(FAMILIES + [BY_COLUMN["V"]] * 2))
        targets = sorted(targets, key=FAMILIES.index)
        if self.forms == "bare":
            targets = [self.rnd.choice(FAMILIES)]
        shape = self.rnd.choice(["values", "values-all", "select", "select-all", "update"])
        params = []
        if shape in ("values", "values-all"):
            key_param = self.chance(0.4)
            key_expression = None
            if key_param:
                params.append(None)
            elif self.forms == "all" and self.chance(0.3):
                key_expression = self.expression(KEY, None, params)
            expressions = [self.expression(f, None, params) for f in targets]
            key_sql = "?" if key_param else render(key_expression) if key_expression else "1"
            if shape == "values":
                sql = (f"INSERT INTO T (K, {', '.join(f.column for f in targets)}) VALUES ({key_sql}, "
                       + ", ".join(render(e) for e in expressions) + ")")
            else:
                items = [key_sql] + [render(expressions[targets.index(BY_COLUMN[c])])
                                     if BY_COLUMN[c] in targets else "NULL" for c in COLUMNS[1:]]
                sql = f"INSERT INTO T VALUES ({', '.join(items)})"
            sources = [{"K": 1}]
            setup = ["DELETE FROM T"]
            keys = key_expression or [1]
        elif shape in ("select", "select-all"):
            limit = self.rnd.randint(1, 3)
            key_form = self.rnd.choice(["S.K", "S.K", "?", "1"])
            key_expression = None
            if key_form == "?":
                params.append(None)
            elif self.forms == "all" and self.chance(0.3):
                key_expression = self.expression(KEY, "S", params)
                key_form = render(key_expression)
            expressions = [self.expression(f, "S", params) for f in targets]
            distinct = "DISTINCT " if self.chance(0.25) else ""
            grouped = not distinct and self.chance(0.2)
            if shape == "select":
                items = [key_form] + [render(e) for e in expressions]
                head = f"INSERT INTO T (K, {', '.join(f.column for f in targets)})"
            else:
                items = [key_form] + [render(expressions[targets.index(BY_COLUMN[c])])
                                      if BY_COLUMN[c] in targets else "S." + c for c in COLUMNS[1:]]
                head = "INSERT INTO T"
            group = (" GROUP BY " + ", ".join("S." + c for c in COLUMNS)) if grouped else ""
            sql = f"{head} SELECT {distinct}{', '.join(items)} FROM S WHERE S.K <= {limit}{group}"
            sources = [row for row in S_ROWS if row["K"] <= limit]
            setup = ["DELETE FROM T"]
            keys = [row["K"] if key_form == "S.K" else 1 for row in sources]
            if key_expression:
                keys = key_expression
            if distinct:
                return sql, setup, params, targets, expressions, sources, keys, (
                    "distinct-all" if shape == "select-all" else "distinct")
        else:
            expressions = [self.expression(f, "T", params) for f in targets]
            condition = self.rnd.choice(["K = ?", "K <= ?", "K >= ?"])
            params.append(None)
            sql = ("UPDATE T SET " + ", ".join(f"{f.column} = {render(e)}" for f, e in zip(targets, expressions))
                   + f" WHERE {condition}")
            setup = ["DELETE FROM T", "INSERT INTO T SELECT * FROM S"]
            return sql, setup, params, targets, expressions, S_ROWS, condition, "update"
        return sql, setup, params, targets, expressions, sources, keys, "insert"


def render(expression, marker=lambda index: "?"):
    """The expression's SQL, each parameter written by the marker of its place."""
    kind = expression[0]
    if kind == "param":
        return marker(expression[1])
    if kind in ("lit", "col"):
        return expression[1]
    if kind == "coalesce":
        return "COALESCE(" + ", ".join(render(e, marker) for e in expression[1]) + ")"
    if kind in ("ifnull", "nullif"):
        return f"{kind.upper()}({render(expression[1], marker)}, {render(expression[2], marker)})"
    _, condition_sql, _, a, b = expression
    return (f"CASE WHEN {condition_sql} THEN {render(a, marker)}" + (f" ELSE {render(b, marker)}" if b else "")
            + " END")


class TextReference:
    """SQLite's answers for the expressions into the VARCHAR column, which it computes as the
    engine must (text compared as text): a check of the evaluator below."""

    def __init__(self):
        self.db = sqlite3.connect(":memory:")
        self.db.execute("CREATE TABLE S (K INTEGER, V TEXT)")
        self.db.executemany("INSERT INTO S VALUES (?, ?)", [(row["K"], row.get("V")) for row in S_ROWS])

    def value(self, expression, alias, key, values):
        sql = f"SELECT {render(expression, lambda index: f':p{index}')} FROM S AS {alias} WHERE {alias}.K = {key}"
        return self.db.execute(sql, {f"p{i}": v for i, v in enumerate(values)}).fetchone()[0]


TEXT_REFERENCE = None


def evaluate(expression, values, row):
    kind = expression[0]
    if kind == "param":
        return values[expression[1]]
    if kind == "lit":
        return expression[2]
    if kind == "col":
        return row.get(expression[1])
    if kind == "coalesce":
        for argument in expression[1]:
            value = evaluate(argument, values, row)
            if value is not None:
                return value
        return None
    if kind == "ifnull":
        a = evaluate(expression[1], values, row)
        return a if a is not None else evaluate(expression[2], values, row)
    if kind == "nullif":
        a = evaluate(expression[1], values, row)
        b = evaluate(expression[2], values, row)
        return None if (a is not None and b is not None and a == b) else a
    _, _, condition, a, b = expression
    if condition(row):
        return evaluate(a, values, row)
    return evaluate(b, values, row) if b else None


class Untakeable:
    """A value sent that its type cannot take: equal to nothing; stored, the statement must fail."""

    def __repr__(self):
        return "<untakeable>"


def shown(value):
    if isinstance(value, Decimal):
        return str(value.normalize())
    return "NULL" if value is None else repr(value)


class Check:
    def __init__(self, number, generator):
        self.number = number
        (self.sql, self.setup, self.params, self.targets, self.expressions, self.sources, self.keys,
         self.kind) = generator.check()
        generator.theme = {}
        # One check in five sends one value its type cannot take.
        typed = [i for i, family in enumerate(self.params) if family is not None]
        invalid = generator.rnd.choice(typed) if typed and generator.chance(0.2) else None
        self.texts = []
        for i, family in enumerate(self.params):
            if family is None:
                self.texts.append(str(generator.rnd.choice([1, 2, 3])))
            else:
                self.texts.append(generator.text(family, i != invalid))
        # One check in four into VARCHAR alone binds as a plain client does, values that fit.
        self.binding = "described"
        if (generator.forms == "all" and all(f is None or f.column == "V" for f in self.params)
                and generator.chance(0.25)
                and all(t is None or len(t) <= 12 for t in self.texts)):
            self.binding = "text"
        self.expected = self.expect()

    def expect(self):
        """(may fail, must fail, rows): the rows as sorted tuples of (K, target values...)."""
        values = []
        may_fail = False
        for family, text in zip(self.params, self.texts):
            if text is None:
                values.append(None)
                continue
            converted = integer_converter(-2 ** 31, 2 ** 31 - 1)(text) if family is None else family.convert(text)
            if converted[0] == ERROR:
                # Refused at once, or compared with other values and never stored: either is
                # right; stored, it must fail the statement.
                may_fail = True
                values.append(Untakeable())
            elif converted[0] == EITHER:
                may_fail = True
                values.append(converted[1])
            else:
                values.append(converted[0])
        if self.kind == "update":
            bound = values[-1]
            test = {"K = ?": lambda k: k == bound, "K <= ?": lambda k: k <= bound,
                    "K >= ?": lambda k: k >= bound}[self.keys]
            rows = []
            for row in self.sources:
                if bound is not None and test(row["K"]):
                    rows.append((row["K"],) + tuple(evaluate(e, values, row) for e in self.expressions))
                else:
                    rows.append((row["K"],) + tuple(row.get(f.column) for f in self.targets))
        else:
            rows = []
            others = []
            keys = self.keys if isinstance(self.keys, list) else [None] * len(self.sources)
            for row, key in zip(self.sources, keys):
                others.append(tuple(row.get(c) for c in COLUMNS[1:] if BY_COLUMN[c] not in self.targets))
                if self.params and self.params[0] is None:
                    key = values[0]
                elif not isinstance(self.keys, list):
                    key = evaluate(self.keys, values, row)
                rows.append((key,) + tuple(evaluate(e, values, row) for e in self.expressions))
            if self.kind.startswith("distinct"):
                # DISTINCT over the select list: without a column list the other columns too.
                unique = []
                for row, other in zip(rows, others):
                    if (row, other if self.kind == "distinct-all" else None) not in unique:
                        unique.append((row, other if self.kind == "distinct-all" else None))
                rows = [row for row, _ in unique]
        if any(isinstance(v, Untakeable) for row in rows for v in row):
            return True, True, None
        self.compare_with_sqlite(values)
        return may_fail, False, sorted(rows, key=lambda r: [shown(v) for v in r])

    def compare_with_sqlite(self, values):
        """Raises when SQLite computes an expression into the VARCHAR column otherwise."""
        global TEXT_REFERENCE
        if any(isinstance(v, Untakeable) for v in values):
            return
        if TEXT_REFERENCE is None:
            TEXT_REFERENCE = TextReference()
        alias = "T" if self.kind == "update" else "S"
        sources = self.sources if self.kind != "insert" or self.sources[0] != {"K": 1} else [S_ROWS[0]]
        for family, expression in zip(self.targets, self.expressions):
            if family.column != "V":
                continue
            for row in sources:
                ours = evaluate(expression, values, row)
                theirs = TEXT_REFERENCE.value(expression, alias, row["K"], values)
                if ours != theirs:
                    raise RuntimeError(f"check {self.number}: {render(expression)} with {values} on row {row['K']}: "
                                       f"{ours!r}, SQLite {theirs!r}")

    def input_lines(self):
        lines = [f"check {self.number}"] + [f"exec {s}" for s in self.setup]
        lines += [f"bind {self.binding}", f"run {self.sql}"]
        lines += ["null" if t is None else f"value {t}" for t in self.texts]
        lines.append(f"read SELECT K, {', '.join(f.column for f in self.targets)} FROM T")
        lines.append("end")
        return lines

    def judge(self, output):
        """A finding's text, or None."""
        may_fail, must_fail, rows = self.expected
        errors = [line for line in output if line.startswith(("exec-error", "bind-error", "read-error"))]
        described = [line[len("param "):] for line in output if line.startswith("param ")]
        prepare = [line for line in output if line.startswith("prepare-error")]
        executed = [line for line in output if line.startswith(("execute-ok", "execute-error"))]
        got_rows = []
        for line in output:
            if line.startswith("row "):
                cells = line[4:].split("\t")
                got_rows.append(tuple(None if c == "\\N" else c for c in cells))
        problem = None
        if errors:
            problem = "; ".join(errors)
        elif prepare:
            problem = f"refused while preparing: {prepare[0]}"
        elif not executed:
            problem = "no execution"
        elif executed[0].startswith("execute-error"):
            if not may_fail:
                problem = f"a valid statement failed: {executed[0]}"
        elif must_fail:
            problem = f"a value the column cannot take was not refused ({executed[0]})"
        if problem is None and not executed[0].startswith("execute-error"):
            try:
                got = sorted([self.normalise(r) for r in got_rows], key=lambda r: [shown(v) for v in r])
            except (ValueError, InvalidOperation) as error:
                got = None
                problem = f"a value read back is not of its type ({error}): {got_rows}"
            if got is not None and got != rows:
                problem = (f"stored {[tuple(shown(v) for v in r) for r in got]}, "
                           f"expected {[tuple(shown(v) for v in r) for r in rows]}")
        if problem is None:
            return None
        values = ", ".join("NULL" if t is None else repr(t) for t in self.texts)
        return (f"check {self.number} ({self.binding} binding): {self.sql}\n"
                f"  values ({values}), described {' / '.join(described) or '-'}\n  {problem}")

    def normalise(self, row):
        cells = [None if row[0] is None else int(row[0])]
        for family, cell in zip(self.targets, row[1:]):
            cells.append(None if cell is None else family.normalise(cell))
        return tuple(cells)


def split_output(text):
    checks = {}
    current = None
    for line in text.splitlines():
        if line.startswith("check "):
            current = int(line.split()[1])
            checks[current] = []
        elif line == "end":
            current = None
        elif current is not None:
            checks[current].append(line)
    return checks


def run_checks(name, arguments, seed_path, checks, summary):
    """Has the runner answer the checks over the seed and judges its answers: writes the checks,
    the answers and the findings into arguments.out, prints the summary line (after the name and
    the seed) and the first findings. None when the runner failed, else the findings."""
    input_path = os.path.join(arguments.out, "checks.txt")
    with open(input_path, "w") as output:
        output.write("\n".join(line for check in checks for line in check.input_lines()) + "\n")
    runner, driver = arguments.runner
    work = os.path.join(arguments.out, "driver.work")
    result = subprocess.run([runner] + arguments.runner_option + [driver, work, seed_path, input_path],
                            stdout=subprocess.PIPE, universal_newlines=True)
    with open(os.path.join(arguments.out, "answers.txt"), "w") as output:
        output.write(result.stdout)
    if result.returncode != 0:
        print(f"{name}: the runner ended with {result.returncode}")
        return None
    answers = split_output(result.stdout)
    findings = []
    for check in checks:
        if check.number not in answers:
            findings.append(f"check {check.number}: no answer (the runner stopped before it): {check.sql}")
            continue
        finding = check.judge(answers[check.number])
        if finding:
            findings.append(finding)
    findings_path = os.path.join(arguments.out, "findings.txt")
    with open(findings_path, "w") as output:
        output.write("\n".join(findings) + ("\n" if findings else ""))
    print(f"{name}: seed {arguments.seed}, {summary}, {len(findings)} findings")
    for finding in findings[:40]:
        print(finding)
    if len(findings) > 40:
        print(f"... {len(findings) - 40} more in {findings_path}")
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--forms", choices=["all", "bare"], default="all")
    parser.add_argument("--avoid", default="",
                        help="features left out, comma-separated: literal-param (numeric literals beside "
                             "parameters, which type them after the literal)")
    parser.add_argument("--expect-findings", action="store_true",
                        help="pass only when the checks find a fault (to show that a seed finds one)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--runner", nargs=2, metavar=("RUNNER", "DRIVER"), required=True)
    parser.add_argument("--runner-option", action="append", default=[],
                        help="an option for the runner, before its other arguments")
    arguments = parser.parse_args(argv)
    os.makedirs(arguments.out, exist_ok=True)
    seed_path = os.path.join(arguments.out, "ColumnParameters.seed")
    write_seed(seed_path)
    generator = Generator(arguments.seed, arguments.forms, [a for a in arguments.avoid.split(",") if a])
    checks = [Check(number, generator) for number in range(1, arguments.count + 1)]
    findings = run_checks("column_parameters", arguments, seed_path, checks,
                          f"{len(checks)} checks ({arguments.forms} forms)")
    if findings is None:
        return 1
    if arguments.expect_findings:
        return 0 if findings else 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
