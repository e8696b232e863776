"""Writes a corpus file of random SELECTs over the tables of Corpus/Seeds/Random.seed, each with
SQLite's answer, and optionally runs the driver's corpus runner on it.

The queries stay in the part of SQL that SQLite and this engine read alike: integer and character
columns compared with values of their own type, no division, no AVG (no floating-point results),
no LIMIT or TOP, no ORDER BY but with --text (every query is compared with rowsort), no bare NULL, only grouped
columns beside aggregates. They mix join kinds (inner, left, right, full, cross, comma), AND, OR
and NOT over conditions that are often UNKNOWN, IN lists, IN, EXISTS, ANY and ALL over
sub-queries (some correlated), BETWEEN, LIKE, COALESCE and CASE, scalar sub-queries, derived
tables, GROUP BY with HAVING, DISTINCT, UNION and UNION ALL. SQLite has no ANY or ALL: a query
using them is answered by SQLite from an equivalent three-valued rewriting, and its record names
the difference "quantified-comparisons".

The same seed gives the same file. The output folder gets the corpus file Random<seed>.test,
a copy of the seed under Seeds/ and of Differences.txt, so that it reads as a corpus folder; the
file is checked against SQLite with sqlite_check.py before the runner sees it. A seed that fails
against the driver is kept: copy its file into Tests/SQLEngine/Corpus (it names Random.seed, which
lives there).

With --text the tables are those of Corpus/Seeds/RandomText.seed, whose character columns hold
multi-byte text filling their declared length, the literals and LIKE patterns are multi-byte too,
and a query now and then ends with an ORDER BY that materialises its rows.

With --wide the tables are those of Corpus/Seeds/RandomWide.seed, where a wide column (WVARCHAR,
WCHAR, WLONGVARCHAR) stands beside each narrow one: every text operation meets narrow and wide
values alike and against each other (comparisons, IN, ANY and ALL, joins, UNION, COALESCE), over
characters whose UTF-16 code units or bytes order otherwise than their code points; text appears
more often, and half the queries end with an ORDER BY of every result column (each ascending or
descending), whose record keeps SQLite's row order (nosort).

With --scalar the queries are those of ScalarGenerator: uncorrelated scalar sub-queries whose
plans materialise rows (DISTINCT, GROUP BY, HAVING), in every place a value can stand.

With --nested the conditional values nest: COALESCE, NULLIF, IFNULL, the searched and the simple
CASE in one another's arguments, a few levels deep (within SQLite's parser depth), in the select
list, in conditions and inside aggregates.

usage: random_queries.py --seed N [--count M] [--text|--wide] [--scalar] [--nested] --out FOLDER
                          [--runner RUNNER DRIVER [--runner-option OPTION]...]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(HERE, "..", "..", "Corpus"))
sys.path.insert(0, os.path.join(HERE, "..", "Corpus"))
import sqlite_check  # noqa: E402

SEED_FILE = "Random.seed"
MAX_VALUES = 60

# The tables: name, then (column, kind) with kind "I" (INTEGER) or "T" (character, narrow or wide).
NARROW_TABLES = {
    "T1": [("A", "I"), ("B", "I"), ("S", "T")],
    "T2": [("A", "I"), ("C", "I"), ("S", "T")],
    "T3": [("B", "I"), ("D", "I")],
    "T4": [("K", "I"), ("S", "T")],
}
# With --wide: Seeds/RandomWide.seed, a wide column W beside each narrow S.
WIDE_TABLES = {
    "T1": [("A", "I"), ("B", "I"), ("S", "T"), ("W", "T")],
    "T2": [("A", "I"), ("C", "I"), ("S", "T"), ("W", "T")],
    "T3": [("B", "I"), ("D", "I")],
    "T4": [("K", "I"), ("S", "T"), ("W", "T")],
}
# The tables of the generator at work (set by Generator).
TABLES = dict(NARROW_TABLES)
# The column shapes of the FROM items: the tables, and the derived tables of the query being
# written (added as they are made).
SHAPES = dict(TABLES)
TEXTS = ["", "a", "ab", "b", "ba", "c", "abc", "zz"]
LIKE_PATTERNS = ["a%", "%b", "_", "%", "a_", "%a%", ""]
# With --text: Seeds/RandomText.seed, whose character columns are filled to their declared length
# with multi-byte characters, the literals and patterns to match, and now and then an ORDER BY
# (the answers are still compared as sets of rows: the sort only materialises them).
TEXT_SEED_FILE = "RandomText.seed"
TEXT_TEXTS = ["", "é", "ßß", "ß", "日本語", "日", "a😀b", "ab😀", "ßßß", "éée", "Straße", "日本語日本語", "a"]
TEXT_LIKE_PATTERNS = ["é%", "%語", "_", "___", "%😀%", "ß_", "%ß", "%", "", "a_b", "日%"]
# With --wide: Seeds/RandomWide.seed, literals on either side of every character that orders
# otherwise by UTF-16 unit or byte than by code point, and patterns over them.
WIDE_SEED_FILE = "RandomWide.seed"
WIDE_TEXTS = ["", "a", "b", "Z", "ā", "中", "Ｚ", "ﬁ", "�", "😀", "𝄞", "aＺ", "a😀", "Ｚb", "😀b", "bā",
              "aaaa", "aaaaＺ", "aaaa😀", "􏿿", "", "퟿"]
WIDE_LIKE_PATTERNS = ["a%", "%😀", "_", "__", "%Ｚ%", "ā%", "%b", "%", "", "a_", "a😀%", "😀_"]
OPERATORS = ["=", "<>", "<", "<=", ">", ">="]


class Text:
    """An expression written twice: for the engine and for SQLite (which differ only for ANY and
    ALL). A nested value (Generator.nested_value) also says whether a column gives its type."""

    def __init__(self, engine, lite=None, typed=True):
        self.engine = engine
        self.lite = engine if lite is None else lite
        self.typed = typed

    def map(self, fn):
        """Both texts through fn, which must draw no random numbers (they would differ)."""
        return Text(fn(self.engine), fn(self.lite))


def quantified_rewriting(quantifier, compared, exists):
    """SQLite's three-valued rewriting of a comparison with ANY or ALL of a sub-query: compared is
    the comparison with the sub-query's column, exists(test) the EXISTS over the sub-query's rows
    that pass the test."""
    if quantifier == "ANY":
        return (f"(CASE WHEN {exists(compared)} THEN 1 WHEN {exists(compared + ' IS NULL')} THEN NULL "
                f"ELSE 0 END) = 1")
    return (f"(CASE WHEN {exists('NOT ' + compared)} THEN 0 WHEN {exists(compared + ' IS NULL')} "
            f"THEN NULL ELSE 1 END) = 1")


def join_texts(separator, parts):
    return Text(separator.join(p.engine for p in parts), separator.join(p.lite for p in parts))


class Scope:
    """The correlation names in reach and their tables."""

    def __init__(self, items, outer=None):
        self.items = items  # list of (alias, table)
        self.outer = outer

    def columns(self, kind=None):
        return [(a, c, k) for a, t in self.items for c, k in SHAPES[t] if kind is None or k == kind]


class Generator:
    def __init__(self, seed, text=False, wide=False, nested=False):
        self.rnd = random.Random(seed)
        self.text = text
        self.wide = wide
        self.nested = nested
        self.texts = WIDE_TEXTS if wide else (TEXT_TEXTS if text else TEXTS)
        self.like_patterns = WIDE_LIKE_PATTERNS if wide else (TEXT_LIKE_PATTERNS if text else LIKE_PATTERNS)
        # How often a condition, a sub-query or a join compares text rather than integers.
        self.text_share = 0.5 if wide else 0.3
        self.sub_text_share = 0.45 if wide else 0.25
        self.join_integer_share = 0.55 if wide else 0.8
        self.ordered = False
        TABLES.clear()
        TABLES.update(WIDE_TABLES if wide else NARROW_TABLES)
        SHAPES.clear()
        SHAPES.update(TABLES)
        self.alias_count = 0
        self.quantified = False

    def chance(self, p):
        return self.rnd.random() < p

    def new_alias(self, prefix):
        self.alias_count += 1
        return f"{prefix}{self.alias_count}"

    # ---- values

    def literal(self, kind):
        if kind == "I":
            return Text(str(self.rnd.randint(-1, 5)))
        return Text("'" + self.rnd.choice(self.texts) + "'")

    def column(self, scope, kind=None, outer_p=0.0):
        """A column reference of the given kind, now and then of an outer query."""
        source = scope
        if scope.outer is not None and self.chance(outer_p):
            source = scope.outer
        columns = source.columns(kind)
        if not columns:
            columns = scope.columns(kind)
        if not columns:
            return None
        alias, name, k = self.rnd.choice(columns)
        return Text(f"{alias}.{name}"), k

    def int_value(self, scope, outer_p=0.0, allow_literal=True):
        picked = self.column(scope, "I", outer_p)
        if picked is None or (allow_literal and self.chance(0.1)):
            return self.literal("I")
        text = picked[0]
        if self.chance(0.15):
            addend = self.rnd.randint(1, 3)
            text = text.map(lambda t: f"{t} + {addend}")
        return text

    # ---- conditions

    def condition(self, scope, depth=0, allow_sub=True, outer_p=0.0):
        roll = self.rnd.random()
        if depth < 2 and roll < 0.25:
            op = self.rnd.choice([" AND ", " OR "])
            left = self.condition(scope, depth + 1, allow_sub, outer_p)
            right = self.condition(scope, depth + 1, allow_sub, outer_p)
            return Text(f"({left.engine}{op}{right.engine})", f"({left.lite}{op}{right.lite})")
        if depth < 2 and roll < 0.35:
            inner = self.condition(scope, depth + 1, allow_sub, outer_p)
            return inner.map(lambda t: f"NOT ({t})")
        if allow_sub and roll < 0.55:
            return self.sub_condition(scope, depth)
        return self.simple_condition(scope, outer_p)

    def simple_condition(self, scope, outer_p=0.0):
        roll = self.rnd.random()
        kind = "T" if self.chance(self.text_share) and scope.columns("T") else "I"
        picked = self.column(scope, kind, outer_p)
        if picked is None:
            kind = "I"
            picked = self.column(scope, "I", outer_p)
        left = picked[0]
        if self.nested and self.chance(0.25):
            left = self.nested_value(scope, kind, self.rnd.randint(1, 4))
        if roll < 0.12:
            negated = " NOT" if self.chance(0.5) else ""
            return left.map(lambda t: f"{t} IS{negated} NULL")
        if roll < 0.25:
            values = [self.literal(kind).engine for _ in range(self.rnd.randint(1, 4))]
            if kind == "I" and self.chance(0.3):
                values.append("CAST(NULL AS INTEGER)")
            negated = " NOT" if self.chance(0.4) else ""
            return left.map(lambda t: f"{t}{negated} IN ({', '.join(values)})")
        if kind == "I" and roll < 0.33:
            low, high = sorted(self.rnd.randint(-1, 5) for _ in range(2))
            negated = " NOT" if self.chance(0.3) else ""
            return left.map(lambda t: f"{t}{negated} BETWEEN {low} AND {high}")
        if kind == "T" and roll < 0.35:
            pattern = self.rnd.choice(self.like_patterns)
            negated = " NOT" if self.chance(0.3) else ""
            return left.map(lambda t: f"{t}{negated} LIKE '{pattern}'")
        op = self.rnd.choice(OPERATORS)
        if self.chance(0.6):
            other = self.column(scope, kind, outer_p)
            right = other[0] if other is not None else self.literal(kind)
        else:
            right = self.literal(kind)
        if kind == "I" and self.chance(0.2):
            right = self.int_value(scope, outer_p)
        return Text(f"{left.engine} {op} {right.engine}", f"{left.lite} {op} {right.lite}")

    def sub_query_parts(self, scope, kind):
        """FROM, WHERE and the one column of a sub-query, correlated now and then."""
        table = self.rnd.choice([t for t, cols in TABLES.items() if any(k == kind for _, k in cols)])
        alias = self.new_alias("Y")
        inner = Scope([(alias, table)], outer=scope)
        column = self.rnd.choice([c for c, k in TABLES[table] if k == kind])
        where = None
        if self.chance(0.7):
            where = self.condition(inner, depth=1, allow_sub=False, outer_p=0.4)
        return f"{table} {alias}", where, Text(f"{alias}.{column}")

    def sub_condition(self, scope, depth):
        kind = "T" if self.chance(self.sub_text_share) and scope.columns("T") else "I"
        left = self.column(scope, kind)[0]
        source, where, column = self.sub_query_parts(scope, kind)
        where_engine = f" WHERE {where.engine}" if where else ""
        where_lite = f" WHERE {where.lite}" if where else ""
        roll = self.rnd.random()
        if roll < 0.3:
            negated = " NOT" if self.chance(0.5) else ""
            return Text(f"{left.engine}{negated} IN (SELECT {column.engine} FROM {source}{where_engine})",
                        f"{left.lite}{negated} IN (SELECT {column.lite} FROM {source}{where_lite})")
        if roll < 0.55:
            negated = "NOT " if self.chance(0.4) else ""
            return Text(f"{negated}EXISTS (SELECT * FROM {source}{where_engine})",
                        f"{negated}EXISTS (SELECT * FROM {source}{where_lite})")
        if roll < 0.7:
            op = self.rnd.choice(OPERATORS)
            aggregate = self.rnd.choice(["MAX", "MIN"] + (["COUNT", "SUM"] if kind == "I" else []))
            return Text(f"{left.engine} {op} (SELECT {aggregate}({column.engine}) FROM {source}{where_engine})",
                        f"{left.lite} {op} (SELECT {aggregate}({column.lite}) FROM {source}{where_lite})")
        # A quantified comparison; SQLite answers it from a three-valued rewriting.
        self.quantified = True
        op = self.rnd.choice(OPERATORS)
        quantifier = self.rnd.choice(["ANY", "ALL"])
        engine = f"{left.engine} {op} {quantifier} (SELECT {column.engine} FROM {source}{where_engine})"
        conjunct = f"({where.lite}) AND " if where else ""

        def exists(test):
            return f"EXISTS (SELECT * FROM {source} WHERE {conjunct}{test})"

        return Text(engine, quantified_rewriting(quantifier, f"({left.lite} {op} {column.lite})", exists))

    # ---- FROM

    def from_clause(self):
        """The FROM text and the scope it makes; one to three tables."""
        count = self.rnd.choice([1, 1, 2, 2, 2, 3])
        items = []
        alias = self.new_alias("X")
        table, source = self.from_item()
        items.append((alias, table))
        text = Text(f"{source.engine} {alias}", f"{source.lite} {alias}")
        where_extra = []
        for number in range(count - 1):
            alias = self.new_alias("X")
            table, source = self.from_item()
            kinds = ["JOIN", "INNER JOIN", "LEFT JOIN", "LEFT OUTER JOIN", "RIGHT JOIN", "FULL JOIN",
                     "FULL OUTER JOIN", "CROSS JOIN"]
            # A comma binds looser than JOIN: an ON after it would not see the tables before it.
            if number == count - 2:
                kinds.append(",")
            kind = self.rnd.choice(kinds)
            left_scope = Scope(list(items))
            items.append((alias, table))
            both = Scope(list(items))
            if kind in ("CROSS JOIN", ","):
                separator = "" if kind == "," else " "
                text = Text(f"{text.engine}{separator}{kind} {source.engine} {alias}",
                            f"{text.lite}{separator}{kind} {source.lite} {alias}")
                if kind == "," and self.chance(0.7):
                    where_extra.append(self.join_condition(left_scope, alias, table, both))
                continue
            on = self.join_condition(left_scope, alias, table, both)
            if self.chance(0.4):
                extra = self.simple_condition(both)
                on = Text(f"{on.engine} AND {extra.engine}", f"{on.lite} AND {extra.lite}")
            if len(items) == 3 and self.chance(0.3):
                text = text.map(lambda t: f"({t})")
            text = Text(f"{text.engine} {kind} {source.engine} {alias} ON {on.engine}",
                        f"{text.lite} {kind} {source.lite} {alias} ON {on.lite}")
        return text, Scope(items), where_extra

    def from_item(self):
        """A table, or now and then a derived table over one: its shape key and its text."""
        table = self.rnd.choice(list(TABLES))
        if not self.chance(0.15):
            return table, Text(table)
        alias = self.new_alias("Z")
        inner = Scope([(alias, table)])
        columns = self.rnd.sample(TABLES[table], self.rnd.randint(1, len(TABLES[table])))
        # Joins and conditions want an integer column in every FROM item.
        if all(k != "I" for _, k in columns):
            columns.append(next(c for c in TABLES[table] if c[1] == "I"))
        items = [f"{alias}.{c} AS C{i + 1}" for i, (c, _) in enumerate(columns)]
        shape = [(f"C{i + 1}", k) for i, (_, k) in enumerate(columns)]
        grouped = self.chance(0.3)
        if grouped:
            items.append(f"COUNT(*) AS C{len(items) + 1}")
            shape.append((f"C{len(shape) + 1}", "I"))
        distinct = "DISTINCT " if not grouped and self.chance(0.3) else ""
        text = Text(f"SELECT {distinct}{', '.join(items)} FROM {table} {alias}")
        if self.chance(0.5):
            where = self.simple_condition(inner)
            text = Text(f"{text.engine} WHERE {where.engine}", f"{text.lite} WHERE {where.lite}")
        if grouped:
            keys = ", ".join(f"{alias}.{c}" for c, _ in columns)
            text = text.map(lambda t: f"{t} GROUP BY {keys}")
        key = f"derived {alias}"
        SHAPES[key] = shape
        return key, text.map(lambda t: f"({t})")

    def join_condition(self, left_scope, alias, table, both):
        """Compares a column of the new table with one of the left operand, of the same kind."""
        kinds = [k for _, k in SHAPES[table]]
        kind = "I" if self.chance(self.join_integer_share) or "T" not in kinds else "T"
        right_columns = [c for c, k in SHAPES[table] if k == kind]
        left_columns = left_scope.columns(kind)
        if not left_columns:
            kind = "I"
            right_columns = [c for c, k in SHAPES[table] if k == kind]
            left_columns = left_scope.columns(kind)
        la, lc, _ = self.rnd.choice(left_columns)
        op = "=" if self.chance(0.75) else self.rnd.choice(OPERATORS)
        return Text(f"{la}.{lc} {op} {alias}.{self.rnd.choice(right_columns)}")

    # ---- SELECT

    def select(self, kinds=None):
        """One query specification; kinds, when given, are the result column kinds wanted (the
        second operand of a UNION). Returns the text and the kinds of its columns."""
        while True:
            from_text, scope, where_extra = self.from_clause()
            if scope.columns("T") or "T" not in (kinds or ""):
                break
        conditions = list(where_extra)
        if self.chance(0.75):
            conditions.append(self.condition(scope))
        grouped = self.chance(0.3)
        distinct = not grouped and self.chance(0.25)
        items = []
        group_keys = []
        if grouped:
            keys = self.rnd.sample(scope.columns(), min(len(scope.columns()), self.rnd.randint(1, 2)))
            group_keys = [Text(f"{a}.{c}") for a, c, _ in keys]
            wanted = kinds or ([k for _, _, k in keys] + ["I"] * self.rnd.randint(0, 2))
            pool = list(zip(group_keys, [k for _, _, k in keys]))
            for kind in wanted:
                matching = [(t, k) for t, k in pool if k == kind]
                if matching and self.chance(0.6):
                    choice = self.rnd.choice(matching)
                    pool.remove(choice)
                    items.append(choice[0])
                else:
                    items.append(self.aggregate(scope, kind))
        else:
            wanted = kinds or [self.rnd.choice(["I", "I", "T"] if scope.columns("T") else ["I"])
                               for _ in range(self.rnd.randint(1, 3))]
            for kind in wanted:
                roll = self.rnd.random()
                if kind == "I" and roll < 0.1:
                    items.append(self.scalar_sub_query(scope))
                elif kind == "I" and roll < 0.25:
                    items.append(self.int_value(scope, allow_literal=False))
                elif roll < 0.35:
                    items.append(self.conditional_value(scope, kind))
                else:
                    items.append(self.column(scope, kind)[0])
        text = Text("SELECT " + ("DISTINCT " if distinct else ""))
        text = Text(text.engine + join_texts(", ", items).engine + " FROM " + from_text.engine,
                    text.lite + join_texts(", ", items).lite + " FROM " + from_text.lite)
        if conditions:
            where = join_texts(" AND ", conditions)
            text = Text(f"{text.engine} WHERE {where.engine}", f"{text.lite} WHERE {where.lite}")
        if grouped:
            keys = join_texts(", ", group_keys)
            text = Text(f"{text.engine} GROUP BY {keys.engine}", f"{text.lite} GROUP BY {keys.lite}")
            if self.chance(0.35):
                having = self.having(scope)
                text = Text(f"{text.engine} HAVING {having.engine}", f"{text.lite} HAVING {having.lite}")
        return text, wanted

    def conditional_value(self, scope, kind):
        """COALESCE or a searched CASE over columns of one kind."""
        if self.nested:
            return self.nested_value(scope, kind, self.rnd.choice([1, 2, 2, 3, 3, 4, 5, 6]))
        first = self.column(scope, kind)[0]
        second = self.column(scope, kind)[0]
        if self.chance(0.5):
            return Text(f"COALESCE({first.engine}, {second.engine})", f"COALESCE({first.lite}, {second.lite})")
        condition = self.condition(scope, depth=1, allow_sub=False)
        return Text(f"CASE WHEN {condition.engine} THEN {first.engine} ELSE {second.engine} END",
                    f"CASE WHEN {condition.lite} THEN {first.lite} ELSE {second.lite} END")

    def nested_value(self, scope, kind, depth):
        """COALESCE, NULLIF, IFNULL and CASE over columns of one kind, nested in one another's
        arguments depth levels deep. Text values come from columns alone, and IFNULL (typed by its
        first argument, as long as the longer) takes integers only: a CHAR column's type would pad
        the other values, where SQLite keeps every value as it is. IFNULL's first argument is a
        value whose type a column gives: one of literals alone would give IFNULL the type of the
        literals (SMALLINT UNSIGNED for 0 and 2), too narrow for -1 as the second argument."""
        if depth <= 0:
            picked = self.column(scope, kind)
            if picked is not None:
                return picked[0]
            literal = self.literal(kind)
            return Text(literal.engine, literal.lite, typed=False)
        inner = self.nested_value(scope, kind, depth - 1)

        def operand():
            """A second argument: a column, an integer literal, or a shallower nesting."""
            if self.chance(0.3) and depth > 1:
                return self.nested_value(scope, kind, self.rnd.randint(0, depth - 2))
            if kind == "I" and self.chance(0.3):
                literal = self.literal("I")
                return Text(literal.engine, literal.lite, typed=False)
            return self.column(scope, kind)[0]

        first, second = (inner, operand()) if self.chance(0.75) else (operand(), inner)
        forms = ["COALESCE", "COALESCE3", "NULLIF", "CASE", "SIMPLE"] + (["IFNULL"] if kind == "I" else [])
        form = self.rnd.choice(forms)
        if form == "IFNULL" and not inner.typed:
            form = "COALESCE"
        if form == "COALESCE":
            return Text(f"COALESCE({first.engine}, {second.engine})", f"COALESCE({first.lite}, {second.lite})",
                        first.typed or second.typed)
        if form == "COALESCE3":
            third = operand()
            return Text(f"COALESCE({first.engine}, {second.engine}, {third.engine})",
                        f"COALESCE({first.lite}, {second.lite}, {third.lite})",
                        first.typed or second.typed or third.typed)
        if form == "IFNULL":
            other = operand()
            return Text(f"IFNULL({inner.engine}, {other.engine})", f"ifnull({inner.lite}, {other.lite})")
        if form == "NULLIF":
            compared = self.literal(kind) if self.chance(0.5) else second
            return Text(f"NULLIF({inner.engine}, {compared.engine})", f"NULLIF({inner.lite}, {compared.lite})",
                        inner.typed)
        if form == "CASE":
            condition = self.condition(scope, depth=1, allow_sub=False)
            return Text(f"CASE WHEN {condition.engine} THEN {first.engine} ELSE {second.engine} END",
                        f"CASE WHEN {condition.lite} THEN {first.lite} ELSE {second.lite} END",
                        first.typed or second.typed)
        # A simple CASE over the inner value: its operand nests, compared with a literal.
        literal = self.literal(kind)
        other = operand()
        return Text(f"CASE {inner.engine} WHEN {literal.engine} THEN {second.engine} ELSE {other.engine} END",
                    f"CASE {inner.lite} WHEN {literal.lite} THEN {second.lite} ELSE {other.lite} END",
                    second.typed or other.typed)

    def aggregate(self, scope, kind):
        if kind == "T":
            function = self.rnd.choice(["MIN", "MAX"])
            return self.column(scope, "T")[0].map(lambda t: f"{function}({t})")
        roll = self.rnd.random()
        if roll < 0.2:
            return Text("COUNT(*)")
        column = self.column(scope, "I")[0]
        if self.nested and self.chance(0.3):
            column = self.nested_value(scope, "I", self.rnd.randint(1, 3))
        function = self.rnd.choice(["COUNT", "SUM", "MIN", "MAX", "COUNT"])
        distinct = "DISTINCT " if function in ("COUNT", "SUM") and self.chance(0.3) else ""
        return column.map(lambda t: f"{function}({distinct}{t})")

    def having(self, scope):
        aggregate = self.aggregate(scope, "I")
        op = self.rnd.choice(OPERATORS)
        value = self.rnd.randint(0, 4)
        text = Text(f"{aggregate.engine} {op} {value}", f"{aggregate.lite} {op} {value}")
        if self.chance(0.3):
            return text.map(lambda t: f"NOT ({t})")
        return text

    def scalar_sub_query(self, scope):
        source, where, column = self.sub_query_parts(scope, "I")
        aggregate = self.rnd.choice(["MAX", "MIN", "COUNT", "SUM"])
        where_engine = f" WHERE {where.engine}" if where else ""
        where_lite = f" WHERE {where.lite}" if where else ""
        return Text(f"(SELECT {aggregate}({column.engine}) FROM {source}{where_engine})",
                    f"(SELECT {aggregate}({column.lite}) FROM {source}{where_lite})")

    def query(self):
        self.quantified = False
        self.ordered = False
        text, kinds = self.select()
        if self.chance(0.2):
            operator = self.rnd.choice([" UNION ", " UNION ALL "])
            other, _ = self.select(kinds)
            text = Text(text.engine + operator + other.engine, text.lite + operator + other.lite)
        if self.text and self.chance(0.3):
            order = " ORDER BY " + ", ".join(str(i + 1) for i in range(len(kinds)))
            text = Text(text.engine + order, text.lite + order)
        elif self.wide and self.chance(0.5):
            # Every column a key: rows that tie on all of them are alike, so the order is SQLite's.
            # NULLs sort low in both, first ascending and last descending.
            self.ordered = True
            keys = [f"{i + 1}{self.rnd.choice(['', ' DESC'])}" for i in range(len(kinds))]
            order = " ORDER BY " + ", ".join(keys)
            text = Text(text.engine + order, text.lite + order)
        return text, "".join(kinds), self.quantified


# ---- Uncorrelated scalar sub-queries whose plans materialise their rows (--scalar)


class ScalarGenerator(Generator):
    """Queries around scalar sub-queries that read no outer column and whose plans materialise
    rows: DISTINCT, GROUP BY with and without HAVING, an aggregate made distinct, UNION, joins
    and derived tables inside. They stand in the select list, in WHERE (comparisons, BETWEEN, IN
    lists, IS NULL), in CASE, in a join condition, in a derived table, beside the groups and in
    the HAVING of a grouped query, and under a correlated sub-query. Each sub-query is asked of
    SQLite first: one that gives no row or one row is kept, one of several rows is the
    cardinality error (21000) when it stands in the select list of a query that gives a row
    (a query of no rows never needs the value, and answers none), else it is written anew."""

    def __init__(self, seed, text, db, wide=False):
        super().__init__(seed, text, wide)
        self.db = db
        self.many_rows = False

    def one_table_condition(self, alias, table):
        return self.simple_condition(Scope([(alias, table)]))

    def scalar_text(self, kind):
        """One uncorrelated sub-query of one column of the kind, of materialising shape."""
        tables = [t for t, cols in TABLES.items() if any(k == kind for _, k in cols)]
        table = self.rnd.choice(tables)
        alias = self.new_alias("Q")
        column = self.rnd.choice([c for c, k in TABLES[table] if k == kind])
        value = f"{alias}.{column}"
        source = f"{table} {alias}"
        if self.chance(0.2):
            # A join inside: the other table, empty now and then through a condition.
            other = self.rnd.choice(list(TABLES))
            other_alias = self.new_alias("Q")
            left = self.rnd.choice([c for c, k in TABLES[table] if k == "I"])
            right = self.rnd.choice([c for c, k in TABLES[other] if k == "I"])
            join = self.rnd.choice(["JOIN", "LEFT JOIN", "RIGHT JOIN"])
            source = f"{source} {join} {other} {other_alias} ON {alias}.{left} = {other_alias}.{right}"
        elif self.chance(0.1):
            inner = self.new_alias("Q")
            where = self.one_table_condition(inner, table).engine
            source = f"(SELECT * FROM {table} {inner} WHERE {where}) {alias}"
        where = ""
        if self.chance(0.7):
            where = " WHERE " + self.one_table_condition(alias, table).engine
        roll = self.rnd.random()
        if roll < 0.3:
            return f"SELECT DISTINCT {value} FROM {source}{where}"
        if roll < 0.55:
            key_kind, key = self.rnd.choice([(k, c) for c, k in TABLES[table]])
            aggregate = self.scalar_aggregate(kind, value)
            having = ""
            if self.chance(0.7):
                if self.chance(0.5):
                    literal = self.literal(key_kind).engine
                    having = f" HAVING {alias}.{key} {self.rnd.choice(OPERATORS)} {literal}"
                else:
                    having = f" HAVING COUNT(*) {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 3)}"
            return f"SELECT {aggregate} FROM {source}{where} GROUP BY {alias}.{key}{having}"
        if roll < 0.7:
            having = ""
            if self.chance(0.6):
                having = f" HAVING COUNT(*) {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 3)}"
            return f"SELECT {value} FROM {source}{where} GROUP BY {value}{having}"
        if roll < 0.85:
            distinct = "DISTINCT " if self.chance(0.5) else ""
            aggregate = self.scalar_aggregate(kind, value, distinct_inside=True)
            having = ""
            if self.chance(0.3):
                having = f" HAVING COUNT(*) {self.rnd.choice(OPERATORS)} {self.rnd.randint(0, 3)}"
            return f"SELECT {distinct}{aggregate} FROM {source}{where}{having}"
        other = self.rnd.choice(tables)
        other_alias = self.new_alias("Q")
        other_column = self.rnd.choice([c for c, k in TABLES[other] if k == kind])
        other_where = " WHERE " + self.one_table_condition(other_alias, other).engine
        return (f"SELECT {value} FROM {source}{where} UNION "
                f"SELECT {other_alias}.{other_column} FROM {other} {other_alias}{other_where}")

    def scalar_aggregate(self, kind, value, distinct_inside=False):
        if kind == "T":
            return f"{self.rnd.choice(['MIN', 'MAX'])}({value})"
        function = self.rnd.choice(["COUNT", "SUM", "MIN", "MAX"])
        if self.chance(0.15):
            return "COUNT(*)"
        distinct = "DISTINCT " if distinct_inside and function in ("COUNT", "SUM") and self.chance(0.4) else ""
        return f"{function}({distinct}{value})"

    def scalar(self, kind, allow_many=False):
        """The text of a parenthesised sub-query; several rows only where allow_many says."""
        for _ in range(40):
            text = self.scalar_text(kind)
            rows = self.db.execute(text).fetchall()
            # Most of the sub-queries kept give a value: a NULL alone would hide a wrong one.
            if len(rows) == 1 or (not rows and self.chance(0.3)):
                return f"({text})"
            if len(rows) > 1 and allow_many and self.chance(0.1):
                self.many_rows = True
                return f"({text})"
        return "(SELECT NULL)" if kind == "T" else "(SELECT COUNT(*) FROM T1 WHERE 1 = 0)"

    def compared(self, scope, kind):
        """A condition that reads a sub-query of the kind."""
        sub = self.scalar(kind)
        picked = self.column(scope, kind)
        other = picked[0].engine if picked is not None and self.chance(0.7) else self.literal(kind).engine
        roll = self.rnd.random()
        if roll < 0.45:
            op = self.rnd.choice(OPERATORS)
            return f"{sub} {op} {other}" if self.chance(0.5) else f"{other} {op} {sub}"
        if roll < 0.6:
            negated = " NOT" if self.chance(0.3) else ""
            return f"{sub} IS{negated} NULL"
        if roll < 0.8:
            values = [self.literal(kind).engine for _ in range(self.rnd.randint(0, 2))] + [sub]
            self.rnd.shuffle(values)
            negated = " NOT" if self.chance(0.3) else ""
            return f"{other}{negated} IN ({', '.join(values)})"
        if kind == "I":
            low, high = (sub, other) if self.chance(0.5) else (other, sub)
            return f"{self.literal('I').engine} BETWEEN {low} AND {high}"
        return f"{sub} = {other}"

    def placed(self):
        """The query, its result letters, and whether a sub-query of it gives several rows."""
        from_text, scope, where_extra = self.from_clause()
        conditions = [w.engine for w in where_extra]
        kinds = []
        items = []
        roll = self.rnd.random()
        if roll < 0.3:
            # In the select list, beside columns; here alone a sub-query may give several rows.
            pairs = []
            for _ in range(self.rnd.randint(1, 2)):
                kind = self.rnd.choice(["I", "I", "T"])
                pairs.append((self.scalar(kind, allow_many=not conditions), kind))
            for _ in range(self.rnd.randint(0, 2)):
                picked = self.column(scope)
                pairs.append((picked[0].engine, picked[1]))
            self.rnd.shuffle(pairs)
            items += [item for item, _ in pairs]
            kinds += [kind for _, kind in pairs]
        elif roll < 0.5:
            kind = "T" if self.chance(0.3) and scope.columns("T") else "I"
            conditions.append(self.compared(scope, kind))
        elif roll < 0.6:
            kind = self.rnd.choice(["I", "T"])
            test = self.condition(scope, depth=1, allow_sub=False)
            other = self.column(scope, kind)
            other = other[0].engine if other is not None else self.literal(kind).engine
            items.append(f"CASE WHEN {test.engine} THEN {self.scalar(kind)} ELSE {other} END")
            kinds.append(kind)
        elif roll < 0.7:
            # A grouped query: the value beside the groups, or compared in HAVING.
            key = self.rnd.choice(scope.columns())
            items.append(f"{key[0]}.{key[1]}")
            kinds.append(key[2])
            if self.chance(0.5):
                items.append(self.scalar("I"))
                kinds.append("I")
                having = ""
            else:
                items.append("COUNT(*)")
                kinds.append("I")
                having = f" HAVING COUNT(*) {self.rnd.choice(OPERATORS)} {self.scalar('I')}"
            text = f"SELECT {', '.join(items)} FROM {from_text.engine}"
            if conditions:
                text += " WHERE " + " AND ".join(conditions)
            return f"{text} GROUP BY {key[0]}.{key[1]}{having}", "".join(kinds)
        elif roll < 0.8:
            # Under a correlated sub-query, run again for every outer row.
            table = self.rnd.choice(list(TABLES))
            alias = self.new_alias("Y")
            inner = Scope([(alias, table)], outer=scope)
            link = self.rnd.choice([c for c, k in TABLES[table] if k == "I"])
            outer = self.column(scope, "I")[0].engine
            test = self.compared(inner, "I" if self.chance(0.7) else "T") if inner.columns("T") else \
                self.compared(inner, "I")
            if self.chance(0.5):
                negated = "NOT " if self.chance(0.3) else ""
                conditions.append(f"{negated}EXISTS (SELECT * FROM {table} {alias} WHERE {alias}.{link} = {outer} "
                                  f"AND {test})")
            else:
                items.append(f"(SELECT MAX({alias}.{link}) FROM {table} {alias} WHERE {alias}.{link} = {outer} "
                             f"AND {test})")
                kinds.append("I")
        elif roll < 0.9:
            # In a derived table, read by the outer query.
            table = self.rnd.choice(list(TABLES))
            alias = self.new_alias("Z")
            kind = self.rnd.choice(["I", "T"])
            distinct = "DISTINCT " if self.chance(0.3) else ""
            column, column_kind = self.rnd.choice(TABLES[table])
            derived = self.new_alias("D")
            text = f"(SELECT {distinct}{alias}.{column} AS C1, {self.scalar(kind)} AS C2 FROM {table} {alias}"
            if self.chance(0.4):
                text += f" WHERE {self.one_table_condition(alias, table).engine}"
            text += f") {derived}"
            # A comma binds looser than JOIN: the condition reads the last FROM item alone.
            last = Scope(scope.items[-1:])
            join_column = self.rnd.choice(last.columns(column_kind) or [None])
            if join_column is not None and self.chance(0.6):
                from_text = Text(f"{from_text.engine} JOIN {text} ON {derived}.C1 = {join_column[0]}.{join_column[1]}")
            else:
                from_text = Text(f"{from_text.engine} CROSS JOIN {text}")
            items += [f"{derived}.C1", f"{derived}.C2"]
            kinds += [column_kind, kind]
            if self.chance(0.4):
                conditions.append(f"{derived}.C2 {self.rnd.choice(OPERATORS)} {self.literal(kind).engine}")
        else:
            # In the condition of a join of the first FROM item with one more table.
            table = self.rnd.choice(list(TABLES))
            alias = self.new_alias("X")
            kind = self.rnd.choice([k for _, k in TABLES[table]])
            column = self.rnd.choice([c for c, k in TABLES[table] if k == kind])
            join = self.rnd.choice(["JOIN", "LEFT JOIN"])
            on = f"{alias}.{column} = {self.scalar(kind)}"
            picked = Scope(scope.items[-1:]).columns("I")
            if picked and self.chance(0.6):
                a, c, _ = self.rnd.choice(picked)
                on_link = self.rnd.choice([c2 for c2, k2 in TABLES[table] if k2 == "I"])
                on = f"{a}.{c} = {alias}.{on_link} AND {on}"
            from_text = Text(f"{from_text.engine} {join} {table} {alias} ON {on}")
            items.append(f"{alias}.{column}")
            kinds.append(kind)
        if not items:
            picked = self.column(scope)
            items.append(picked[0].engine)
            kinds.append(picked[1])
        if self.chance(0.3):
            conditions.append(self.simple_condition(scope).engine)
        distinct = "DISTINCT " if self.chance(0.15) else ""
        text = f"SELECT {distinct}{', '.join(items)} FROM {from_text.engine}"
        if conditions:
            text += " WHERE " + " AND ".join(conditions)
        return text, "".join(kinds)

    def query(self):
        self.quantified = False
        self.many_rows = False
        text, letters = self.placed()
        return Text(text), letters, False


def generate(seed, count, db, text=False, scalar=False, wide=False, nested=False):
    """The records: (letters, engine text, quantified, ordered, values in rowsort order, or in
    SQLite's order for an ordered query); values None for a query whose scalar sub-query gives
    several rows and that has a row to give (the cardinality error)."""
    generator = ScalarGenerator(seed, text, db, wide) if scalar else Generator(seed, text, wide, nested)
    records = []
    attempts = 0
    while len(records) < count:
        attempts += 1
        if attempts > count * 50:
            raise RuntimeError("too many rejected queries")
        text, letters, quantified = generator.query()
        try:
            rows = db.execute(text.lite).fetchall()
        except Exception as error:  # a generator fault: the query must be valid in both
            raise RuntimeError(f"SQLite refused a generated query: {error}\n{text.lite}")
        if scalar and generator.many_rows:
            # SQLite takes the first of the rows; here the first row of the query that needs the
            # value fails, and a query without rows needs none.
            records.append((letters, text.engine, False, False, None if rows else []))
            continue
        values = [[sqlite_check.format_value(v, letters[i]) for i, v in enumerate(row)] for row in rows]
        if not generator.ordered:
            values.sort()
        flat = [v for row in values for v in row]
        if len(flat) > MAX_VALUES or (not flat and generator.chance(0.6)):
            continue
        records.append((letters, text.engine, quantified, generator.ordered, flat))
    return records


def write_folder(seed, count, out, text=False, scalar=False, wide=False, nested=False):
    seed_file = WIDE_SEED_FILE if wide else (TEXT_SEED_FILE if text else SEED_FILE)
    db = open_corpus_folder(out, seed_file)
    records = generate(seed, count, db, text, scalar, wide, nested)
    db.close()
    options = f"{' --text' if text else ''}{' --wide' if wide else ''}{' --scalar' if scalar else ''}"
    lines = [f"# Random queries with SQLite's answers, written by Programs/RandomQueries/random_queries.py",
             f"# --seed {seed} --count {count}{options}{' --nested' if nested else ''}.",
             f"seed {seed_file}", ""]
    for letters, query, quantified, ordered, values in records:
        if values is None:
            lines += ["skipif sqlite scalar-subquery-rows", "statement error 21000", query, ""]
            continue
        if quantified:
            lines.append("skipif sqlite quantified-comparisons")
        lines += [f"query {letters} {'nosort' if ordered else 'rowsort'}", query, "----"] + values + [""]
    name = (f"Random{'Text' if text else ''}{'Wide' if wide else ''}{'Scalar' if scalar else ''}"
            f"{'Nested' if nested else ''}{seed}.test")
    return write_corpus_file(out, name, lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--text", action="store_true",
                        help="queries over Seeds/RandomText.seed (multi-byte text filling its columns)")
    parser.add_argument("--wide", action="store_true",
                        help="queries over Seeds/RandomWide.seed (wide columns beside narrow ones), often ordered")
    parser.add_argument("--scalar", action="store_true",
                        help="queries around uncorrelated scalar sub-queries with DISTINCT, GROUP BY, HAVING")
    parser.add_argument("--nested", action="store_true",
                        help="COALESCE, NULLIF, IFNULL and CASE nested in one another's arguments")
    add_driver_arguments(parser)
    arguments = parser.parse_args(argv)
    if arguments.text and arguments.wide:
        parser.error("--text and --wide name two seeds")
    path = write_folder(arguments.seed, arguments.count, arguments.out, arguments.text, arguments.scalar,
                        arguments.wide, arguments.nested)
    return check_and_run_driver("random_queries", arguments, path)


def open_corpus_folder(out, seed_file):
    """Makes out a corpus folder for a file over the seed (copies of the seed under Seeds/ and of
    Differences.txt) and opens SQLite over the seed."""
    os.makedirs(os.path.join(out, "Seeds"), exist_ok=True)
    shutil.copyfile(os.path.join(CORPUS, "Seeds", seed_file), os.path.join(out, "Seeds", seed_file))
    shutil.copyfile(os.path.join(CORPUS, "Differences.txt"), os.path.join(out, "Differences.txt"))
    return sqlite_check.open_seed(sqlite_check.load_seed(os.path.join(CORPUS, "Seeds", seed_file)))


def write_corpus_file(out, name, lines):
    """Writes the lines as the corpus file out/name; its path."""
    path = os.path.join(out, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return path


def check_and_run_driver(program, arguments, path):
    """Checks the corpus file against SQLite, then runs it through the driver; 1 if either fails."""
    if sqlite_check.main(["--quiet", path]) != 0:
        print(f"{program}: the SQLite check of {path} failed")
        return 1
    print(f"{program}: {path}: {arguments.count} queries, SQLite agrees")
    return run_driver(program, arguments, path)


def add_driver_arguments(parser):
    """The folder the corpus file goes to, and the corpus runner and driver that run it."""
    parser.add_argument("--out", required=True)
    parser.add_argument("--runner", nargs=2, metavar=("RUNNER", "DRIVER"))
    parser.add_argument("--runner-option", action="append", default=[],
                        help="an option for the runner, before its other arguments")


def run_driver(program, arguments, path):
    """Runs the corpus file through the driver's corpus runner when --runner names one; 1 if it fails."""
    if arguments.runner:
        runner, driver = arguments.runner
        work = os.path.join(arguments.out, "driver.work")
        result = subprocess.run([runner] + arguments.runner_option + [driver, work, path])
        if result.returncode != 0:
            print(f"{program}: seed {arguments.seed} fails against the driver; keep {path} as a corpus file")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
