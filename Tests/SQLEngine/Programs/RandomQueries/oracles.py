"""Random checks of the SQL engine that need no reference answers: each record of a generated
corpus file is answered by other statements the engine runs too (CorpusRunner's `same` records),
so whatever rows the engine gives, the two sides must agree.

  partition  the rows of Q are those of Q WHERE p, Q WHERE NOT p and Q WHERE p is unknown
             together; MIN, MAX, SUM and COUNT of Q recombine from those of the three parts
  count      SELECT COUNT(*) FROM t WHERE p equals SELECT SUM(CASE WHEN p THEN 1 ELSE 0 END)
  param      a query with literals replaced by parameters bound to their values gives the
             query's rows (integers as SQL_INTEGER, decimals as SQL_NUMERIC or SQL_DOUBLE, text
             as SQL_VARCHAR)
  modes      a query gives the same rows in another mode of the engine (index joins, caching,
             reordering, pass-down, index and filter push-down)
  pieces     text values read a few bytes at a time equal those read whole
  fits       every value fits the type SQLDescribeCol gives its column
  subparam   a parameter as the select item of a scalar sub-query, a derived table or an IN
             sub-query (alone or under MAX) has no type its place gives it: the statement is
             refused while preparing with 42000, whatever type the value is bound with, and the
             literal it stands for is taken; anything else (rows, another state, a refusal of
             the literal's statement, a crash) is a finding
  decsum     SUM over DECIMAL columns at the limits of their precision (and over joins that
             repeat their rows) gives what it gives over the values cast to DECIMAL(38, s); AVG
             lies between MIN and MAX; both fit their described types
  castchar   CAST to CHAR(n) pads to n characters: LENGTH(CAST(e AS CHAR(n)) || '|') is n + 1
  textcase   UPPER and LOWER over multi-byte text ('ß' among it, Seeds/RandomText.seed) give the
             same values sorted, grouped, made distinct or united as read plainly, and fit their
             described types
  joinfilter a condition that may raise an error (arithmetic, functions, casts) over the
             operands of inner joins gives the rows it gives with the optimizer's rewrites off
             (engine.3=N): never an error on a row the join drops
  subarith   a parameter in arithmetic beside integer, decimal or approximate literals in every
             kind of sub-query (derived tables, scalar sub-queries, IN, ANY, EXISTS, an UPDATE's
             SET) gives what the value written as a literal gives (subquery_arithmetic.py)
  likecast   LIKE over casts, CONVERT and expressions of the columns (numbers, dates and
             doubles made text, text cut to fewer characters, multi-byte text) gives the same rows
             with the pattern bound as a parameter, written as a literal and read from a column:
             every form matches the value the cast gives
  keyseek    an indexed key compared with a value of another type (key_comparisons.py: BIGINTs
             around 2^53 against DOUBLEs, long DECIMALs, INTEGERs against REALs, keys compared as
             text, scalar sub-queries' values and parameters) gives the same rows with the store's
             indexes, index joins or everything handed to the store as in the default mode, over
             Seeds/RandomKeys.seed
  reexec     a statement prepared once and executed with values that stop it part-way (a division
             by zero at a row that holds the value, or a count that would take days at such a row,
             stopped by a time-out of 1 s or a cancel), then with a value no row holds, answers as
             the statement with that value written in: under DISTINCT, ORDER BY, GROUP BY, HAVING,
             UNION, TOP, IN and derived tables (CorpusRunner's `after`)
  rollback   DELETE, UPDATE and INSERT statements with parameters kept prepared (CorpusRunner's
             `keep`) and executed again across the rollbacks and commits of a connection in
             manual-commit mode, their values bound or written into their text, mixed with reads,
             answer as SQLite does running the same records in the same transactions
             (kept_changes.py, over Seeds/RandomChanges.seed: this one has reference answers)

The queries come from random_queries.py's generator over Seeds/Random.seed and from a generator
of its own over Seeds/RandomTypes.seed (every type family; DECIMAL values at the limits of their
precision; comparisons across families; unary minus over every type; set operations and
correlated sub-queries inside derived tables and outer joins; sub-queries as operands of IN;
LIKE over joined columns; CAST inside CASE; parameters inside aggregates and functions).

A record whose statements the engine refuses while preparing (class 42, class 22, HYC00, 07006), or
whose two sides fail alike, is skipped and counted; any other failure, a crash or a hang is a
finding. The checks of an oracle whose expected outcome is a refusal (subparam) count as refused
when it comes as expected. The same seed gives the same records.

usage: oracles.py --oracle NAME --seed N [--count M] --out FOLDER --runner RUNNER DRIVER
                  [--runner-option OPTION]... [--findings FILE] [--batch B]
Exits 1 when a check fails; --findings appends every failing check to FILE.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The source tree stays as it is: no compiled copy of the generator beside it.
sys.dont_write_bytecode = True
import random_queries  # noqa: E402
import kept_changes  # noqa: E402
import key_comparisons  # noqa: E402
import subquery_arithmetic  # noqa: E402

CORPUS = random_queries.CORPUS
ORACLES = ["partition", "count", "param", "modes", "pieces", "fits", "subparam", "decsum", "castchar",
           "joinfilter", "textcase", "likecast", "subarith", "keyseek", "reexec", "rollback"]
# The oracles whose every check the engine must refuse: the state it gives while preparing the
# statement (the expected statements, with literals, must prepare).
EXPECTED_REFUSAL = {"subparam": "42000"}
# The engine's other modes: the settings of the test store a record's statement runs with.
MODES = [
    ["engine.1=Y"], ["engine.1=N"], ["engine.2=Y"], ["engine.2=N"], ["engine.3=Y"], ["engine.3=N"],
    ["engine.3=Y", "engine.operations=all"], ["engine.5=Y"], ["engine.5=N"], ["engine.9=Y"], ["engine.9=N"],
    ["engine.9=Y", "engine.10=Y"], ["engine.9=Y", "engine.10=N"], ["engine.1=N", "engine.2=N"],
]
BATCH_TIMEOUT = 120
# The most checks one runner process takes, by oracle (else all of a seed's): a check of reexec may
# wait for a time-out of a second or two.
BATCH_SIZE = {"reexec": 40}

# ---- the typed tables (Seeds/RandomTypes.seed): column, family

TYPED = {
    "N": [("K", "int"), ("SI", "int"), ("TI", "int"), ("BI", "int"), ("U", "int"), ("D1", "dec"),
          ("D2", "dec"), ("D3", "dec"), ("F", "dbl"), ("V", "txt"), ("C", "txt"), ("DT", "date"),
          ("TS", "ts")],
    "M": [("K", "int"), ("D3", "dec"), ("V", "txt"), ("DT", "date")],
}
NUMERIC = ("int", "dec", "dbl")
LITERALS = {
    "int": ["0", "1", "2", "5", "7", "127", "32767", "2147483647", "-1", "-128", "4294967295",
            "9223372036854775807"],
    "dec": ["1.5", "0.01", "-0.01", "999.99", "0.0000000000000000000000000000000000001",
            "1.0000000000000000000000000000000000001", "9.9999999999999999999999999999999999999",
            "99999999999999999999999999999999999999", "12345678901234567890.5", "2.5", "0.5"],
    "dbl": ["1.5E0", "2.5E0", "-2.25E0", "0E0"],
    "txt": ["''", "'a'", "'ab'", "'abc'", "'a b'", "'b  '", "'zz'", "'1'", "'2000-01-01'"],
    "date": ["{d '2000-01-01'}", "{d '2024-02-29'}", "CAST('1999-12-31' AS DATE)"],
    "ts": ["{ts '2000-01-01 00:00:00'}", "{ts '2024-02-29 13:45:30.125'}"],
}
LIKE_PATTERNS = ["'a%'", "'%b'", "'_'", "'%'", "'a_'", "'%a%'", "''", "'a b'", "'%!%' ESCAPE '!'", "'b__'"]
CASTS = {
    "int": ["INTEGER", "SMALLINT", "BIGINT"],
    "dec": ["DECIMAL(38,37)", "DECIMAL(38,0)", "DECIMAL(5,2)", "DECIMAL(10,4)", "NUMERIC(20,10)", "DECIMAL(3,1)"],
    "dbl": ["DOUBLE", "FLOAT"],
    "txt": ["VARCHAR(8)", "VARCHAR(3)", "CHAR(4)", "VARCHAR(40)"],
    "date": ["DATE"],
    "ts": ["TIMESTAMP"],
}


class TypedGenerator:
    """Queries over Seeds/RandomTypes.seed; expressions are written per family."""

    def __init__(self, rnd, avoid=()):
        self.rnd = rnd
        self.avoid = set(avoid)
        self.alias_count = 0

    def chance(self, p):
        return self.rnd.random() < p

    def alias(self, prefix):
        self.alias_count += 1
        return f"{prefix}{self.alias_count}"

    def columns(self, scope, family=None):
        return [(a, c, f) for a, shape in scope for c, f in shape if family is None or f == family]

    def column(self, scope, family):
        found = self.columns(scope, family)
        if not found:
            return self.rnd.choice(LITERALS[family])
        a, c, _ = self.rnd.choice(found)
        return f"{a}.{c}"

    def expr(self, scope, family, depth=0):
        roll = self.rnd.random()
        if depth >= 2 or roll < 0.45:
            return self.column(scope, family) if self.chance(0.75) else self.rnd.choice(LITERALS[family])
        if family in NUMERIC:
            if roll < 0.6:
                op = self.rnd.choice(["+", "-", "*"])
                other = self.rnd.choice(NUMERIC) if self.chance(0.3) else family
                return f"({self.expr(scope, family, depth + 1)} {op} {self.expr(scope, other, depth + 1)})"
            if roll < 0.68 and "unary-minus" not in self.avoid:
                return f"-{self.expr(scope, family, depth + 1)}"
            if roll < 0.74:
                return f"ABS({self.expr(scope, family, depth + 1)})"
            if roll < 0.8:
                target = self.rnd.choice(CASTS[family])
                source = self.rnd.choice(NUMERIC + ("txt",)) if self.chance(0.3) else family
                if "decimal-limits" in self.avoid and target in ("DECIMAL(38,37)", "DECIMAL(38,0)", "DECIMAL(3,1)"):
                    target = "DECIMAL(10,4)"
                return f"CAST({self.expr(scope, source, depth + 1)} AS {target})"
        elif family == "txt":
            if roll < 0.58:
                return f"({self.expr(scope, 'txt', depth + 1)} || {self.expr(scope, 'txt', depth + 1)})"
            if roll < 0.66:
                function = self.rnd.choice(["UPPER", "LOWER", "LTRIM", "RTRIM"])
                return f"{function}({self.expr(scope, 'txt', depth + 1)})"
            if roll < 0.72:
                return f"SUBSTRING({self.expr(scope, 'txt', depth + 1)}, {self.rnd.randint(1, 3)}, {self.rnd.randint(0, 4)})"
            if roll < 0.8:
                source = self.rnd.choice(["int", "dec", "txt", "date", "ts"])
                target = self.rnd.choice(CASTS['txt'])
                if "short-cast" in self.avoid and source != "txt":
                    target = "VARCHAR(60)"
                return f"CAST({self.expr(scope, source, depth + 1)} AS {target})"
        else:
            if roll < 0.7:
                source = self.rnd.choice(["date", "ts", "txt"])
                inner = self.expr(scope, source, depth + 1) if source != "txt" else self.rnd.choice(
                    ["'2000-01-01'", "'2024-02-29'", "'2001-02-03 04:05:06'"])
                return f"CAST({inner} AS {CASTS[family][0]})"
        if roll < 0.86:
            return (f"COALESCE({self.expr(scope, family, depth + 1)}, {self.expr(scope, family, depth + 1)})"
                    if self.chance(0.5) else
                    f"NULLIF({self.expr(scope, family, depth + 1)}, {self.expr(scope, family, depth + 1)})")
        if roll < 0.96:
            # CAST inside CASE, now and then in the condition.
            condition = self.predicate(scope, depth + 1)
            other = f" ELSE {self.expr(scope, family, depth + 1)}" if self.chance(0.7) else ""
            return f"CASE WHEN {condition} THEN {self.expr(scope, family, depth + 1)}{other} END"
        # Unary minus over any family (refused or not, never an internal error).
        if "unary-minus" in self.avoid:
            return self.column(scope, family)
        return f"-({self.expr(scope, self.rnd.choice(list(CASTS)), depth + 1)})"

    def comparable(self, family):
        """A family to compare with: the same one, another of its group, now and then any."""
        if self.chance(0.08) and "cross-family" not in self.avoid:
            return self.rnd.choice(list(CASTS))
        if family in NUMERIC:
            return self.rnd.choice(NUMERIC)
        if family in ("date", "ts"):
            if "cross-family" in self.avoid:
                return family
            return self.rnd.choice(["date", "ts", "txt"] if self.chance(0.3) else [family])
        return family

    def sub_query(self, scope, family, correlated=0.5):
        table = self.rnd.choice([t for t, cols in TYPED.items() if any(f == family for _, f in cols)])
        alias = self.alias("Y")
        inner = [(alias, TYPED[table])]
        column = self.rnd.choice([c for c, f in TYPED[table] if f == family])
        where = ""
        if self.chance(0.6):
            where = f" WHERE {self.predicate(inner + (scope if self.chance(correlated) else []), 2, False)}"
        return f"SELECT {alias}.{column} FROM {table} {alias}{where}", f"{table} {alias}{where}", f"{alias}.{column}"

    def predicate(self, scope, depth=0, allow_sub=True):
        roll = self.rnd.random()
        if depth < 2 and roll < 0.15:
            op = self.rnd.choice(["AND", "OR"])
            return f"({self.predicate(scope, depth + 1, allow_sub)} {op} {self.predicate(scope, depth + 1, allow_sub)})"
        if depth < 2 and roll < 0.22:
            return f"NOT ({self.predicate(scope, depth + 1, allow_sub)})"
        family = self.rnd.choice(["int", "int", "dec", "dec", "dbl", "txt", "txt", "date", "ts"])
        left = self.expr(scope, family, depth + 1)
        if roll < 0.3:
            return f"{left} IS{self.rnd.choice(['', ' NOT'])} NULL"
        if roll < 0.4:
            values = ", ".join(self.expr(scope, self.comparable(family), 2) for _ in range(self.rnd.randint(1, 3)))
            return f"{left}{self.rnd.choice(['', ' NOT'])} IN ({values})"
        if roll < 0.46:
            other = self.comparable(family)
            return (f"{left}{self.rnd.choice(['', ' NOT'])} BETWEEN {self.expr(scope, other, 2)} AND "
                    f"{self.expr(scope, other, 2)}")
        if roll < 0.56:
            text = self.expr(scope, "txt", depth + 1)
            return f"{text}{self.rnd.choice(['', ' NOT'])} LIKE {self.rnd.choice(LIKE_PATTERNS)}"
        if allow_sub and roll < 0.62:
            query, _, _ = self.sub_query(scope, family)
            return f"{left}{self.rnd.choice(['', ' NOT'])} IN ({query})"
        if allow_sub and roll < 0.68:
            # A sub-query as the left operand of IN.
            _, source, column = self.sub_query(scope, family)
            aggregate = self.rnd.choice(["MAX", "MIN"] + (["COUNT", "SUM"] if family in NUMERIC else []))
            values = ", ".join(self.rnd.choice(LITERALS[family if aggregate in ("MAX", "MIN") else "int"])
                               for _ in range(self.rnd.randint(1, 3)))
            return f"(SELECT {aggregate}({column}) FROM {source}){self.rnd.choice(['', ' NOT'])} IN ({values})"
        if allow_sub and roll < 0.74:
            _, source, _ = self.sub_query(scope, family)
            return f"{self.rnd.choice(['', 'NOT '])}EXISTS (SELECT * FROM {source})"
        if allow_sub and roll < 0.78:
            _, source, column = self.sub_query(scope, family)
            op = self.rnd.choice(random_queries.OPERATORS)
            return f"{left} {op} {self.rnd.choice(['ANY', 'ALL', 'SOME'])} (SELECT {column} FROM {source})"
        op = self.rnd.choice(random_queries.OPERATORS)
        return f"{left} {op} {self.expr(scope, self.comparable(family), depth + 1)}"

    def derived(self):
        """A derived table of M's shape (K, D3, V, DT): a set operation, a correlated filter, or a
        grouped query."""
        alias = self.alias("Z")
        roll = self.rnd.random()
        if roll < 0.4:
            op = self.rnd.choice(["UNION", "UNION ALL", "UNION"] +
                                 ([] if "set-derived" in self.avoid else ["EXCEPT", "INTERSECT"]))
            a, b = self.alias("W"), self.alias("W")
            left = f"SELECT {a}.K, {a}.D3, {a}.V, {a}.DT FROM {self.rnd.choice(['M', 'N'])} {a}"
            right = f"SELECT {b}.K, {b}.D3, {b}.V, {b}.DT FROM {self.rnd.choice(['M', 'N'])} {b}"
            if self.chance(0.5):
                right += f" WHERE {self.predicate([(b, TYPED['M'])], 1, False)}"
            return f"({left} {op} {right}) {alias}"
        if roll < 0.75:
            w = self.alias("W")
            table = self.rnd.choice(["M", "N"])
            query, _, _ = self.sub_query([(w, TYPED["M"])], self.rnd.choice(["int", "txt", "dec"]), correlated=1.0)
            family_column = self.rnd.choice([("K", "int"), ("V", "txt"), ("D3", "dec")])
            condition = self.rnd.choice([
                f"{w}.{family_column[0]} IN ({self.sub_query([(w, TYPED['M'])], family_column[1], 1.0)[0]})",
                f"EXISTS ({query})",
                f"{w}.K = (SELECT MAX(Q.K) FROM M Q WHERE Q.V = {w}.V)",
            ])
            return f"(SELECT {w}.K, {w}.D3, {w}.V, {w}.DT FROM {table} {w} WHERE {condition}) {alias}"
        w = self.alias("W")
        return (f"(SELECT {w}.K, MAX({w}.D3) AS D3, MIN({w}.V) AS V, MAX({w}.DT) AS DT FROM "
                f"{self.rnd.choice(['M', 'N'])} {w} GROUP BY {w}.K) {alias}")

    def from_clause(self):
        alias = self.alias("X")
        first = self.rnd.choice(["N", "N", "M"])
        scope = [(alias, TYPED[first])]
        text = f"{first} {alias}"
        for _ in range(self.rnd.choice([0, 1, 1, 2])):
            if self.chance(0.35):
                item = self.derived()
                other = item.rsplit(" ", 1)[1]
                shape = TYPED["M"]
            else:
                table = self.rnd.choice(["N", "M"])
                other = self.alias("X")
                item = f"{table} {other}"
                shape = TYPED[table]
            kind = self.rnd.choice(["JOIN", "LEFT JOIN", "RIGHT JOIN", "FULL OUTER JOIN", "LEFT OUTER JOIN"])
            left_column = self.rnd.choice(self.columns(scope, "int"))
            on = f"{left_column[0]}.{left_column[1]} = {other}.K"
            new_scope = scope + [(other, shape)]
            if self.chance(0.4):
                on += f" AND {self.predicate(new_scope, 1, self.chance(0.3))}"
            text = f"{text} {kind} {item} ON {on}"
            scope = new_scope
        return text, scope

    def items(self, scope, count=None):
        families = [self.rnd.choice(["int", "dec", "dec", "txt", "txt", "date", "ts", "dbl"])
                    for _ in range(count or self.rnd.randint(1, 3))]
        return [self.expr(scope, f) for f in families]

    def aggregate_items(self, scope):
        family = self.rnd.choice(["int", "dec", "dec", "txt", "dbl"])
        value = self.expr(scope, family, 1)
        items = [f"MIN({value})", f"MAX({value})", f"COUNT({value})", "COUNT(*)"]
        # Sums of approximate values depend on the order of the rows; SUM over BIGINT is one.
        if family in ("int", "dec") and not re.search(r"\.F\b|\.BI\b|E0|FLOAT|DOUBLE|BIGINT", value):
            items.append(f"SUM({value})")
        return items


# ---- the checks

class Check:
    def __init__(self, sql, expected, letters, options=""):
        self.sql = sql
        self.expected = expected  # statements, one a line
        self.letters = letters
        self.options = options


def unknown(p):
    return f"CASE WHEN {p} THEN 1 WHEN NOT ({p}) THEN 0 END IS NULL"


class Oracles:
    def __init__(self, seed, avoid=()):
        self.rnd = random.Random(seed)
        self.avoid = set(avoid)
        self.plain = random_queries.Generator(self.rnd.randrange(1 << 30))
        self.plain.rnd = self.rnd
        self.typed = TypedGenerator(self.rnd, avoid)

    def chance(self, p):
        return self.rnd.random() < p

    # A query over one of the seeds: (seed file, SELECT list, FROM, WHERE or None, whether the
    # list is of aggregates, a maker of predicates over the FROM's columns).
    def base(self, typed):
        if typed:
            g = self.typed
            from_text, scope = g.from_clause()
            if self.chance(0.3):
                items = g.aggregate_items(scope)
                aggregate = True
            else:
                items = g.items(scope)
                aggregate = False
            where = g.predicate(scope) if self.chance(0.4) else None
            return ("RandomTypes.seed", items, from_text, where, aggregate,
                    lambda allow_sub=True: g.predicate(scope, 0, allow_sub))
        g = self.plain
        from_text, scope, where_extra = g.from_clause()
        where_parts = [w.engine for w in where_extra]
        if self.chance(0.4):
            where_parts.append(g.condition(scope).engine)
        where = " AND ".join(where_parts) if where_parts else None
        if self.chance(0.3):
            numeric = self.chance(0.7) or not scope.columns("T")
            column = (g.int_value(scope, allow_literal=False) if numeric else g.column(scope, "T")[0]).engine
            items = [f"MIN({column})", f"MAX({column})", f"COUNT({column})", "COUNT(*)"]
            if numeric:
                items.append(f"SUM({column})")
            aggregate = True
        else:
            items = []
            for _ in range(self.rnd.randint(1, 3)):
                roll = self.rnd.random()
                kind = "T" if scope.columns("T") and self.chance(0.3) else "I"
                if kind == "I" and roll < 0.1:
                    items.append(g.scalar_sub_query(scope).engine)
                elif kind == "I" and roll < 0.3:
                    items.append(g.int_value(scope, allow_literal=False).engine)
                elif roll < 0.45:
                    items.append(g.conditional_value(scope, kind).engine)
                else:
                    items.append(g.column(scope, kind)[0].engine)
            aggregate = False
        return ("Random.seed", items, from_text.engine, where, aggregate,
                lambda allow_sub=True: g.condition(scope, allow_sub=allow_sub).engine)

    @staticmethod
    def select(items, from_text, where, extra=None):
        conditions = [c for c in (where, extra) if c]
        text = f"SELECT {', '.join(items)} FROM {from_text}"
        if conditions:
            text += " WHERE " + " AND ".join(f"({c})" for c in conditions)
        return text

    def partition(self, typed):
        seed, items, from_text, where, aggregate, predicate = self.base(typed)
        p = predicate()
        parts = [p, f"NOT ({p})", unknown(p)]
        letters = "T" * len(items)
        whole = self.select(items, from_text, where)
        if not aggregate:
            return seed, Check(whole, [self.select(items, from_text, where, part) for part in parts], letters)
        names = [f"G{i + 1}" for i in range(len(items))]
        named = [f"{item} AS {name}" for item, name in zip(items, names)]
        union = " UNION ALL ".join(self.select(named, from_text, where, part) for part in parts)
        combine = []
        for item, name in zip(items, names):
            function = item.split("(", 1)[0]
            combine.append(f"{'SUM' if function == 'COUNT' else function}(U.{name})")
        return seed, Check(whole, [f"SELECT {', '.join(combine)} FROM ({union}) U"], letters)

    def count(self, typed):
        seed, _, from_text, _, _, predicate = self.base(typed)
        # A sub-query inside an aggregate is refused (SQL-92): most predicates go without.
        p = predicate(self.chance(0.3))
        return seed, Check(f"SELECT COUNT(*) FROM {from_text} WHERE {p}",
                           [f"SELECT COALESCE(SUM(CASE WHEN {p} THEN 1 ELSE 0 END), 0) FROM {from_text}"], "I")

    def query(self, typed):
        """Any query: plain, aggregate, grouped with HAVING, DISTINCT, or a set operation."""
        seed, items, from_text, where, aggregate, predicate = self.base(typed)
        text = self.select(items, from_text, where)
        if typed and not aggregate and self.chance(0.3) and "param-aggregate" not in self.avoid:
            # Parameters inside aggregates and functions once the literals become parameters.
            scope_items = ["COUNT(*)"]
            value = self.rnd.choice(["K", "D3"])
            alias = from_text.split()[1]
            shaped = [
                f"COALESCE(MAX({alias}.{value} + {self.rnd.choice(['1', '2', '0.5'])}), 1)",
                f"NULLIF(MAX({alias}.{value} + 1), 0)",
                f"COALESCE(SUM({alias}.{value} * 2), 0)",
                f"MAX(NULLIF(7, {alias}.K))",
                f"MAX({alias}.{value}) + 1",
                f"COALESCE(MAX({alias}.K), 3)",
                f"SUM(CASE WHEN {alias}.K > 1 THEN {alias}.D3 ELSE 0 END)",
                f"MAX({alias}.V || 'x')", f"MIN('x' || {alias}.V)",
            ]
            scope_items += self.rnd.sample(shaped, self.rnd.randint(1, 3))
            text = f"SELECT {alias}.K, {', '.join(scope_items)} FROM {from_text}"
            if where:
                text += f" WHERE {where}"
            text += f" GROUP BY {alias}.K"
            if self.chance(0.5):
                text += self.rnd.choice([" HAVING COUNT(*) > 1", f" HAVING MAX({alias}.K + 1) BETWEEN 0 AND 5",
                                         f" HAVING MAX({alias}.K) > 1"])
            return seed, text, "T" * (1 + len(scope_items))
        if not aggregate and self.chance(0.15):
            text = text.replace("SELECT ", "SELECT DISTINCT ", 1)
        elif not aggregate and self.chance(0.15):
            other = self.select(items, from_text, predicate())
            text = f"{text} {self.rnd.choice(['UNION', 'UNION ALL'])} {other}"
        return seed, text, "T" * len(items)

    def param(self, typed):
        for _ in range(50):
            seed, text, letters = self.query(typed)
            replaced = parameterize(text, self.rnd, self.avoid)
            if replaced:
                sql, params = replaced
                return seed, Check(sql, [text], letters, " ".join(f"param {t} {v}" for t, v in params))
        return seed, Check(text, [text], letters)

    def modes(self, typed):
        seed, text, letters = self.query(typed)
        mode = self.rnd.choice(MODES)
        return seed, Check(text, [text], letters, " ".join(f"set {m}" for m in mode))

    def pieces(self, typed):
        if typed:
            g = self.typed
            from_text, scope = g.from_clause()
            items = [g.expr(scope, "txt") for _ in range(self.rnd.randint(1, 3))]
            text = self.select(items, from_text, g.predicate(scope) if self.chance(0.3) else None)
            letters = "T" * len(items)
            seed = "RandomTypes.seed"
        else:
            seed, text, letters = self.query(False)
        return seed, Check(text, [text], letters, f"pieces {self.rnd.randint(1, 5)}")

    def fits(self, typed):
        if typed and self.chance(0.6):
            g = self.typed
            from_text, scope = g.from_clause()
            families = [self.rnd.choice(["dec", "dec", "int", "txt"]) for _ in range(self.rnd.randint(1, 3))]
            items = [g.expr(scope, f) for f in families]
            if self.chance(0.4):
                items = [f"{self.rnd.choice(['SUM', 'MAX', 'MIN'])}({i})" if f != "txt" else f"MAX({i})"
                         for i, f in zip(items, families)]
            text = self.select(items, from_text, None)
            seed, letters = "RandomTypes.seed", "T" * len(items)
        else:
            seed, text, letters = self.query(typed)
        return seed, Check(text, [text], letters, "fits")

    # ---- parameters as select items of sub-queries

    SUBPARAM_VALUES = [
        ("int", "2"), ("int", "-7"), ("int", "2147483647"), ("int", "0"),
        ("double", "2.5E0"), ("double", "-1.5E0"), ("double", "1.9E0"),
        ("numeric", "1.9"), ("numeric", "-0.01"), ("numeric", "12345678901234567890.5"), ("numeric", "2.5"),
        ("char", "'hello'"), ("char", "'ab'"), ("char", "'2'"), ("char", "'zz'"),
    ]

    def subparam(self, typed):
        kind, value = self.rnd.choice(self.SUBPARAM_VALUES)
        inner = self.rnd.choice(["M", "N"])
        # A scalar sub-query gives one row at most: K = 1 and K IS NULL hold for one row of each table.
        inner_where = self.rnd.choice(["", " WHERE Y.K = 1", " WHERE Y.K > 1", " WHERE Y.K IS NULL"])
        scalar_where = self.rnd.choice([" WHERE Y.K = 1", " WHERE Y.K IS NULL", " WHERE Y.K = 0"])
        outer = self.rnd.choice(["M", "N"])
        outer_where = self.rnd.choice(["", " WHERE X.K < 3"])
        compare = self.rnd.choice(["2", "1.5", "'ab'", "2.5E0", "-1"])
        op = self.rnd.choice(random_queries.OPERATORS)
        shapes = [
            ("T", "SELECT (SELECT {p} FROM {i} Y{sw}) FROM {o} X{ow}"),
            ("TT", "SELECT X.K, (SELECT MAX({p}) FROM {i} Y{iw}) FROM {o} X{ow}"),
            ("T", "SELECT MAX(D.X) FROM (SELECT {p} AS X FROM {i} Y{iw}) D"),
            ("TT", "SELECT MIN(D.X), COUNT(*) FROM (SELECT {p} AS X FROM {i} Y{iw}) D"),
            ("T", "SELECT D.X FROM (SELECT {p} AS X FROM {i} Y{iw}) D WHERE D.X " + op + " " + compare),
            ("TT", "SELECT D.X, D.K FROM (SELECT {p} AS X, Y.K FROM {i} Y{iw}) D"),
            ("T", "SELECT D.X FROM (SELECT {p} AS X FROM {i} Y{iw} UNION SELECT {p} AS X FROM {i} Y) D"),
            ("T", "SELECT X.K FROM {o} X WHERE X.K IN (SELECT {p} FROM {i} Y{iw})"),
            ("T", "SELECT X.K FROM {o} X WHERE X.V NOT IN (SELECT {p} FROM {i} Y{iw})"),
            ("T", "SELECT X.K FROM {o} X WHERE X.D3 IN (SELECT {p} FROM {i} Y{iw})"),
            ("T", "SELECT X.K FROM {o} X WHERE X.K = (SELECT MAX({p}) FROM {i} Y{iw})"),
        ]
        letters, shape = self.rnd.choice(shapes)
        fill = dict(i=inner, iw=inner_where, sw=scalar_where, o=outer, ow=outer_where)
        statement = shape.format(p="?", **fill)
        expected = shape.format(p=value, **fill)
        count = statement.count("?")
        options = " ".join(f"param {kind} {value}" for _ in range(count))
        return "RandomTypes.seed", Check(statement, [expected], letters, options)

    def subarith(self, typed):
        if not hasattr(self, "arithmetic"):
            self.arithmetic = subquery_arithmetic.SubqueryArithmetic(self.rnd)
        return "RandomTypes.seed", Check(*self.arithmetic.next())

    def keyseek(self, typed):
        if not hasattr(self, "keys"):
            self.keys = key_comparisons.KeyComparisons(self.rnd)
        return "RandomKeys.seed", Check(*self.keys.next())

    # ---- sums and averages over DECIMAL

    DECIMAL_COLUMNS = {"N": [("D1", 37), ("D2", 0), ("D3", 2)], "M": [("D3", 2)]}

    def decsum(self, typed):
        g = self.typed
        first = self.rnd.choice(["N", "M"])
        scope = [("X", first)]
        from_text = f"{first} X"
        if self.chance(0.5):
            second = self.rnd.choice(["N", "M"])
            kind = self.rnd.choice(["JOIN", "LEFT JOIN", "CROSS JOIN"])
            from_text += f" {kind} {second} Y" + ("" if kind == "CROSS JOIN" else " ON X.K " +
                                                  self.rnd.choice(["=", "<=", "<>"]) + " Y.K")
            scope.append(("Y", second))
        alias, table = self.rnd.choice(scope)
        column, scale = self.rnd.choice(self.DECIMAL_COLUMNS[table])
        value = f"{alias}.{column}"
        if self.chance(0.2):
            value = f"({value} + {alias}.{column})"
        # An average of exact values is described with an implementation's scale and rounding:
        # it is checked to lie between the least and the greatest value, and to fit its type.
        function = self.rnd.choice(["SUM", "SUM", "AVG"])
        distinct = "DISTINCT " if self.chance(0.15) else ""
        where = ""
        if self.chance(0.4):
            where = " WHERE " + g.predicate([(a, TYPED[t]) for a, t in scope], 1, False)
        grouped = self.chance(0.3)
        key = "X.K, " if grouped else ""
        group = " GROUP BY X.K" if grouped else ""
        letters = ("T" if grouped else "") + "T"
        if function == "SUM":
            statement = f"SELECT {key}SUM({distinct}{value}) FROM {from_text}{where}{group}"
            expected = (f"SELECT {key}SUM({distinct}CAST({value} AS DECIMAL(38, {scale}))) "
                        f"FROM {from_text}{where}{group}")
            return "RandomTypes.seed", Check(statement, [expected], letters, "fits")
        if self.chance(0.5):
            statement = f"SELECT {key}AVG({distinct}{value}) FROM {from_text}{where}{group}"
            return "RandomTypes.seed", Check(statement, [statement], letters, "fits")
        average = f"AVG({distinct}{value})"
        statement = (f"SELECT {key}CASE WHEN {average} BETWEEN MIN({value}) AND MAX({value}) THEN 1 "
                     f"WHEN {average} IS NULL THEN 0 ELSE 2 END FROM {from_text}{where}{group}")
        expected = f"SELECT {key}CASE WHEN COUNT({value}) > 0 THEN 1 ELSE 0 END FROM {from_text}{where}{group}"
        return "RandomTypes.seed", Check(statement, [expected], letters)

    # ---- CAST to CHAR(n)

    def castchar(self, typed):
        g = self.typed
        table = self.rnd.choice(["N", "M"])
        scope = [("X", TYPED[table])]
        source = self.rnd.choice(["X.V", "X.V", "X.K", "X.D3", "'ab'", "''", "'a b'"] +
                                 (["X.C", "X.V || X.C", "X.SI", "RTRIM(X.C)"] if table == "N" else []))
        size = self.rnd.randint(12, 20)
        where = f" WHERE {g.predicate(scope, 1, False)}" if self.chance(0.3) else ""
        cast = f"CAST({source} AS CHAR({size}))"
        if self.chance(0.5):
            statement = f"SELECT {{fn LENGTH({cast} || '|')}} FROM {table} X{where}"
            expected = f"SELECT CASE WHEN {source} IS NULL THEN NULL ELSE {size + 1} END FROM {table} X{where}"
            return "RandomTypes.seed", Check(statement, [expected], "I")
        statement = f"SELECT {cast} || '|' FROM {table} X{where}"
        return "RandomTypes.seed", Check(statement, [statement], "T", "fits")

    # ---- case mapping of multi-byte text under the operators that materialise rows

    TEXT_COLUMNS = [("T1", "S", "A"), ("T2", "S", "A"), ("T4", "S", "K")]

    def textcase(self, typed):
        table, column, key = self.rnd.choice(self.TEXT_COLUMNS)
        value = f"X.{column}"
        for _ in range(self.rnd.randint(1, 2)):
            value = self.rnd.choice([f"UPPER({value})", f"LOWER({value})", f"{{fn UCASE({value})}}",
                                     f"{{fn LCASE({value})}}"])
        if self.chance(0.2):
            value = f"({value} || X.{column})"
        plain = f"SELECT {value} FROM {table} X"
        roll = self.rnd.random()
        if roll < 0.3:
            return "RandomText.seed", Check(f"{plain} ORDER BY 1", [plain], "T", "fits")
        if roll < 0.5:
            statement = f"SELECT {value}, X.{key} FROM {table} X ORDER BY 2, 1"
            return "RandomText.seed", Check(statement, [f"SELECT {value}, X.{key} FROM {table} X"], "TT")
        if roll < 0.65:
            statement = f"SELECT DISTINCT {value} FROM {table} X"
        elif roll < 0.8:
            statement = f"SELECT {value}, COUNT(*) FROM {table} X GROUP BY {value}"
            return "RandomText.seed", Check(statement, [statement], "TT", "fits")
        elif roll < 0.9:
            statement = f"{plain} UNION SELECT {value} FROM {table} X WHERE X.{key} > 2"
        else:
            statement = f"SELECT Y.V FROM (SELECT DISTINCT {value} AS V FROM {table} X) Y"
        # A distinct or united value is one of the plain ones, each once.
        return "RandomText.seed", Check(statement, [f"{plain} GROUP BY {value}"], "T", "fits")

    # ---- conditions that may raise, over inner joins

    RAISING = [
        "ABS({a}.SI) > 0", "-{a}.SI > -10", "{a}.BI + 1 > 0", "-{a}.BI < 0", "{a}.TI * 100 > 0",
        "{a}.SI * {a}.SI > 1", "ABS({a}.BI) > 1", "1 / {a}.D3 > 0", "{a}.K / {a}.D3 > 0",
        "CAST({a}.V AS INTEGER) > 0", "CAST({a}.D2 AS SMALLINT) > 0", "{a}.D2 * 10 > 0", "{a}.D1 * 10 > 0",
        "{a}.U - 1 > 0", "CAST({a}.SI AS TINYINT) <> 0", "{{fn MOD({a}.K, {a}.TI)}} = 0", "SQRT({a}.F) > 1",
        "LOG({a}.F) > 0", "{a}.BI - 1 < 0", "CAST({a}.BI AS INTEGER) > 0",
    ]

    def joinfilter(self, typed):
        g = self.typed
        tables = [self.rnd.choice(["N", "N", "M"]) for _ in range(self.rnd.choice([2, 2, 3]))]
        aliases = [f"X{i + 1}" for i in range(len(tables))]
        scope = list(zip(aliases, [TYPED[t] for t in tables]))
        comma = self.chance(0.3)
        joins = []
        for i in range(1, len(tables)):
            joins.append(f"{aliases[self.rnd.randrange(i)]}.K = {aliases[i]}.K")
        if comma:
            from_text = ", ".join(f"{t} {a}" for t, a in zip(tables, aliases))
            conditions = list(joins)
        else:
            from_text = f"{tables[0]} {aliases[0]}"
            for i in range(1, len(tables)):
                from_text += f" JOIN {tables[i]} {aliases[i]} ON {joins[i - 1]}"
            conditions = []
        n_aliases = [a for a, t in zip(aliases, tables) if t == "N"]
        for _ in range(self.rnd.randint(1, 2)):
            if n_aliases and self.chance(0.7):
                conditions.append(self.rnd.choice(self.RAISING).format(a=self.rnd.choice(n_aliases)))
            else:
                conditions.append(g.predicate(scope, 1, False))
        self.rnd.shuffle(conditions)
        items = [f"{aliases[0]}.K"] + ([f"{aliases[-1]}.V"] if self.chance(0.5) else [])
        statement = f"SELECT {', '.join(items)} FROM {from_text} WHERE {' AND '.join(conditions)}"
        return "RandomTypes.seed", Check(statement, [statement], "T" * len(items), "set engine.3=N")

    # ---- LIKE over casts and expressions, with the pattern as parameter, literal and column

    # Values to match, per seed: (table, key column, expressions of the alias X).
    LIKECAST_VALUES = {
        "RandomTypes.seed": [
            ("N", "K", [
                "CAST(X.K AS VARCHAR(20))", "CAST(X.K AS CHAR(3))", "CAST(X.K + 1 AS VARCHAR(20))",
                "CAST(ABS(X.K) AS VARCHAR(20))", "CAST(X.K + 0.5 AS VARCHAR(10))", "CAST(-X.K AS VARCHAR(5))",
                "{fn CONVERT(X.K, SQL_VARCHAR)}", "{fn CONVERT(X.SI, SQL_VARCHAR)}", "CAST(X.TI AS CHAR(6))",
                "CAST(X.BI AS VARCHAR(25))", "CAST(X.U AS VARCHAR(12))", "CAST(X.D3 AS VARCHAR(10))",
                "CAST(X.D3 * 2 AS VARCHAR(12))", "{fn CONVERT(X.D2, SQL_VARCHAR)}", "CAST(X.D1 AS VARCHAR(45))",
                "CAST(X.F AS VARCHAR(24))", "{fn CONVERT(X.F, SQL_VARCHAR)}", "CAST(X.F * 2 AS VARCHAR(24))",
                "CAST(X.K * 1.5E0 AS VARCHAR(24))", "CAST(X.DT AS VARCHAR(10))", "CAST(X.DT AS CHAR(12))",
                "{fn CONVERT(X.DT, SQL_VARCHAR)}", "CAST(X.TS AS VARCHAR(30))", "CAST(X.TS AS CHAR(26))",
                "CAST(X.V AS VARCHAR(2))", "CAST(X.V AS VARCHAR(1))", "CAST(X.V AS CHAR(2))", "CAST(X.C AS VARCHAR(1))",
                "CAST(X.V AS CHAR(6))", "{fn CONVERT(X.V, SQL_WVARCHAR)}", "CAST(X.V AS WVARCHAR(2))",
                "UPPER(X.V)", "X.V || X.C", "CAST(X.K AS VARCHAR(20)) || X.V", "SUBSTRING(X.V, 2, 2)",
                "RTRIM(X.C)", "X.C", "X.V", "CAST(X.V || 'xy' AS VARCHAR(3))", "LOWER(CAST(X.V AS CHAR(3)))",
                "CAST(CAST(X.K AS VARCHAR(20)) AS CHAR(4))", "CAST(X.SI + X.TI AS VARCHAR(12))",
            ]),
            ("M", "K", [
                "CAST(X.K AS VARCHAR(20))", "CAST(X.K + 1 AS VARCHAR(20))", "CAST(X.D3 AS VARCHAR(10))",
                "{fn CONVERT(X.D3, SQL_VARCHAR)}", "CAST(X.DT AS VARCHAR(10))", "CAST(X.V AS VARCHAR(2))",
                "CAST(X.V AS CHAR(4))", "X.V",
            ]),
        ],
        "RandomText.seed": [
            ("T4", "K", ["CAST(X.S AS VARCHAR(3))", "CAST(X.S AS VARCHAR(1))", "CAST(X.S AS CHAR(4))",
                         "CAST(X.S AS WVARCHAR(2))", "{fn CONVERT(X.S, SQL_WVARCHAR)}", "UPPER(CAST(X.S AS VARCHAR(4)))",
                         "X.S", "CAST(X.K AS VARCHAR(4)) || X.S", "SUBSTRING(X.S, 2, 3)", "X.S || X.S"]),
            ("T1", "A", ["CAST(X.S AS VARCHAR(2))", "CAST(X.S AS VARCHAR(1))", "CAST(X.S AS CHAR(5))", "X.S",
                         "CAST(X.A AS VARCHAR(5))", "CAST(X.B + 0.5 AS VARCHAR(8))"]),
            ("T2", "A", ["CAST(X.S AS VARCHAR(2))", "CAST(X.S AS CHAR(2))", "X.S", "CAST(X.C AS CHAR(3))"]),
        ],
    }
    # Patterns without blanks or quotes (a parameter's value is one word of the record's header).
    LIKECAST_PATTERNS = [
        "%", "%1", "1%", "2%", "%0", "%0%", "%5", "-%", "%-%", "%.%", "%.5", "%5%", "_", "__", "___%", "%_",
        "_1", "1_", "%9", "%E%", "%e%", "20%", "%-01", "%-29", "%:%", "%.125", "2000-01-01", "%00%", "1.5",
        "%a%", "a%", "%b", "ab", "a_", "%B%", "A%", "%z", "%x%", "%ß%", "%ß", "S%", "Str%", "%é%", "%😀%", "_😀%",
        "%日%", "日%", "%語", "__%", "%ßß%", "ß_", "%b😀%", "%Z%",
    ]

    def likecast(self, typed):
        seed = self.rnd.choice(["RandomTypes.seed", "RandomTypes.seed", "RandomText.seed"])
        table, key, values = self.rnd.choice(self.LIKECAST_VALUES[seed])
        value = self.rnd.choice(values)
        if self.chance(0.15):
            value = f"CAST({value} AS VARCHAR({self.rnd.randint(1, 6)}))"
        pattern = self.rnd.choice(self.LIKECAST_PATTERNS)
        negated = "NOT " if self.chance(0.2) else ""
        # The pattern from a column: the one row of a derived table over a table of the seed.
        source = {"RandomTypes.seed": "M", "RandomText.seed": "T3"}[seed]
        column_from = f"{table} X, (SELECT MAX('{pattern}') AS P FROM {source}) Y"
        where = f" AND X.{key} < 4" if self.chance(0.2) else ""
        literal = f"SELECT X.{key} FROM {table} X WHERE {value} {negated}LIKE '{pattern}'{where}"
        roll = self.rnd.random()
        if roll < 0.45:
            statement = f"SELECT X.{key} FROM {table} X WHERE {value} {negated}LIKE ?{where}"
            return seed, Check(statement, [literal], "T", f"param char '{pattern}'")
        if roll < 0.6:
            # The value in the select list, matched row by row.
            statement = f"SELECT X.{key}, CASE WHEN {value} LIKE ? THEN 1 ELSE 0 END FROM {table} X"
            expected = f"SELECT X.{key}, CASE WHEN {value} LIKE '{pattern}' THEN 1 ELSE 0 END FROM {table} X"
            return seed, Check(statement, [expected], "TT", f"param char '{pattern}'")
        if roll < 0.85:
            statement = f"SELECT X.{key} FROM {column_from} WHERE {value} {negated}LIKE Y.P{where}"
            return seed, Check(statement, [literal], "T")
        # The parameter with an escape that the pattern does not use against the column without.
        statement = f"SELECT X.{key} FROM {table} X WHERE {value} {negated}LIKE ? ESCAPE '!'{where}"
        expected = f"SELECT X.{key} FROM {column_from} WHERE {value} {negated}LIKE Y.P{where}"
        return seed, Check(statement, [expected], "T", f"param char '{pattern}'")

    # ---- prepared statements executed again after executions that stop part-way

    # The value each parameter of a check is bound to for the answers compared: no row holds it,
    # so no division by (column - value) divides by zero and no guard below is ever true.
    REEXEC_VALUE = "1000"
    # Values the integer columns of Seeds/Random.seed hold: bound instead, they stop an execution
    # at the first row that holds them, if a row that holds them is reached.
    REEXEC_STOPPING = ["0", "1", "2", "3", "4"]
    # A count that would take days: no row of a fourteenfold cross join of T1 passes the
    # condition (a sum of values of 0 to 4 and NULLs is never negative), which no table alone
    # decides.
    REEXEC_ENDLESS = ("(SELECT COUNT(*) FROM " + ", ".join(f"T1 Z{i}" for i in range(1, 15)) + " WHERE " +
                      " + ".join(f"Z{i}.A" for i in range(1, 15)) + " < 0)")

    def reexec(self, typed):
        """A query over Seeds/Random.seed with a division by (column - ?), which divides by zero
        at the rows that hold the bound value, somewhere (a condition, a value, an aggregate, an
        IN sub-query), now and then a guard (CASE WHEN column = ? THEN <endless count> ...) that
        a time-out or a cancel stops, under DISTINCT, ORDER BY, GROUP BY, UNION, TOP or a derived
        table: executed with values that stop it part-way, then with REEXEC_VALUE, it must answer
        as the statement with REEXEC_VALUE written in."""
        g = self.plain
        from_text, scope, where_extra = g.from_clause()
        columns = [f"{a}.{c}" for a, c, _ in scope.columns("I")]
        conditions = [w.engine for w in where_extra]
        if self.chance(0.5):
            conditions.append(g.condition(scope).engine)
        column = self.rnd.choice(columns)
        division = f"{column} / ({column} - @D@)"
        # The value of the column, exactly, where the division does not fail.
        value = f"({division}) * 0 + {column}"
        items = [g.column(scope, self.rnd.choice(["I", "I", "T"] if scope.columns("T") else ["I"]))[0].engine
                 for _ in range(self.rnd.randint(1, 2))]
        grouped = False
        place = self.rnd.choice(["where", "where", "item", "aggregate", "having", "in"])
        if place == "where":
            conditions.append(f"{division} <= 1")
        elif place == "item":
            items.append(value)
        elif place in ("aggregate", "having"):
            grouped = True
            items = [items[0], "COUNT(*)"] + ([f"SUM({value})"] if place == "aggregate" else [])
        else:
            table, inner = self.rnd.choice([(t, c) for t, cs in random_queries.TABLES.items()
                                            for c, k in cs if k == "I"])
            conditions.append(f"{self.rnd.choice(columns)} IN (SELECT Y.{inner} FROM {table} Y "
                              f"WHERE Y.{inner} / (Y.{inner} - @D@) <= 1)")
        guarded = self.chance(0.4)
        if guarded:
            conditions.append(f"(CASE WHEN {self.rnd.choice(columns)} = @G@ THEN {self.REEXEC_ENDLESS} "
                              "ELSE 0 END) = 0")
        self.rnd.shuffle(conditions)
        where = f" WHERE {' AND '.join(conditions)}" if conditions else ""
        group = f" GROUP BY {items[0]}" if grouped else ""
        if place == "having":
            group += f" HAVING MIN({division}) <= 1"
        names = [f"C{i + 1}" for i in range(len(items))]
        select_list = ", ".join(items)
        body = f"FROM {from_text.engine}{where}{group}"
        order = " ORDER BY " + ", ".join(str(i + 1) for i in range(len(items)))
        wrap = self.rnd.choice(["plain", "distinct", "order", "union", "top", "derived"])
        if wrap == "distinct" and not grouped:
            text = f"SELECT DISTINCT {select_list} {body}"
        elif wrap == "order":
            text = f"SELECT {select_list} {body}{order}"
        elif wrap == "union" and not grouped:
            text = f"SELECT {select_list} {body} UNION SELECT {select_list} FROM {from_text.engine}"
        elif wrap == "top":
            # Every column a key: rows that tie are alike, so both sides keep the same rows.
            text = f"SELECT TOP {self.rnd.randint(1, 4)} {select_list} {body}{order}"
        elif wrap == "derived":
            named = ", ".join(f"{item} AS {name}" for item, name in zip(items, names))
            distinct = "" if grouped else "DISTINCT "
            text = f"SELECT COUNT(*), MIN(D.C1), MAX(D.C1) FROM (SELECT {distinct}{named} {body}) D"
            items = ["COUNT(*)", "MIN", "MAX"]
        else:
            text = f"SELECT {select_list} {body}"
        tokens = re.findall(r"@[DG]@", text)
        statement = re.sub(r"@[DG]@", "?", text)
        expected = re.sub(r"@[DG]@", self.REEXEC_VALUE, text)
        options = [f"param int {self.REEXEC_VALUE}" for _ in tokens]
        for _ in range(self.rnd.randint(1, 3)):
            stopping = self.rnd.choice(self.REEXEC_STOPPING)
            if guarded and self.chance(0.4):
                # The endless count at the rows that hold the value, stopped by a time-out of 1 s
                # or a cancel (it may also end before, when no such row is reached).
                word = self.rnd.choice(["timeout", "cancel"])
                values = [stopping if t == "@G@" else self.REEXEC_VALUE for t in tokens]
            else:
                word = "any"
                values = [stopping if t == "@D@" else self.REEXEC_VALUE for t in tokens]
            options.append(f"after {word} " + " ".join(values))
        return "Random.seed", Check(statement, [expected], "T" * len(items), " ".join(options))

    def make(self, oracle):
        forbidden = [re.compile(FORBIDDEN[a]) for a in sorted(self.avoid)
                     if a in FORBIDDEN and a not in OWN_FEATURES.get(oracle, ())]
        for _ in range(200):
            typed = self.chance(0.6)
            seed, check = getattr(self, oracle)(typed)
            if not any(f.search(check.sql) for f in forbidden):
                break
        return seed, check


# Features the generator can leave out (--avoid), for runs that must pass while the engine still
# fails on them; those not handled while generating leave out the checks whose statement matches.
AVOIDABLE = {
    "unary-minus": "unary minus",
    "cross-family": "comparisons of values of different type families (numbers with dates)",
    "set-derived": "EXCEPT and INTERSECT inside derived tables",
    "param-aggregate": "parameters inside aggregates",
    "short-cast": "CAST of a number or datetime to short text",
    "decimal-limits": "DECIMAL values and types at the limits of their precision",
    "pieces-cast": "CAST and concatenation in a query read in pieces",
    "literal-param": "parameters of other types than the literal's, of large values, under a minus, or more than one",
}
FORBIDDEN = {
    "decimal-limits": r"\.D[12]\b|\d{12,}|DECIMAL\(3,1\)|SUM\(",
    "pieces-cast": r"CAST\(|\|\|",
}

# The features an oracle's own checks are made of, which --avoid does not take from them: the sums
# at the limits of DECIMAL, CAST to CHAR (never read in pieces), the casts and decimal arithmetic
# of the conditions over joins (each run twice alike).
OWN_FEATURES = {
    "decsum": ("decimal-limits",),
    "castchar": ("pieces-cast",),
    "joinfilter": ("pieces-cast", "decimal-limits"),
    "likecast": ("pieces-cast", "decimal-limits"),
    "keyseek": ("pieces-cast", "decimal-limits"),
}

# Sizes in type names, which stay as they are.
TYPE_SIZE = re.compile(r"(?:CHAR|VARCHAR|DECIMAL|NUMERIC|TIMESTAMP|TIME)\s*\([0-9, ]*\)", re.I)
LITERAL = re.compile(r"'[^']*'|(?<![\w.])\d+(?:\.\d+)?(?:E[+-]?\d+)?(?![\w.])")


def parameterize(text, rnd, avoid=()):
    """The text with one to three of its literals made parameters, and the parameters' types
    and values; None when it has no literal that can be one."""
    blocked = [m.span() for m in TYPE_SIZE.finditer(text)]
    # Literals in ODBC escapes and LIKE ... ESCAPE stay.
    blocked += [m.span() for m in re.finditer(r"\{(?:d|ts|t) '[^']*'\}|ESCAPE '[^']*'", text)]
    if "param-aggregate" in avoid:
        # The arguments of aggregates stay literals.
        for m in re.finditer(r"\b(?:MIN|MAX|SUM|COUNT|AVG)\(", text):
            depth, end = 0, m.end() - 1
            for end in range(m.end() - 1, len(text)):
                depth += {"(": 1, ")": -1}.get(text[end], 0)
                if depth == 0:
                    break
            blocked.append((m.start(), end + 1))
    # Text with blanks stays too (a parameter's value is one word of the record's header).
    candidates = [m for m in LITERAL.finditer(text)
                  if not any(s <= m.start() < e for s, e in blocked) and " " not in m.group(0)]
    most = 3
    if "literal-param" in avoid:
        # One integer or text parameter: never two compared with each other, never a fraction.
        candidates = [m for m in candidates if "." not in m.group(0) and "E" not in m.group(0).upper() and
                      (m.group(0).startswith("'") or int(m.group(0)) < 100) and
                      not text[:m.start()].rstrip().endswith("-")]
        most = 1
    if not candidates:
        return None
    chosen = sorted(rnd.sample(candidates, min(len(candidates), rnd.randint(1, most))), key=lambda m: m.start())
    params = []
    pieces = []
    last = 0
    for m in chosen:
        literal = m.group(0)
        if literal.startswith("'"):
            params.append(("char", literal))
        elif "E" in literal.upper():
            params.append(("double", literal))
        elif "." in literal:
            # A decimal literal is exact: a parameter of the same value is a decimal one.
            params.append(("numeric", literal))
        elif -2 ** 31 <= int(literal) < 2 ** 31:
            params.append(("int", literal) if "literal-param" in avoid or rnd.random() < 0.8 else ("numeric", literal))
        else:
            params.append(("numeric", literal))
        pieces.append(text[last:m.start()])
        pieces.append("?")
        last = m.end()
    pieces.append(text[last:])
    return "".join(pieces), params


# ---- files and runs

def write_file(path, seed_file, checks, title):
    lines = [f"# {title}", f"seed {seed_file}", ""]
    for check in checks:
        header = f"query {check.letters} rowsort same"
        if check.options:
            header += " " + check.options
        lines += [header, check.sql, "----"] + check.expected + [""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def parse_output(text):
    """(failures [(line, problem)], skipped [(line, reason)], records run or None)."""
    failures, skipped, run = [], [], None
    current = None
    for line in text.splitlines():
        if line.startswith("FAILED "):
            where = line[len("FAILED "):].split(": ", 1)[0]
            current = [int(where.rsplit(":", 1)[1]) if ":" in where else 0, ""]
            failures.append(current)
        elif line.startswith("SKIPPED "):
            where, reason = line[len("SKIPPED "):].split(": ", 1)
            skipped.append((int(where.rsplit(":", 1)[1]), reason))
            current = None
        elif line.startswith("CorpusRunner"):
            match = re.search(r"records: (\d+)", line)
            run = int(match.group(1)) if match else None
            current = None
        elif current is not None and line.startswith("  "):
            current[1] += line.strip() + "\n"
    return [(w, p.strip()) for w, p in failures], skipped, run


def refusal(oracle, problem):
    """The kind of refusal when a check whose two sides fail differently is still no finding:
    each side fails with a class-42, class-22, 07006 or HYC00 state (the engine may meet either error
    first), or, where only the expected statements hold the predicate (partition, count), they
    fail with one and the statement succeeds, or (joinfilter) the statement run without the
    optimizer's rewrites fails with a class-22 state where the rewritten one succeeds; None
    otherwise."""
    match = re.match(r"the expected statements (?:fail with (\w+): .*|succeed); "
                     r"the statement (?:fails with (\w+): .*|succeeds)$", problem)
    if not match:
        return None
    expected, actual = match.group(1), match.group(2)

    def refused(state):
        return state is not None and (state[:2] in ("42", "22") or state in ("HYC00", "07006"))

    if refused(expected) and refused(actual):
        return "both-refuse"
    if oracle == "joinfilter" and expected is None and actual is not None and actual[:2] == "22":
        # Without the optimizer's rewrites the conditions meet rows (of a cross product, or
        # before another condition drops them) that the rewritten query need not reach.
        return "unrewritten-raises"
    if oracle in ("partition", "count") and refused(expected) and actual is None:
        return "predicate-refused"
    return None


class Tally:
    def __init__(self):
        self.checks = 0
        self.agreed = 0
        self.skipped = 0
        self.refused = 0
        self.skip_states = {}
        self.findings = []
        # Executions that were to stop part-way (reexec), and those that did.
        self.interrupted = 0
        self.stopped = 0


def run_checks(oracle, seed_file, checks, folder, runner, driver, tally, tag, env, runner_options=(), size=0):
    """Runs the checks through the runner, at most size (0: all) to a process, again from the one
    after a crash or hang."""
    start = 0
    batch = 0
    while start < len(checks):
        part = checks[start:start + size] if size else checks[start:]
        path = os.path.join(folder, f"{oracle}-{tag}-{batch}.test")
        write_file(path, seed_file, part, f"{oracle} checks, written by Programs/RandomQueries/oracles.py")
        # The record starting on each line: line of the header, counted from 1.
        starts = {}
        line = 4
        for index, check in enumerate(part):
            starts[line] = index
            line += 3 + len(check.expected) + 1
        progress = os.path.join(folder, "progress")
        if os.path.exists(progress):
            os.remove(progress)
        try:
            result = subprocess.run([runner] + list(runner_options) +
                                    ["--progress", progress, driver, os.path.join(folder, "work"), path],
                                    capture_output=True, text=True, encoding="utf-8", errors="replace",
                                    timeout=BATCH_TIMEOUT, env=env)
            output, code, hung = result.stdout, result.returncode, False
        except subprocess.TimeoutExpired as expired:
            output = (expired.stdout.decode("utf-8", "replace") if isinstance(expired.stdout, bytes)
                      else (expired.stdout or ""))
            code, hung = None, True
        failures, skipped, run = parse_output(output)
        stopped = re.search(r"executions stopped part-way: (\d+) of (\d+)", output)
        if stopped:
            tally.stopped += int(stopped.group(1))
            tally.interrupted += int(stopped.group(2))
        ended = None
        refusal_skipped, refusal_failures = [], []
        if oracle in EXPECTED_REFUSAL:
            # Judged below, once the checks the runner got through are known.
            refusal_skipped, refusal_failures = skipped, failures
            skipped, failures = [], []
        for where, reason in skipped:
            tally.skipped += 1
            words = reason.split()
            state = words[3] if words[0] == "both" else words[0]
            tally.skip_states[state] = tally.skip_states.get(state, 0) + 1
        for where, problem in failures:
            check = part[starts.get(where, 0)]
            skip = refusal(oracle, problem.split("\n")[0])
            if skip:
                tally.skipped += 1
                tally.skip_states[skip] = tally.skip_states.get(skip, 0) + 1
                continue
            tally.findings.append((seed_file, check, problem))
        done = len(part) if run is not None and code in (0, 1) else None
        if done is None:
            # The process ended or hung in the record named by the progress file.
            where = None
            if os.path.exists(progress):
                with open(progress) as f:
                    match = re.search(r":(\d+)$", f.read().strip())
                where = int(match.group(1)) if match else None
            if where in starts:
                index = starts[where]
            else:
                # No place written: the record after the last one reported.
                reported = [starts[w] for w, _ in failures + skipped + refusal_failures + refusal_skipped
                            if w in starts]
                index = min(len(part) - 1, max(reported) + 1) if reported else 0
            what = "hangs (no answer within %d s)" % BATCH_TIMEOUT if hung else f"ends the process ({code})"
            tally.findings.append((seed_file, part[index], what))
            done = index + 1
            ended = index
        refusal_state = EXPECTED_REFUSAL.get(oracle)
        if refusal_state:
            # Every check must be refused as expected: a skip for another reason, a failure and
            # a check the engine answers are findings (one that ended the process is one already).
            expected_reason = f"{refusal_state} while preparing the statement"
            answered = set(range(done if ended is None else ended))
            for where, reason in refusal_skipped:
                answered.discard(starts.get(where))
                if reason.strip() == expected_reason:
                    tally.refused += 1
                else:
                    tally.findings.append((seed_file, part[starts.get(where, 0)],
                                           f"expected {expected_reason}; skipped: {reason.strip()}"))
            for where, problem in refusal_failures:
                answered.discard(starts.get(where))
                tally.findings.append((seed_file, part[starts.get(where, 0)],
                                       f"expected {expected_reason}; {problem}"))
            for index in sorted(answered):
                tally.findings.append((seed_file, part[index], f"expected {expected_reason}; answered"))
        counted = done
        tally.checks += counted
        start += done
        batch += 1
    tally.agreed = tally.checks - tally.skipped - len(tally.findings)


def describe_finding(oracle, seed, seed_file, check, problem):
    lines = [f"- oracle {oracle}, generator seed {seed}, {seed_file}: `query {check.letters} rowsort same"
             f"{' ' + check.options if check.options else ''}`",
             f"  - statement: `{check.sql}`"]
    for expected in check.expected:
        lines.append(f"  - answered by: `{expected}`")
    lines.append("  - " + problem.replace("\n", "\n    "))
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--oracle", choices=ORACLES, required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runner", nargs=2, metavar=("RUNNER", "DRIVER"), required=True)
    parser.add_argument("--findings", help="a file to append the failing checks to")
    parser.add_argument("--batch", type=int, default=0,
                        help="the most checks one runner process takes (default: all, 40 for reexec)")
    parser.add_argument("--runner-option", action="append", default=[],
                        help="an option for the runner (--runner-option=--set --runner-option=engine.9=Y)")
    parser.add_argument("--avoid", default="", help="features to leave out, separated by commas: " +
                        "; ".join(f"{k} ({v})" for k, v in AVOIDABLE.items()))
    arguments = parser.parse_args(argv)
    if arguments.oracle == "rollback":
        # Its checks are sessions of records with SQLite's answers, run as one corpus file.
        return kept_changes.run(arguments.oracle, arguments)
    out = arguments.out
    os.makedirs(os.path.join(out, "Seeds"), exist_ok=True)
    for seed_file in ("Random.seed", "RandomTypes.seed", random_queries.TEXT_SEED_FILE, "RandomKeys.seed"):
        shutil.copyfile(os.path.join(CORPUS, "Seeds", seed_file), os.path.join(out, "Seeds", seed_file))
    avoid = [a for a in arguments.avoid.split(",") if a]
    unknown_features = [a for a in avoid if a not in AVOIDABLE]
    if unknown_features:
        parser.error(f"unknown features: {', '.join(unknown_features)}")
    oracles = Oracles(arguments.seed, avoid)
    by_seed = {"Random.seed": [], "RandomTypes.seed": [], random_queries.TEXT_SEED_FILE: [], "RandomKeys.seed": []}
    for _ in range(arguments.count):
        seed_file, check = oracles.make(arguments.oracle)
        by_seed[seed_file].append(check)
    env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
    tally = Tally()
    runner, driver = arguments.runner
    for seed_file, checks in by_seed.items():
        run_checks(arguments.oracle, seed_file, checks, out, runner, driver, tally, seed_file.split(".")[0], env,
                   arguments.runner_option, arguments.batch or BATCH_SIZE.get(arguments.oracle, 0))
    tally.agreed = tally.checks - tally.skipped - len(tally.findings)
    states = ", ".join(f"{s} {n}" for s, n in sorted(tally.skip_states.items()))
    refused = f" (refused as expected: {tally.refused})" if arguments.oracle in EXPECTED_REFUSAL else ""
    stopped = (f"; executions stopped part-way: {tally.stopped} of {tally.interrupted}"
               if tally.interrupted else "")
    print(f"oracles: {arguments.oracle} seed {arguments.seed}: {tally.checks} checks, {tally.agreed} agree"
          f"{refused}, {tally.skipped} skipped ({states}), {len(tally.findings)} fail{stopped}")
    texts = [describe_finding(arguments.oracle, arguments.seed, s, c, p) for s, c, p in tally.findings]
    for text in texts:
        print(text)
    if arguments.findings and texts:
        with open(arguments.findings, "a", encoding="utf-8") as f:
            f.write("\n".join(texts) + "\n")
    return 1 if tally.findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
