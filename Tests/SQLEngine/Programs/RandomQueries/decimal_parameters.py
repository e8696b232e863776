"""Writes a corpus file of random queries with exact parameters (bound as DECIMAL, NUMERIC or
INTEGER) in arithmetic beside literals in every kind of sub-query, each with SQLite's answer, and
optionally runs the driver's corpus runner on it.

The tables are those of Corpus/Seeds/RandomDecimals.seed: DECIMAL columns of scale 2 and 4,
integers and NULLs. A parameter stands beside integer and decimal literals (on either side, under
a sign, with +, - and *, now and then beside a column of the sub-query or of the query around it,
now and then twice) in the select item of a scalar sub-query (in the select list and in WHERE,
correlated or not), of the sub-query of IN, NOT IN, ANY and ALL, of a derived table (read as it is,
through DISTINCT, an aggregate, a UNION or a join), and in the condition of EXISTS. The values bound
are exact numbers of up to 19 digits, some of them near the seed's values (0.10 times 3 is the 0.30
of a row), and NULL: the engine must compute each as exactly as it does at the top level, and never
as a double.

SQLite keeps such values as doubles and computes with doubles, so it answers each query written
over integers instead: every value scaled by ten to the power of its scale (0.10 is 10 at scale 2,
a column X of scale 2 reads as the integer X * 100 computed once for the seed's values), sums and
differences at the larger scale of their operands, products at the sum of their scales, and
comparisons at the larger scale of their sides; ANY and ALL are answered from the three-valued
rewriting random_queries.py uses. A value shown is SQLite's integer scaled back, compared as an
exact number (letter N). No product is kept whose scaled value could pass 2^62, and no operation
has two operands of integer types, which the engine computes as DOUBLE at the top level too. The
records name the difference "decimal-parameters".

The same seed gives the same file. The output folder gets the corpus file DecimalParameters<seed>.test,
a copy of the seed under Seeds/ and of Differences.txt, so that it reads as a corpus folder. A seed
that fails against the driver is kept: copy its file into Tests/SQLEngine/Corpus (it names
RandomDecimals.seed, which lives there).

usage: decimal_parameters.py --seed N [--count M] --out FOLDER [--runner RUNNER DRIVER
                             [--runner-option OPTION]...]
"""
import argparse
import decimal
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "Corpus"))
import random_queries  # noqa: E402
import sqlite_check  # noqa: E402

SEED_FILE = "RandomDecimals.seed"
# The numeric columns of the tables and their scales (0: INTEGER).
TABLES = {
    "P": [("K", 0), ("I", 0), ("X", 2), ("Y", 4)],
    "Q": [("K", 0), ("I", 0), ("X", 2)],
    "ONE": [("K", 0)],
}
# The values bound: near the seed's (0.10 and 0.1 times 3 are the 0.30 of P and Q, 411522630041.15
# times 3 is P's 1234567890123.45), as wide as 19 digits, negative, zero and NULL.
DECIMALS = ["0.10", "0.1", "0.05", "0.15", "0.20", "-0.10", "0.29", "1.00", "2.5", "0.01", "3", "0",
            "-0.05", "7.77", "0.0001", "411522630041.15", "1234567890123.44", "1234567890123.4500",
            "99999999999999.99", "12345678901234567.89", "-12345678901234567.89", "NULL"]
INTEGERS = ["3", "-1", "0", "2", "70000", "-70000", "2147483647", "NULL"]
# The literals beside them: integers of every width the engine gives one, and exact decimals.
INTEGER_LITERALS = ["1", "2", "3", "10", "100", "-1", "70000", "5000000000"]
DECIMAL_LITERALS = ["0.1", "0.25", "0.05", "1.5", "0.01", "10.00", "-0.5", "3.0", "100.001", "0.30"]
OPERATORS = ["=", "<>", "<", "<=", ">", ">="]
MAX_VALUES = 60
# The largest scaled value kept: SQLite's integers hold 2^63 - 1.
LIMIT = decimal.Decimal(2) ** 62


def scale_of(text):
    return len(text.split(".")[1]) if "." in text else 0


class Num:
    """A numeric expression written for the engine and, scaled to an integer, for SQLite: its
    scale, the largest magnitude it reaches, and whether the engine types it as an exact DECIMAL
    (an integer otherwise)."""

    def __init__(self, engine, lite, scale, bound, exact):
        self.engine = engine
        self.lite = lite
        self.scale = scale
        self.bound = bound
        self.exact = exact

    def at(self, scale):
        """SQLite's text of the value at a scale at least its own; Overflow when it could pass
        SQLite's integers there."""
        if self.bound.scaleb(scale) >= LIMIT:
            raise Overflow()
        return self.lite if scale == self.scale else f"({self.lite} * {10 ** (scale - self.scale)})"


class Overflow(Exception):
    """A value scaled for SQLite could pass its integers: the query is written anew."""


def number(text, exact):
    if text == "NULL":
        return Num(text, "NULL", 0, decimal.Decimal(0), exact)
    value = decimal.Decimal(text)
    scale = scale_of(text)
    return Num(text, str(int(value.scaleb(scale))), scale, abs(value), exact)


def combine(operator, left, right):
    """The operation over the two, or None when the engine would not compute it exactly or SQLite's
    integer could overflow."""
    if not (left.exact or right.exact):
        return None
    if operator == "*":
        scale = left.scale + right.scale
        bound = left.bound * right.bound
        lite = f"({left.lite} * {right.lite})"
    else:
        scale = max(left.scale, right.scale)
        bound = left.bound + right.bound
        if bound.scaleb(scale) >= LIMIT:
            return None
        lite = f"({left.at(scale)} {operator} {right.at(scale)})"
    if bound.scaleb(scale) >= LIMIT:
        return None
    return Num(f"({left.engine} {operator} {right.engine})", lite, scale, bound, True)


class Generator:
    def __init__(self, seed, bounds):
        self.rnd = random.Random(seed)
        # The largest magnitude of each column: (table, column) -> Decimal.
        self.bounds = bounds

    def chance(self, p):
        return self.rnd.random() < p

    def column(self, alias, table, name):
        scale = dict(TABLES[table])[name]
        lite = f"{alias}.{name}S" if scale else f"{alias}.{name}"
        return Num(f"{alias}.{name}", lite, scale, self.bounds[(table, name)], scale > 0)

    def some_column(self, alias, table):
        return self.column(alias, table, self.rnd.choice([c for c, _ in TABLES[table]]))

    def parameter(self, parameters):
        """A new parameter, appended to the record's (type, value) list."""
        if self.chance(0.8):
            kind = "decimal" if self.chance(0.8) else "numeric"
            value = self.rnd.choice(DECIMALS)
        else:
            kind, value = "int", self.rnd.choice(INTEGERS)
        parameters.append((kind, value))
        bound = number(value, kind != "int")
        return Num("?", bound.lite, bound.scale, bound.bound, bound.exact)

    def literal(self):
        if self.chance(0.5):
            return number(self.rnd.choice(INTEGER_LITERALS), False)
        return number(self.rnd.choice(DECIMAL_LITERALS), True)

    def arithmetic(self, parameters, columns):
        """The parameter in arithmetic beside literals, and now and then a column of the sources
        given as (alias, table); None when the pick is not computed exactly."""
        length = len(parameters)
        p = self.parameter(parameters)
        if self.chance(0.15):
            p = Num(f"-{p.engine}", f"(-({p.lite}))", p.scale, p.bound, p.exact)
        operator = self.rnd.choice(["+", "-", "*"])
        a = self.literal()
        value = combine(operator, p, a) if self.chance(0.6) else combine(operator, a, p)
        roll = self.rnd.random()
        if value is not None and roll < 0.3:
            value = combine(self.rnd.choice(["+", "-", "*"]), value, self.literal())
        elif value is not None and roll < 0.5 and columns:
            alias, table = self.rnd.choice(columns)
            other = self.some_column(alias, table)
            value = combine(self.rnd.choice(["+", "-"]), value, other) if self.chance(0.5) else \
                combine(self.rnd.choice(["+", "-"]), other, value)
        elif value is not None and roll < 0.6:
            # A second parameter, beside a literal of its own.
            q = self.parameter(parameters)
            second = combine(self.rnd.choice(["+", "-", "*"]), q, self.literal())
            value = None if second is None else combine(self.rnd.choice(["+", "-"]), value, second)
        if value is None:
            del parameters[length:]
        return value

    def expression(self, parameters, columns):
        for _ in range(50):
            value = self.arithmetic(parameters, columns)
            if value is not None:
                return value
        raise RuntimeError("no exact arithmetic found")

    def compared(self, left, right, operator):
        """SQLite's comparison of two values at their common scale."""
        scale = max(left.scale, right.scale)
        return f"{left.at(scale)} {operator} {right.at(scale)}"

    def scalar_filter(self, inner, correlated):
        """The WHERE of a scalar sub-query over the inner table Y: one row by its key (the outer
        row's when correlated; a key without a row now and then), or ONE's row."""
        if inner == "ONE":
            return " WHERE Y.K <= X.K" if correlated else ""
        return " WHERE Y.K = X.K" if correlated else f" WHERE Y.K = {self.rnd.choice([1, 2, 3, 5])}"

    def query(self):
        """(engine text, SQLite text, letters, scales of the N columns, parameters)."""
        while True:
            try:
                return self.placed()
            except Overflow:
                continue

    def placed(self):
        """A query of one of the places, or Overflow."""
        parameters = []
        outer = self.rnd.choice(["P", "Q"])
        inner = self.rnd.choice(["P", "Q", "ONE"])
        correlated = self.chance(0.4)
        sources = [("Y", inner)] + ([("X", outer)] if correlated else [])
        roll = self.rnd.random()
        if roll < 0.15:
            # A scalar sub-query in the select list.
            e = self.expression(parameters, sources)
            where = self.scalar_filter(inner, correlated)
            return (f"SELECT X.K, (SELECT {e.engine} FROM {inner} Y{where}) FROM {outer} X",
                    f"SELECT X.K, (SELECT {e.lite} FROM {inner} Y{where}) FROM {outer} X", "IN", [e.scale],
                    parameters)
        if roll < 0.5:
            # A scalar sub-query compared in WHERE, or the sub-query of IN or NOT IN.
            e = self.expression(parameters, sources)
            c = self.some_column("X", outer)
            scale = max(c.scale, e.scale)
            if roll < 0.35:
                meets = self.rnd.choice(OPERATORS)
                where = self.scalar_filter(inner, correlated)
            else:
                meets = "NOT IN" if self.chance(0.35) else "IN"
                where = ""
                if correlated:
                    where = " WHERE Y.K <> X.K"
                elif self.chance(0.5):
                    where = f" WHERE Y.K {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 4)}"
            engine = f"SELECT X.K FROM {outer} X WHERE {c.engine} {meets} (SELECT {e.engine} FROM {inner} Y{where})"
            lite = f"SELECT X.K FROM {outer} X WHERE {c.at(scale)} {meets} (SELECT {e.at(scale)} FROM {inner} Y{where})"
            return engine, lite, "I", [], parameters
        if roll < 0.62:
            # ANY and ALL, which SQLite answers from a three-valued rewriting.
            e = self.expression(parameters, sources)
            c = self.some_column("X", outer)
            operator = self.rnd.choice(OPERATORS)
            quantifier = self.rnd.choice(["ANY", "ALL"])
            condition = "Y.K <> X.K" if correlated else (
                f"Y.K {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 4)}" if self.chance(0.5) else None)
            where = f" WHERE {condition}" if condition else ""
            engine = (f"SELECT X.K FROM {outer} X WHERE {c.engine} {operator} {quantifier} "
                      f"(SELECT {e.engine} FROM {inner} Y{where})")
            conjunct = f"({condition}) AND " if condition else ""

            def exists(inside):
                return f"EXISTS (SELECT * FROM {inner} Y WHERE {conjunct}{inside})"

            rewritten = random_queries.quantified_rewriting(quantifier, f"({self.compared(c, e, operator)})", exists)
            return engine, f"SELECT X.K FROM {outer} X WHERE {rewritten}", "I", [], parameters
        if roll < 0.75:
            # EXISTS: the arithmetic in its condition, or as its select item, which is not read.
            negated = "NOT " if self.chance(0.3) else ""
            table = inner if inner != "ONE" else "Q"
            e = self.expression(parameters, [("Y", table)] + ([("X", outer)] if correlated else []))
            link = " AND Y.K = X.K" if correlated else ""
            if self.chance(0.75):
                c = self.some_column("Y", table)
                operator = self.rnd.choice(OPERATORS)
                test = self.compared(c, e, operator)
                engine = (f"SELECT X.K FROM {outer} X WHERE {negated}EXISTS (SELECT * FROM {table} Y "
                          f"WHERE {c.engine} {operator} {e.engine}{link})")
                lite = f"SELECT X.K FROM {outer} X WHERE {negated}EXISTS (SELECT * FROM {table} Y WHERE {test}{link})"
            else:
                where = " WHERE Y.K = X.K" if correlated else ""
                engine = f"SELECT X.K FROM {outer} X WHERE {negated}EXISTS (SELECT {e.engine} FROM {table} Y{where})"
                lite = f"SELECT X.K FROM {outer} X WHERE {negated}EXISTS (SELECT {e.lite} FROM {table} Y{where})"
            return engine, lite, "I", [], parameters
        # A derived table: read as it is, through DISTINCT, an aggregate, a UNION or a join.
        e = self.expression(parameters, [("Y", inner)])
        where = ""
        if self.chance(0.4):
            where = f" WHERE Y.K {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 4)}"
        shape = self.rnd.choice(["plain", "plain", "distinct", "aggregate", "union", "join"])
        if shape == "union":
            scale = max(e.scale, 2)
            other = self.column("Z", "Q", "X")
            engine_inner = f"SELECT {e.engine} AS C1 FROM {inner} Y{where} UNION SELECT Z.X FROM Q Z"
            lite_inner = f"SELECT {e.at(scale)} AS C1 FROM {inner} Y{where} UNION SELECT {other.at(scale)} FROM Q Z"
        else:
            scale = e.scale
            distinct = "DISTINCT " if shape == "distinct" else ""
            engine_inner = f"SELECT {distinct}{e.engine} AS C1, Y.K AS K FROM {inner} Y{where}"
            lite_inner = f"SELECT {distinct}{e.lite} AS C1, Y.K AS K FROM {inner} Y{where}"
            if shape == "distinct":
                engine_inner = f"SELECT DISTINCT {e.engine} AS C1 FROM {inner} Y{where}"
                lite_inner = f"SELECT DISTINCT {e.lite} AS C1 FROM {inner} Y{where}"
        value = Num("D.C1", "D.C1", scale, e.bound, True)
        filter_engine = filter_lite = ""
        if self.chance(0.4):
            literal = self.literal()
            operator = self.rnd.choice(OPERATORS)
            test = self.compared(value, literal, operator)
            filter_engine = f" WHERE D.C1 {operator} {literal.engine}"
            filter_lite = f" WHERE {test}"
        if shape == "aggregate":
            # A sum of a table's rows (six at most) must stay within SQLite's integers too.
            sums = (e.bound * 8).scaleb(scale) < LIMIT
            function = self.rnd.choice(["MAX", "MIN", "SUM"] if sums else ["MAX", "MIN"])
            return (f"SELECT {function}(D.C1), COUNT(D.C1) FROM ({engine_inner}) D{filter_engine}",
                    f"SELECT {function}(D.C1), COUNT(D.C1) FROM ({lite_inner}) D{filter_lite}", "NI", [scale],
                    parameters)
        if shape == "join":
            on = f"D.K = X.K"
            return (f"SELECT X.K, D.C1 FROM {outer} X JOIN ({engine_inner}) D ON {on}{filter_engine}",
                    f"SELECT X.K, D.C1 FROM {outer} X JOIN ({lite_inner}) D ON {on}{filter_lite}", "IN",
                    [scale], parameters)
        return (f"SELECT D.C1 FROM ({engine_inner}) D{filter_engine}",
                f"SELECT D.C1 FROM ({lite_inner}) D{filter_lite}", "N", [scale], parameters)


def column_bounds(db):
    """The largest magnitude of each column, and SQLite's scaled copy of each DECIMAL column (X
    of scale 2 as XS = X * 100, exact for values of up to 15 significant digits)."""
    bounds = {}
    for table, columns in TABLES.items():
        for name, scale in columns:
            largest = db.execute(f"SELECT MAX(ABS({name})) FROM {table}").fetchone()[0] or 0
            bounds[(table, name)] = decimal.Decimal(repr(largest)) if isinstance(largest, float) else \
                decimal.Decimal(largest)
            if scale:
                db.execute(f"ALTER TABLE {table} ADD COLUMN {name}S INTEGER")
                db.execute(f"UPDATE {table} SET {name}S = CAST(ROUND({name} * {10 ** scale}) AS INTEGER)")
    return bounds


def shown(value, letter, scale):
    if value is None:
        return "NULL"
    if letter == "N":
        return sqlite_check.exact_number(decimal.Decimal(value).scaleb(-scale))
    return sqlite_check.format_value(value, letter)


def generate(seed, count, db):
    """The records: (letters, engine text, parameters, values)."""
    generator = Generator(seed, column_bounds(db))
    records = []
    attempts = 0
    while len(records) < count:
        attempts += 1
        if attempts > count * 50:
            raise RuntimeError("too many rejected queries")
        engine, lite, letters, scales, parameters = generator.query()
        try:
            rows = db.execute(lite).fetchall()
        except Exception as error:  # a generator fault: the query must be valid in both
            raise RuntimeError(f"SQLite refused a generated query: {error}\n{lite}")
        values = []
        for row in rows:
            exact = iter(scales)
            values.append([shown(v, letters[i], next(exact) if letters[i] == "N" else 0) for i, v in enumerate(row)])
        values.sort()
        flat = [v for row in values for v in row]
        if len(flat) > MAX_VALUES or (not flat and generator.chance(0.5)):
            continue
        records.append((letters, engine, parameters, flat))
    return records


def write_folder(seed, count, out):
    db = random_queries.open_corpus_folder(out, SEED_FILE)
    records = generate(seed, count, db)
    db.close()
    lines = ["# Random queries with exact parameters beside literals in sub-queries, with SQLite's answers",
             f"# over values scaled to integers, written by Programs/RandomQueries/decimal_parameters.py",
             f"# --seed {seed} --count {count}.",
             f"seed {SEED_FILE}", ""]
    for letters, query, parameters, values in records:
        bound = " ".join(f"param {kind} {value}" for kind, value in parameters)
        lines += ["skipif sqlite decimal-parameters", f"query {letters} rowsort {bound}", query, "----"] + values + [""]
    return random_queries.write_corpus_file(out, f"DecimalParameters{seed}.test", lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=200)
    random_queries.add_driver_arguments(parser)
    arguments = parser.parse_args(argv)
    path = write_folder(arguments.seed, arguments.count, arguments.out)
    return random_queries.check_and_run_driver("decimal_parameters", arguments, path)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
