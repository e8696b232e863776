"""Writes a corpus file of random queries over the text functions that count and cut characters
(LENGTH, SUBSTRING, LEFT, RIGHT, INSERT, LOCATE), each with SQLite's answer, and optionally runs
the driver's corpus runner on it.

The tables are those of Corpus/Seeds/RandomCharacters.seed: narrow (VARCHAR) and wide (WVARCHAR)
columns whose values hold characters beyond the basic plane (4 bytes in UTF-8, a surrogate pair in
UTF-16) at the start, inside and at the end, beside 2- and 3-byte characters, empty values and
NULL. The functions stand in the select list, in WHERE (compared with integers, or with text for
equality), in a join condition and under DISTINCT, nested up to two deep, over columns, literals
and one another, with starts and counts (literals or the integer column K) that reach past the end
of the values. SQLite's length() and substr() count
characters as the engine does, and a query of those alone is checked by SQLite as it is written.
SQLite lacks LEFT, RIGHT, INSERT and LOCATE: it answers the same query with each written by
substr(), instr() and ||, and the record names the difference "scalar-functions". Starts are 1 or
more and counts 0 or more, where SQLite's substr() and ODBC's SUBSTRING agree; patterns of LOCATE
are never empty.

The same seed gives the same file. The output folder gets the corpus file TextFunctions<seed>.test,
a copy of the seed under Seeds/ and of Differences.txt, so that it reads as a corpus folder; the
file is checked against SQLite with sqlite_check.py before the runner sees it. A seed that fails
against the driver is kept: copy its file into Tests/SQLEngine/Corpus (it names
RandomCharacters.seed, which lives there).

usage: text_functions.py --seed N [--count M] --out FOLDER [--runner RUNNER DRIVER
                         [--runner-option OPTION]...]
"""
import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "Corpus"))
import random_queries  # noqa: E402
import sqlite_check  # noqa: E402

SEED_FILE = "RandomCharacters.seed"
# The tables and their character columns; each has the integer column K too.
TABLES = {"C1": ["V", "W"], "C2": ["V", "W"]}
# The characters of literals: ASCII, 2-, 3- and 4-byte UTF-8; none between U+E000 and U+FFFF.
CHARACTERS = ["a", "b", "x", "é", "ß", "日", "語", "😀", "😀", "𝄞", "🎉"]
OPERATORS = ["=", "<>", "<", "<=", ">", ">="]
MAX_VALUES = 60


class Expression:
    """An expression written for the engine and for SQLite, its kind ("T" text, "I" integer) and
    whether the engine's text uses a function SQLite lacks."""

    def __init__(self, engine, lite, kind, odbc=False):
        self.engine = engine
        self.lite = lite
        self.kind = kind
        self.odbc = odbc


def same(text, kind):
    return Expression(text, text, kind)


class Generator:
    def __init__(self, seed):
        self.rnd = random.Random(seed)
        # Whether the query being written keeps to the functions SQLite has (LENGTH, SUBSTRING).
        self.plain = False

    def chance(self, p):
        return self.rnd.random() < p

    def literal_text(self, shortest=0, longest=3):
        text = "".join(self.rnd.choice(CHARACTERS) for _ in range(self.rnd.randint(shortest, longest)))
        return "'" + text + "'"

    def position(self, alias):
        """A start of 1 or more: a literal, now and then past the end, or the column K."""
        if self.chance(0.15):
            return f"{alias}.K"
        return str(self.rnd.choice([1, 1, 2, 2, 3, 4, 5, 8, 9]))

    def count(self, alias):
        """A count of 0 or more."""
        if self.chance(0.1):
            return f"{alias}.K"
        return str(self.rnd.choice([0, 1, 1, 2, 2, 3, 4, 9]))

    # ---- values

    def text(self, alias, depth=0):
        roll = self.rnd.random()
        if depth >= 2 or roll < 0.25:
            if self.chance(0.1):
                return same(self.literal_text(), "T")
            return same(f"{alias}.{self.rnd.choice(TABLES['C1'])}", "T")
        inner = self.text(alias, depth + 1)
        odbc = inner.odbc
        if self.plain:
            roll *= 0.55
        if roll < 0.45:
            start, count = self.position(alias), self.count(alias)
            return Expression(f"SUBSTRING({inner.engine}, {start}, {count})",
                              f"SUBSTRING({inner.lite}, {start}, {count})", "T", odbc)
        if roll < 0.55:
            start = self.position(alias)
            return Expression(f"SUBSTRING({inner.engine}, {start})", f"SUBSTRING({inner.lite}, {start})", "T", odbc)
        if roll < 0.7:
            count = self.count(alias)
            return Expression(f"{{fn LEFT({inner.engine}, {count})}}", f"substr({inner.lite}, 1, {count})", "T",
                              True)
        if roll < 0.85:
            count = self.count(alias)
            return Expression(f"{{fn RIGHT({inner.engine}, {count})}}",
                              f"substr({inner.lite}, max(length({inner.lite}) - ({count}) + 1, 1))", "T", True)
        start, count = self.position(alias), self.count(alias)
        inserted = self.text(alias, 2) if self.chance(0.5) else same(self.literal_text(), "T")
        return Expression(f"{{fn INSERT({inner.engine}, {start}, {count}, {inserted.engine})}}",
                          f"(substr({inner.lite}, 1, ({start}) - 1) || {inserted.lite} || "
                          f"substr({inner.lite}, ({start}) + ({count})))", "T", True)

    def integer(self, alias, depth=0):
        inner = self.text(alias, depth + 1)
        roll = 0.0 if self.plain else self.rnd.random()
        if roll < 0.5:
            return Expression(f"LENGTH({inner.engine})", f"LENGTH({inner.lite})", "I", inner.odbc)
        pattern = self.literal_text(1, 2)
        if roll < 0.75:
            return Expression(f"{{fn LOCATE({pattern}, {inner.engine})}}", f"instr({inner.lite}, {pattern})", "I",
                              True)
        start = self.position(alias)
        found = f"instr(substr({inner.lite}, {start}), {pattern})"
        return Expression(f"{{fn LOCATE({pattern}, {inner.engine}, {start})}}",
                          f"(CASE WHEN {found} > 0 THEN {found} + ({start}) - 1 "
                          f"WHEN {inner.lite} IS NOT NULL THEN 0 END)", "I", True)

    def value(self, alias):
        return self.text(alias) if self.chance(0.6) else self.integer(alias)

    # ---- conditions

    def condition(self, alias, depth=0):
        roll = self.rnd.random()
        if depth == 0 and roll < 0.2:
            left, right = self.condition(alias, 1), self.condition(alias, 1)
            op = self.rnd.choice(["AND", "OR"])
            return Expression(f"({left.engine} {op} {right.engine})", f"({left.lite} {op} {right.lite})", "I",
                              left.odbc or right.odbc)
        if roll < 0.5:
            value = self.integer(alias)
            op = self.rnd.choice(OPERATORS)
            bound = self.rnd.randint(0, 6)
            return Expression(f"{value.engine} {op} {bound}", f"{value.lite} {op} {bound}", "I", value.odbc)
        value = self.text(alias)
        if roll < 0.6:
            negated = " NOT" if self.chance(0.5) else ""
            return Expression(f"{value.engine} IS{negated} NULL", f"{value.lite} IS{negated} NULL", "I", value.odbc)
        # Equality only: the order of wide values is not the code-point order SQLite compares in.
        op = "=" if self.chance(0.7) else "<>"
        other = self.text(alias, 1) if self.chance(0.5) else same(self.literal_text(1, 2), "T")
        return Expression(f"{value.engine} {op} {other.engine}", f"{value.lite} {op} {other.lite}", "I",
                          value.odbc or other.odbc)

    # ---- queries

    def query(self):
        """The engine's text, SQLite's, the result letters and whether SQLite needs its own text."""
        self.plain = self.chance(0.35)
        roll = self.rnd.random()
        table = self.rnd.choice(list(TABLES))
        if roll < 0.15:
            # Two tables joined on function values of each.
            other = self.rnd.choice(list(TABLES))
            left, right = self.text("X"), self.text("Y")
            join = self.rnd.choice(["JOIN", "JOIN", "LEFT JOIN"])
            on = Expression(f"{left.engine} = {right.engine}", f"{left.lite} = {right.lite}", "I",
                            left.odbc or right.odbc)
            shown = self.text("Y")
            items = [same("X.K", "I"), same("Y.K", "I"), shown]
            source = Expression(f"{table} X {join} {other} Y ON {on.engine}", f"{table} X {join} {other} Y ON {on.lite}",
                                "T", on.odbc)
            conditions = []
        else:
            items = [same("X.K", "I")] if self.chance(0.7) else []
            items += [self.value("X") for _ in range(self.rnd.randint(1, 3))]
            source = same(f"{table} X", "T")
            conditions = [self.condition("X")] if self.chance(0.6) else []
        distinct = "DISTINCT " if roll >= 0.15 and "X.K" not in (i.engine for i in items) and self.chance(0.5) else ""
        engine = f"SELECT {distinct}{', '.join(i.engine for i in items)} FROM {source.engine}"
        lite = f"SELECT {distinct}{', '.join(i.lite for i in items)} FROM {source.lite}"
        if conditions:
            engine += " WHERE " + " AND ".join(c.engine for c in conditions)
            lite += " WHERE " + " AND ".join(c.lite for c in conditions)
        odbc = source.odbc or any(e.odbc for e in items + conditions)
        return engine, lite, "".join(i.kind for i in items), odbc


def generate(seed, count, db):
    """The records: (letters, engine text, whether SQLite needs its own text, values)."""
    generator = Generator(seed)
    records = []
    attempts = 0
    while len(records) < count:
        attempts += 1
        if attempts > count * 50:
            raise RuntimeError("too many rejected queries")
        engine, lite, letters, odbc = generator.query()
        try:
            rows = db.execute(lite).fetchall()
        except Exception as error:  # a generator fault: the query must be valid in both
            raise RuntimeError(f"SQLite refused a generated query: {error}\n{lite}")
        values = sorted([sqlite_check.format_value(v, letters[i]) for i, v in enumerate(row)] for row in rows)
        flat = [v for row in values for v in row]
        if len(flat) > MAX_VALUES or (not flat and generator.chance(0.7)):
            continue
        records.append((letters, engine, odbc, flat))
    return records


def write_folder(seed, count, out):
    db = random_queries.open_corpus_folder(out, SEED_FILE)
    records = generate(seed, count, db)
    db.close()
    lines = ["# Random queries over the text functions with SQLite's answers, written by",
             f"# Programs/RandomQueries/text_functions.py --seed {seed} --count {count}.",
             f"seed {SEED_FILE}", ""]
    for letters, query, odbc, values in records:
        if odbc:
            lines.append("skipif sqlite scalar-functions")
        lines += [f"query {letters} rowsort", query, "----"] + values + [""]
    return random_queries.write_corpus_file(out, f"TextFunctions{seed}.test", lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=200)
    random_queries.add_driver_arguments(parser)
    arguments = parser.parse_args(argv)
    path = write_folder(arguments.seed, arguments.count, arguments.out)
    return random_queries.check_and_run_driver("text_functions", arguments, path)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
