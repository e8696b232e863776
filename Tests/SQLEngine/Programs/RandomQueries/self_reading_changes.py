"""Random searched DELETE and UPDATE statements whose condition (and, for UPDATE, values) read the
target table itself, each run on a fresh state of a small table and checked against SQLite: the
table's rows afterwards must be SQLite's.

Each check refills table A of Corpus/Seeds/RandomChanges.seed with a few random rows (small
integers and NULLs, K repeating), runs one DELETE FROM A WHERE c or UPDATE A SET W = v, M = M + 1
WHERE c, and reads A back. The row count follows from the rows: a DELETE's from the rows gone,
an UPDATE's from M, which counts each row's updates. The conditions mix correlated and
uncorrelated sub-queries over A (scalar aggregates compared with a column, COUNT(*) of smaller
rows, IN, NOT IN, EXISTS and NOT EXISTS, grouped and HAVING sub-queries, derived tables) with
plain predicates and now and then a sub-query over B alone; the values of an UPDATE may read A
too. Half the correlated sub-queries are tied to the outer row by equalities (X.K = A.K and the
like), which the engine answers by seeking the rows of the row's key; now and then A gets a few
dozen rows, so that each key has many. A derived table with DISTINCT under a scalar sub-query, which answers wrongly in any
statement (SELECT too), comes only with --with-distinct.

SQL-92 judges every row (and computes every value) against the table as it was before the
statement. SQLite's UPDATE computes the values row after row, and SQLite 3.40 (Debian 12's)
changes rows in one pass in some shapes, so that the condition sees the rows changed before: an
UPDATE whose condition is a correlated sub-query, a DELETE whose condition is an OR with an
uncorrelated one. So the reference answer comes from SQLite in two steps: the rows (and an
UPDATE's values) chosen by a SELECT into a temporary table, then a DELETE or UPDATE of those rows
by rowid.

The same seed gives the same file. The output folder gets the corpus file Changes<seed>.test,
a copy of the seed under Seeds/ and of Differences.txt, so that it reads as a corpus folder. A
seed that fails against the driver is kept: its file shows the failing check.

usage: self_reading_changes.py --seed N [--count M] [--with-distinct] --out FOLDER
                               [--runner RUNNER DRIVER [--runner-option OPTION]...]
"""
import argparse
import os
import random
import shutil
import sqlite3
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(HERE, "..", "..", "Corpus"))
sys.path.insert(0, HERE)
import random_queries  # noqa: E402

SEED_FILE = "RandomChanges.seed"
B_ROWS = [(1, 10), (2, 20), (2, None), (None, 30), (3, 12)]
OPERATORS = ["=", "<>", "<", "<=", ">", ">="]
AGGREGATES = ["MIN(X.W)", "MAX(X.W)", "COUNT(*)", "COUNT(X.W)", "SUM(X.W)", "MIN(X.K)", "MAX(X.K) + 10"]


def literal(value):
    return "NULL" if value is None else str(value)


class Generator:
    def __init__(self, seed, with_distinct=False):
        self.rnd = random.Random(seed)
        self.with_distinct = with_distinct

    def chance(self, p):
        return self.rnd.random() < p

    def small(self):
        return self.rnd.randint(0, 25)

    def rows(self):
        # Now and then enough rows that every key repeats often.
        count = self.rnd.randint(12, 30) if self.chance(0.15) else self.rnd.randint(1, 8)
        keys = [self.rnd.choice([1, 1, 2, 2, 3, None]) for _ in range(count)]
        return [(k, None if self.chance(0.12) else self.rnd.randint(5, 25), 0) for k in keys]

    def correlation(self):
        """A condition of sub-query X on the outer row of A. Equalities of X's columns with the
        outer row's (key equalities) let the engine seek the rows of the outer row's key instead
        of reading X again for each row: half the conditions have one."""
        if self.chance(0.5):
            return self.rnd.choice(["X.K = A.K", "A.K = X.K", "X.W = A.W", "X.K + 1 = A.K + 1",
                                    "X.K = A.K AND X.W < A.W", "X.K = A.K AND X.W <> A.W",
                                    "X.K = A.K AND X.W = A.W", "X.W = A.W - 1", "X.K = A.K OR X.W > A.W"])
        return self.rnd.choice(["X.W < A.W", "X.W > A.W", "X.K <> A.K", "X.W <= A.W"])

    def inner(self, correlated):
        """The WHERE of a sub-query over A X."""
        parts = []
        if correlated:
            parts.append(self.correlation())
        if self.chance(0.3):
            parts.append(f"X.W {self.rnd.choice(OPERATORS)} {self.small()}")
        return (" WHERE " + " AND ".join(parts)) if parts else ""

    def reading(self):
        """A condition that reads A."""
        correlated = self.chance(0.7)
        where = self.inner(correlated)
        shape = self.rnd.randrange(8)
        column = self.rnd.choice(["A.W", "A.K", "W"])
        op = self.rnd.choice(OPERATORS)
        if shape == 0:
            return f"{column} {op} (SELECT {self.rnd.choice(AGGREGATES)} FROM A X{where})"
        if shape == 1:
            return f"{self.rnd.randint(0, 4)} {op} (SELECT COUNT(*) FROM A X{where})"
        if shape == 2:
            return f"{'NOT ' if self.chance(0.4) else ''}EXISTS (SELECT * FROM A X{where})"
        if shape == 3:
            negation = "NOT " if self.chance(0.3) else ""
            return f"{column} {negation}IN (SELECT X.{self.rnd.choice(['W', 'K'])} FROM A X{where})"
        if shape == 4:
            having = f" HAVING COUNT(*) {self.rnd.choice(OPERATORS)} {self.rnd.randint(1, 3)}" if self.chance(0.6) else ""
            return f"{column} IN (SELECT {self.rnd.choice(['MIN(X.W)', 'MAX(X.W)', 'X.K'])} FROM A X{where} GROUP BY X.K{having})"
        if shape == 5:
            return f"W {op} (SELECT AVG(X.W) FROM A X{where})"
        if shape == 6:
            return f"(SELECT COUNT(*) FROM A X{where}) {op} (SELECT COUNT(*) FROM B)"
        distinct = "DISTINCT " if self.with_distinct and self.chance(0.5) else ""
        return f"{column} {op} (SELECT MAX(Y.V) FROM (SELECT {distinct}X.W AS V FROM A X{where}) Y)"

    def plain(self):
        shape = self.rnd.randrange(4)
        if shape == 0:
            return f"K {self.rnd.choice(OPERATORS)} {self.rnd.randint(1, 3)}"
        if shape == 1:
            return f"W {self.rnd.choice(OPERATORS)} {self.small()}"
        if shape == 2:
            return f"W IS {'NOT ' if self.chance(0.5) else ''}NULL"
        return f"W IN (SELECT W FROM B WHERE K {self.rnd.choice(OPERATORS)} {self.rnd.randint(1, 3)})"

    def condition(self):
        if self.chance(0.1):
            return self.plain()
        parts = [self.reading()]
        while self.chance(0.35):
            parts.append(self.reading() if self.chance(0.3) else self.plain())
        self.rnd.shuffle(parts)
        text = parts[0]
        for part in parts[1:]:
            text = f"({text}) {self.rnd.choice(['AND', 'OR'])} {'NOT ' if self.chance(0.15) else ''}({part})"
        return text

    def value(self):
        shape = self.rnd.randrange(6)
        if shape == 0:
            return f"W + {self.rnd.randint(1, 9)}"
        if shape == 1:
            return str(self.small())
        if shape == 2:
            return "K * 10 + 1"
        if shape == 3:
            return f"(SELECT COUNT(*) FROM A X{self.inner(True)})"
        if shape == 4:
            return f"(SELECT MAX(X.W) FROM A X{self.inner(self.chance(0.6))})"
        return f"COALESCE((SELECT SUM(X.W) FROM A X{self.inner(True)}), 0)"

    def check(self):
        """(rows, engine statement, SQLite steps)."""
        rows = self.rows()
        condition = self.condition()
        if self.chance(0.5):
            statement = f"DELETE FROM A WHERE {condition}"
            steps = ["DROP TABLE IF EXISTS temp.CHOSEN",
                     f"CREATE TEMP TABLE CHOSEN AS SELECT rowid AS R FROM A WHERE {condition}",
                     "DELETE FROM A WHERE rowid IN (SELECT R FROM temp.CHOSEN)"]
            return rows, statement, steps
        value = self.value()
        statement = f"UPDATE A SET W = {value}, M = M + 1 WHERE {condition}"
        steps = ["DROP TABLE IF EXISTS temp.CHOSEN",
                 f"CREATE TEMP TABLE CHOSEN AS SELECT rowid AS R, {value} AS V FROM A WHERE {condition}",
                 "UPDATE A SET W = (SELECT V FROM temp.CHOSEN WHERE R = A.rowid), M = M + 1 "
                 "WHERE rowid IN (SELECT R FROM temp.CHOSEN)"]
        return rows, statement, steps


def answer(db, rows, steps):
    db.execute("DELETE FROM A")
    db.executemany("INSERT INTO A VALUES (?, ?, ?)", rows)
    for step in steps:
        db.execute(step)
    got = db.execute("SELECT K, W, M FROM A").fetchall()
    return sorted([["NULL" if v is None else str(int(v)) for v in row] for row in got])


def fill(rows):
    return "INSERT INTO A VALUES " + ", ".join(f"({literal(k)}, {literal(w)}, {m})" for k, w, m in rows)


def write_folder(seed, count, out, with_distinct=False):
    os.makedirs(os.path.join(out, "Seeds"), exist_ok=True)
    shutil.copyfile(os.path.join(CORPUS, "Seeds", SEED_FILE), os.path.join(out, "Seeds", SEED_FILE))
    shutil.copyfile(os.path.join(CORPUS, "Differences.txt"), os.path.join(out, "Differences.txt"))
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE A (K INTEGER, W INTEGER, M INTEGER)")
    db.execute("CREATE TABLE B (K INTEGER, W INTEGER)")
    db.executemany("INSERT INTO B VALUES (?, ?)", B_ROWS)
    generator = Generator(seed, with_distinct)
    lines = ["# Searched DELETE and UPDATE reading their own target, with SQLite's answers, written by",
             f"# Programs/RandomQueries/self_reading_changes.py --seed {seed} --count {count}"
             f"{' --with-distinct' if with_distinct else ''}.",
             f"seed {SEED_FILE}", ""]
    for _ in range(count):
        rows, statement, steps = generator.check()
        try:
            values = answer(db, rows, steps)
        except sqlite3.Error as error:  # a generator fault: the statement must be valid in both
            raise RuntimeError(f"SQLite refused a generated statement: {error}\n{statement}")
        lines += ["statement ok", "DELETE FROM A", "", "statement ok", fill(rows), "",
                  "statement ok", statement, "", "query III rowsort", "SELECT K, W, M FROM A", "----"]
        lines += [v for row in values for v in row] + [""]
    db.close()
    return random_queries.write_corpus_file(out, f"Changes{seed}.test", lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--with-distinct", action="store_true",
                        help="derived tables with DISTINCT under a scalar sub-query too (a fault of their own)")
    random_queries.add_driver_arguments(parser)
    arguments = parser.parse_args(argv)
    path = write_folder(arguments.seed, arguments.count, arguments.out, arguments.with_distinct)
    print(f"self_reading_changes: {path}: {arguments.count} statements with SQLite's answers")
    return random_queries.run_driver("self_reading_changes", arguments, path)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
