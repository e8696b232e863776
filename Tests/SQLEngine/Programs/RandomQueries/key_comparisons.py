"""Indexed keys compared with values of other types, for oracles.py's `keyseek` checks.

Each check is a query over Corpus/Seeds/RandomKeys.seed whose condition compares an indexed column
of KA (BIGINT, BIGINT UNSIGNED, DECIMAL(20,2), INTEGER, SMALLINT, REAL, DOUBLE) with a value of
another type: a literal cast to DOUBLE, FLOAT, REAL, DECIMAL, an integer type or text, or a column
of KB under arithmetic or a cast, in a join, an outer join's condition or a correlated sub-query,
with every comparison operator, BETWEEN and IN; or with the value of a scalar sub-query (a literal
of every numeric type, under arithmetic or an aggregate, over the one row of KONE, or a column of
a row of KB), or a parameter bound as a double, a decimal or an integer, alone or inside such a
sub-query (the expected statement has the literal in its place). The keys sit where a comparison's
type holds several of them as one value: BIGINTs around 2^53, DECIMALs of 17 and more digits,
INTEGERs around 2^24, DOUBLEs that one REAL holds. The statement runs with the store's indexes in use (or another mode
that seeks or probes keys: index joins, everything handed to the store) and its answer is the same
statement in the default mode: a seek must find what the comparison finds.
"""
import math

# Values of each column of KA, written as literals (the rows hold them and their neighbours).
KEY_VALUES = {
    "K": ["9007199254740991", "9007199254740992", "9007199254740993", "9007199254740994", "-9007199254740993",
          "5", "0"],
    "U": ["18446744073709551615", "9007199254740993", "9007199254740992", "5"],
    "D": ["12345678901234567.89", "12345678901234568", "12345678901234568.89", "0.1", "5"],
    "I": ["16777215", "16777216", "16777217", "-16777217", "5"],
    "S": ["5", "-5", "0"],
    "R": ["0.1", "16777216", "16777217", "5"],
    "F": ["0.1", "0.10000000149011612", "16777217", "9007199254740993", "5"],
}
# Types a literal is cast to; text is compared as the key's type (VARCHAR) or as text (LONGVARCHAR).
CASTS = ["DOUBLE", "FLOAT", "REAL", "DECIMAL(20,2)", "DECIMAL(30,5)", "BIGINT", "INTEGER", "VARCHAR(30)",
         "LONGVARCHAR(30)"]
# Columns of KB (not indexed) and what may be made of them.
JOINED = ["K", "D", "I", "F"]
JOINED_FORMS = ["{c}", "{c} + 0", "{c} * 1E0", "CAST({c} AS DOUBLE)", "CAST({c} AS REAL)",
                "CAST({c} AS DECIMAL(30,2))", "{c} - 1", "CAST({c} AS VARCHAR(30))"]
OPERATORS = ["=", "<>", "<", "<=", ">", ">="]
# The modes that seek or probe keys: the store's indexes (covering ones read whole, or only those
# that seek), index joins, everything handed to the store.
MODES = [["engine.9=Y"], ["engine.9=Y", "engine.10=N"], ["engine.9=Y", "engine.10=Y"], ["engine.9=Y", "engine.1=Y"],
         ["engine.1=Y"], ["engine.3=Y", "engine.operations=all"]]
# The numeric types a literal is cast to inside a scalar sub-query, and what is made of it there.
NUMBER_CASTS = [t for t in CASTS if "CHAR" not in t] + ["SMALLINT", "DECIMAL(38,2)"]
SUBQUERY_FORMS = ["(SELECT {v} FROM KONE)", "(SELECT {v} + 0 FROM KONE)", "(SELECT {v} * 1E0 FROM KONE)",
                  "(SELECT MAX({v}) FROM KONE)", "(SELECT {v} FROM KONE WHERE KONE.N = 1)"]


def fits(value, target):
    """Whether a cast of the literal to the type keeps its value (or rounds it, for an
    approximate type) rather than failing."""
    whole = value.lstrip("-").split(".")[0]
    if target == "INTEGER":
        return "." not in value and abs(int(value)) < 2 ** 31
    if target == "BIGINT":
        return "." not in value and abs(int(value)) < 2 ** 63
    if target == "SMALLINT":
        return "." not in value and abs(int(value)) < 2 ** 15
    if target.startswith("DECIMAL("):
        precision, scale = (int(n) for n in target[8:-1].split(","))
        return len(whole) <= precision - scale
    return True


def decimal_type(text):
    """The DECIMAL a parameter bound as SQL_DECIMAL from the text has: its digits and its scale."""
    digits = sum(c.isdigit() for c in text)
    scale = len(text.split(".")[1]) if "." in text else 0
    return f"DECIMAL({max(1, digits)},{scale})"


class KeyComparisons:
    def __init__(self, rnd):
        self.rnd = rnd

    def literal(self, column):
        """A value of the column's kind (now and then another column's) in another type. A value
        is cast only to a type that holds it, and text only holds values of the key's own type:
        the seek reads its value before the rows, where an AND may spare the filter from reading
        it, so a value that fails would fail in one mode only."""
        own = self.rnd.random() >= 0.15
        value = self.rnd.choice(KEY_VALUES[column if own else self.rnd.choice(list(KEY_VALUES))])
        targets = [t for t in CASTS if fits(value, t) and (own or "CHAR" not in t)]
        target = self.rnd.choice(targets)
        if "CHAR" in target:
            return f"CAST('{value}' AS {target})"
        if self.rnd.random() < 0.1:
            return value
        return f"CAST({value} AS {target})"

    def number(self, column):
        """A literal of the column's kind (now and then another column's) cast to a numeric type
        that holds it."""
        own = self.rnd.random() >= 0.15
        value = self.rnd.choice(KEY_VALUES[column if own else self.rnd.choice(list(KEY_VALUES))])
        target = self.rnd.choice([t for t in NUMBER_CASTS if fits(value, t)])
        return value, f"CAST({value} AS {target})"

    def subquery(self, column):
        """The value of a scalar sub-query: a literal over KONE, or a column of a row of KB."""
        if self.rnd.random() < 0.2:
            c = self.rnd.choice(JOINED)
            item = self.rnd.choice(["{c}", "CAST({c} AS DOUBLE)", "CAST({c} AS REAL)", "{c} * 1E0"]).format(c=f"KB.{c}")
            return f"(SELECT {item} FROM KB WHERE KB.ID = {self.rnd.randint(1, 5)})"
        return self.rnd.choice(SUBQUERY_FORMS).format(v=self.number(column)[1])

    def parameter(self, column):
        """A parameter, alone or inside a scalar sub-query, bound to a value of the column's kind:
        (the statement's value, the expected statement's, the param option)."""
        value = self.rnd.choice(KEY_VALUES[column if self.rnd.random() >= 0.15 else self.rnd.choice(list(KEY_VALUES))])
        kinds = ["double", "decimal"] + (["int"] if fits(value, "INTEGER") else [])
        kind = self.rnd.choice(kinds)
        if kind == "double":
            # The double nearest the value, or its neighbour.
            number = float(value)
            step = self.rnd.choice([0, 0, -1, 1])
            if step:
                number = math.nextafter(number, math.copysign(math.inf, step))
            text = repr(number).replace("e+", "E").replace("e", "E")
            literal = f"CAST({text} AS DOUBLE)"
        elif kind == "decimal":
            text = value
            literal = f"CAST({value} AS {decimal_type(value)})"
        else:
            text = value
            literal = f"CAST({value} AS INTEGER)"
        option = f"param {kind} {text}"
        roll = self.rnd.random()
        if roll < 0.5:
            return "?", literal, option
        form = self.rnd.choice(["(SELECT {v} FROM KONE)", "(SELECT {v} * 1E0 FROM KONE)", "(SELECT MAX({v}) FROM KONE)"])
        cast = self.rnd.choice(["DOUBLE", "REAL", "DECIMAL(38,2)"]) if kind != "int" else "INTEGER"
        return (form.format(v=f"CAST(? AS {cast})"), form.format(v=f"CAST({literal} AS {cast})"), option)

    def joined(self, alias):
        form = self.rnd.choice(JOINED_FORMS)
        return form.format(c=f"{alias}.{self.rnd.choice(JOINED)}")

    def comparison(self, key, value):
        roll = self.rnd.random()
        if roll < 0.1:
            return f"{key} BETWEEN {value} AND {self.literal(key.split('.')[-1])}"
        if roll < 0.15:
            return f"{value} {self.rnd.choice(['<=', '>', '='])} {key}"
        return f"{key} {self.rnd.choice(OPERATORS)} {value}"

    def next(self):
        """(statement, [expected statements], letters, options) of one check."""
        column = self.rnd.choice(list(KEY_VALUES))
        key = f"A.{column}"
        shape = self.rnd.randrange(9)
        if shape >= 7:
            return self.valued(column, key, shape == 8)
        if shape == 0:
            condition = self.comparison(key, self.literal(column))
            if self.rnd.random() < 0.3:
                condition += f" AND {self.comparison(key, self.literal(column))}"
            sql = f"SELECT A.ID FROM KA A WHERE {condition}"
        elif shape == 1:
            values = ", ".join(self.literal(column) for _ in range(self.rnd.randint(1, 3)))
            sql = f"SELECT A.ID FROM KA A WHERE {key} IN ({values})"
        elif shape == 2:
            sql = f"SELECT A.ID, B.ID FROM KA A, KB B WHERE {self.comparison(key, self.joined('B'))}"
        elif shape == 3:
            sql = f"SELECT B.ID, A.ID FROM KB B LEFT JOIN KA A ON {self.comparison(key, self.joined('B'))}"
        elif shape == 4:
            sql = (f"SELECT B.ID, (SELECT COUNT(*) FROM KA A WHERE {self.comparison(key, self.joined('B'))}) "
                   f"FROM KB B")
        elif shape == 5:
            negation = "NOT " if self.rnd.random() < 0.3 else ""
            sql = f"SELECT B.ID FROM KB B WHERE {negation}EXISTS (SELECT * FROM KA A WHERE {self.comparison(key, self.joined('B'))})"
        else:
            # The key against another row of its own table.
            other = self.rnd.choice(["A2.K + 0", "CAST(A2.K AS DOUBLE)", "A2.D * 1E0", "CAST(A2.I AS REAL)",
                                     "A2.F", "CAST(A2.F AS REAL)", "A2.U + 0"])
            sql = f"SELECT A.ID, A2.ID FROM KA A, KA A2 WHERE {self.comparison(key, other)}"
        letters = "T" * (sql.split(" FROM ")[0].count(",") + 1)
        mode = self.rnd.choice(MODES)
        return sql, [sql], letters, " ".join(f"set {m}" for m in mode)

    def valued(self, column, key, with_parameters):
        """A check of the key against scalar sub-queries' values (with_parameters: and
        parameters): each comparison, BETWEEN or IN, the rows or their count."""
        statement_parts, expected_parts, options = [], [], []

        def value():
            if with_parameters and self.rnd.random() < 0.7:
                text, literal, option = self.parameter(column)
                options.append(option)
                return text, literal
            text = self.subquery(column)
            return text, text

        roll = self.rnd.random()
        if roll < 0.15:
            low, high = value(), value()
            statement_parts.append(f"{key} BETWEEN {low[0]} AND {high[0]}")
            expected_parts.append(f"{key} BETWEEN {low[1]} AND {high[1]}")
        elif roll < 0.3:
            values = [value() if self.rnd.random() < 0.7 else (self.number(column)[1],) * 2
                      for _ in range(self.rnd.randint(1, 3))]
            statement_parts.append(f"{key} IN ({', '.join(v[0] for v in values)})")
            expected_parts.append(f"{key} IN ({', '.join(v[1] for v in values)})")
        else:
            op = self.rnd.choice(OPERATORS)
            v = value()
            if self.rnd.random() < 0.15:
                statement_parts.append(f"{v[0]} {op} {key}")
                expected_parts.append(f"{v[1]} {op} {key}")
            else:
                statement_parts.append(f"{key} {op} {v[0]}")
                expected_parts.append(f"{key} {op} {v[1]}")
            if self.rnd.random() < 0.3:
                bound = self.comparison(key, self.literal(column))
                statement_parts.append(bound)
                expected_parts.append(bound)
        items = "COUNT(*)" if self.rnd.random() < 0.2 else "A.ID"
        sql = f"SELECT {items} FROM KA A WHERE {' AND '.join(statement_parts)}"
        expected = f"SELECT {items} FROM KA A WHERE {' AND '.join(expected_parts)}"
        mode = self.rnd.choice(MODES)
        return sql, [expected], "T", " ".join(options + [f"set {m}" for m in mode])
