"""Arithmetic on a bound parameter in every kind of sub-query, for oracles.py's `subarith` checks.

Each check is a statement over the tables M and N of Corpus/Seeds/RandomTypes.seed with one
parameter in arithmetic beside integer literals, or beside decimal and approximate ones (on either
side, under a sign, for every operator, now and then beside a column too), standing in the result
column of a derived table (alone, under an aggregate, in a UNION), of a scalar sub-query (in the
select list, in WHERE, correlated), of an IN, NOT IN or ANY sub-query, or inside EXISTS, or in the
SET sub-query of an UPDATE. Its answer is the same statement with the value written in as a
literal, which the engine answers too. An UPDATE's check is two: its row count against the rows it
should change, then the value it set, read back, against the literal arithmetic.

The values are bound as an application binds them: integers as SQL_INTEGER, fractions as
SQL_DOUBLE or SQL_NUMERIC. A value beside a column only is an integer: such a parameter takes the
column's type, which holds no fraction.

Beside a decimal literal the parameter's arithmetic is a DOUBLE's and the literal's is exact: the
fractions bound there and the literals are sums of powers of two, so that both are exact and read
back alike (a fraction is bound with more digits than the literal has, or more integer digits).
"""

# (type, value as bound): a record's `param <type> <value>`.
VALUES = [
    ("int", "-7"), ("int", "0"), ("int", "2"), ("int", "40000"), ("int", "70000"), ("int", "-70000"),
    ("int", "2147483647"), ("int", "-2147483648"),
    ("double", "2.5E0"), ("double", "-1.5E0"), ("double", "0.125E0"), ("double", "1E10"),
    ("numeric", "2.5"), ("numeric", "-0.01"), ("numeric", "12345.678"),
]

# Integer literals of every width the engine gives one (the narrowest that holds it), and signed.
LITERALS = ["1", "2", "7", "255", "256", "32768", "65536", "100000", "5000000000", "-1", "-300"]
SMALL_LITERALS = ["1", "2", "7", "255", "256", "-1", "-300"]

# Decimal and approximate literals, with the fractions bound beside them; a divisor is a power of
# two, so that the quotient is exact too.
DECIMAL_LITERALS = ["1.5", "0.5", "0.25", "2.75", "0.125", "100.5", "-1.5", "1.5E0", "-0.25E0"]
DECIMAL_DIVISORS = ["0.5", "0.25", "0.125", "-0.5", "2.0"]
DECIMAL_FRACTIONS = [
    ("double", "2.5E0"), ("double", "-1.375E0"), ("double", "0.1875E0"), ("double", "1E10"),
    ("numeric", "2.5625"), ("numeric", "-0.375"), ("numeric", "0.0625"), ("numeric", "12345.5"),
    ("numeric", "1099511627776.75"),
]

# "{p}" the parameter, "{a}" and "{b}" literals; whether a fraction may be bound (a column beside
# the parameter alone gives it the column's integer type).
FORMS = [
    ("{p} + {a}", True), ("{a} + {p}", True), ("{p} - {a}", True), ("{a} - {p}", True),
    ("{p} * {a}", True), ("{a} * {p}", True), ("{p} / {a}", True), ("-{p} + {a}", True),
    ("({p} + {a}) * {b}", True), ("{p} * {a} + {b}", True), ("{p} + {a} + Y.K", True),
    ("{p} + Y.K", False),
]

OPERATORS = ["=", "<>", "<", "<=", ">", ">="]
# Numeric columns of N compared with a sub-query's value.
COMPARED = ["K", "SI", "BI", "U", "F", "D3"]

# "{e}" the arithmetic; "{i}" the inner table (alias Y), "{o}" the outer one (alias X); a scalar
# sub-query reads one row (K = 1 holds for one row of M and of N; K = 2 for two).
PLACES = [
    ("R", "SELECT D.C1 FROM (SELECT {e} AS C1 FROM {i} Y) D"),
    ("R", "SELECT D.C1 FROM (SELECT {e} AS C1, Y.K FROM {i} Y) D WHERE D.K {op} 2"),
    ("R", "SELECT D.C1 FROM (SELECT {e} AS C1 FROM {i} Y UNION SELECT Y.K FROM {i} Y) D"),
    ("RI", "SELECT MAX(D.C1), COUNT(*) FROM (SELECT {e} AS C1 FROM {i} Y WHERE Y.K > 1) D"),
    ("R", "SELECT D.C1 FROM (SELECT DISTINCT {e} AS C1 FROM {i} Y) D"),
    ("IR", "SELECT X.K, (SELECT {e} FROM {i} Y WHERE Y.K = 1) FROM {o} X"),
    ("IR", "SELECT X.K, (SELECT MAX({e}) FROM {i} Y) FROM {o} X"),
    ("IR", "SELECT X.K, (SELECT {e} FROM {i} Y WHERE Y.K = X.K AND Y.K <> 2) FROM {o} X"),
    ("I", "SELECT X.K FROM N X WHERE X.{c} {op} (SELECT {e} FROM {i} Y WHERE Y.K = 1)"),
    ("I", "SELECT X.K FROM N X WHERE X.{c} IN (SELECT {e} FROM {i} Y)"),
    ("I", "SELECT X.K FROM N X WHERE X.{c} NOT IN (SELECT {e} FROM {i} Y WHERE Y.K IS NOT NULL)"),
    ("I", "SELECT X.K FROM N X WHERE X.{c} {op} ANY (SELECT {e} FROM {i} Y)"),
    ("I", "SELECT X.K FROM {o} X WHERE EXISTS (SELECT {e} FROM {i} Y WHERE Y.K = X.K)"),
    ("I", "SELECT X.K FROM {o} X WHERE EXISTS (SELECT Y.K FROM {i} Y WHERE {e} {op} Y.K)"),
    ("UPDATE", "UPDATE N SET F = (SELECT {e} FROM {i} Y WHERE Y.K = 1) WHERE K {op} {k}"),
]


class SubqueryArithmetic:
    """Makes the checks one at a time: (statement, expected statements, letters, options)."""

    def __init__(self, rnd):
        self.rnd = rnd
        # The read-back check of the last UPDATE, due next.
        self.pending = []

    def next(self):
        if self.pending:
            return self.pending.pop(0)
        shape, allows_fraction = self.rnd.choice(FORMS)
        if self.rnd.random() < 0.4:
            return self.decimal_check(shape, allows_fraction)
        # A fraction is never divided and meets small literals only: the literal it is written as
        # is exact (2.5E0 too), so that a quotient or a wide result would be rounded otherwise
        # than the DOUBLE the parameter's arithmetic gives. The least INTEGER is not negated: at
        # the top level (in a WHERE) the parameter is an INTEGER, and its negation overflows.
        kind, value = self.rnd.choice([v for v in VALUES if (v[0] == "int" or (allows_fraction and "/" not in shape))
                                       and not (v[1] == "-2147483648" and "-{p}" in shape)])
        literals = LITERALS if kind == "int" else SMALL_LITERALS
        form = shape.format(p="{p}", a=self.rnd.choice(literals), b=self.rnd.choice(literals))
        return self.check(form, kind, value)

    def decimal_check(self, shape, allows_fraction):
        """A check of a parameter beside decimal and approximate literals."""
        # Zero is left out, and no fraction is a literal's value or its negation (their sum would be
        # zero): a DOUBLE zero times a negative number is a negative zero, read back as -0.000,
        # where the literals' arithmetic gives 0.
        values = [v for v in VALUES if v[0] == "int" and v[1] != "0" and
                  not (v[1] == "-2147483648" and "-{p}" in shape)]
        if allows_fraction:
            values += DECIMAL_FRACTIONS
        kind, value = self.rnd.choice(values)
        divided = "/" in shape
        literals = DECIMAL_DIVISORS if divided else DECIMAL_LITERALS
        form = shape.format(p="{p}", a=self.rnd.choice(literals), b=self.rnd.choice(DECIMAL_LITERALS))
        return self.check(form, kind, value)

    def check(self, form, kind, value):
        """The check of the arithmetic (its "{p}" the parameter) bound with the value."""
        # The value as a literal: in parentheses, so that a sign stays a sign ("- (-7)", not "--7").
        written = f"({value})"
        letters, place = self.rnd.choice(PLACES)
        fill = dict(i=self.rnd.choice(["M", "N"]), o=self.rnd.choice(["M", "N"]), c=self.rnd.choice(COMPARED),
                    op=self.rnd.choice(OPERATORS), k=self.rnd.choice(["1", "2", "3", "0"]))
        statement = place.format(e=form.format(p="?"), **fill)
        expected = place.format(e=form.format(p=written), **fill)
        options = f"param {kind} {value}"
        if letters != "UPDATE":
            return statement, [expected], letters, options
        rows = f"FROM N X WHERE X.K {fill['op']} {fill['k']}"
        inner = f"(SELECT {form.format(p=written)} FROM {fill['i']} Y WHERE Y.K = 1)"
        self.pending.append((f"SELECT X.F {rows}", [f"SELECT {inner} {rows}"], "R", ""))
        return statement, [f"SELECT COUNT(*) {rows}"], "I", options
