"""Changes kept prepared and executed again across transactions, for oracles.py's `rollback`
checks, against SQLite doing the same.

A corpus file in manual-commit mode (`autocommit off`) over the tables A (indexed on K) and B of
Corpus/Seeds/RandomChanges.seed. Each check refills A and B with a few random rows, creates a table
C<n> of its own and commits; then, in transactions that its `commit` and `rollback` records end
at random, it fills C<n> from A (so that C<n> is first opened inside a transaction, first in it or
after a read) and executes prepared DELETE, UPDATE and INSERT statements with integer
parameters (now and then NULL) over A, B and C<n>, mixed with reads of the tables and with
counts over A's key kept prepared too. The statements over A and B are kept prepared (`keep`)
for the whole file, under one name each, and those over C<n> for the check, so that each is
executed again after rollbacks and commits, after a read or as the first statement of a
transaction; a change that a rollback undid is often executed again at once. Now and then a change
runs with SQLExecDirect instead (`direct`). Half the changes and counts have their values written
into the text instead of bound (NULL as CAST(NULL AS INTEGER)), each text kept under a name of its
own, so that a condition written in reaches the store's filter in the modes that pass conditions
down to it, and a statement without parameters is executed again. The check ends by reading A, B
and C<n> back and dropping C<n>. Every record's answer is SQLite's, which runs the same records in the same
transactions (the driver's row counts against its own, the rows read against its rows).

A check fails when any of its records differs; the records after a difference (until the next
check refills the tables) are its consequence. The same seed gives the same file.
"""
import os
import random
import re
import sqlite3
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "Corpus"))
sys.dont_write_bytecode = True
import random_queries  # noqa: E402
import sqlite_check  # noqa: E402

SEED_FILE = "RandomChanges.seed"
# (name, text, number of parameters); {c} stands for the check's own table.
KEPT = [
    ("a_del_upto", "DELETE FROM A WHERE K <= ?", 1),
    ("a_del_key", "DELETE FROM A WHERE K = ?", 1),
    ("a_set_key", "UPDATE A SET W = ?, M = M + 1 WHERE K = ?", 2),
    ("a_mark_from", "UPDATE A SET M = M + 1 WHERE K >= ?", 1),
    ("a_add", "INSERT INTO A (K, W, M) VALUES (?, ?, 0)", 2),
    ("a_copy_b", "INSERT INTO A (K, W, M) SELECT K + ?, W, 0 FROM B WHERE K IS NOT NULL", 1),
    ("b_del_key", "DELETE FROM B WHERE K = ?", 1),
    ("b_raise", "UPDATE B SET W = W + ? WHERE K <= ?", 2),
    ("b_add", "INSERT INTO B (K, W) VALUES (?, ?)", 2),
]
OWN = [
    ("fill", "INSERT INTO {c} (K, W, M) SELECT K, W, 0 FROM A", 0),
    ("del_upto", "DELETE FROM {c} WHERE K <= ?", 1),
    ("set_key", "UPDATE {c} SET W = ?, M = M + 1 WHERE K = ?", 2),
    ("add", "INSERT INTO {c} (K, W, M) VALUES (?, ?, 0)", 2),
]
COUNTS = [("a_count_key", "SELECT COUNT(*) FROM A WHERE K = ?"),
          ("a_count_below", "SELECT COUNT(*), MAX(W) FROM A WHERE K < ?")]


def literal(value):
    return "NULL" if value is None else str(value)


def written(text, values):
    """The text with each parameter marker replaced by its value written in: an integer, or a NULL
    of the type the marker stands for (a bare NULL takes no part in arithmetic here)."""
    for value in values:
        text = text.replace("?", "CAST(NULL AS INTEGER)" if value is None else str(value), 1)
    return text


class Session:
    """Writes the records and answers each one from SQLite as it goes."""

    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.lines = []
        self.db = None

    def chance(self, p):
        return self.rnd.random() < p

    def value(self):
        return None if self.chance(0.08) else self.rnd.randint(0, 6)

    def rows(self, width):
        count = self.rnd.randint(0, 7)
        return [tuple([self.rnd.choice([0, 1, 2, 3, 4, 5, None])] +
                      [None if self.chance(0.1) else self.rnd.randint(5, 30) for _ in range(width - 1)])
                for _ in range(count)]

    def answer(self, sql, parameters, letters):
        """SQLite's rows for the statement (a data change's: its row count), sorted."""
        cursor = self.db.execute(sql, parameters)
        rows = cursor.fetchall()
        if cursor.description is None:
            return [[str(cursor.rowcount)]]
        return sorted([[sqlite_check.format_value(v, letters[i]) for i, v in enumerate(row)] for row in rows])

    def statement(self, sql):
        self.db.execute(sql)
        self.lines += ["statement ok", sql, ""]

    def end(self, kind):
        self.db.execute(kind.upper())
        self.db.execute("BEGIN")
        self.lines += [kind, ""]

    def query(self, sql, letters, parameters=(), keep=None, direct=False):
        rows = self.answer(sql, list(parameters), letters)
        header = f"query {letters} rowsort" + (f" keep {keep}" if keep else "") + (" direct" if direct else "")
        header += "".join(f" param int {literal(p)}" for p in parameters)
        self.lines += [header, sql, "----"] + [v for row in rows for v in row] + [""]

    def kept(self, name, text, parameters, letters, direct=False):
        """The statement with its values bound, or half the time written into its text, which is
        then kept under a name of its own."""
        if parameters and self.chance(0.5):
            name = f"{name}_is_" + "_".join(literal(p) for p in parameters)
            text, parameters = written(text, parameters), []
        self.query(text, letters, parameters, keep=None if direct else name, direct=direct)

    def change(self, name, text, count):
        """A kept change (or now and then one executed directly) with random values."""
        parameters = [self.value() for _ in range(count)]
        self.kept(name, text, parameters, "I", direct=self.chance(0.15))
        return name, text, count

    def read_back(self, own):
        self.query("SELECT K, W, M FROM A", "III")
        self.query("SELECT K, W FROM B", "II")
        self.query(f"SELECT K, W, M FROM {own}", "III")

    def check(self, number):
        """One check's records; the first line of its records."""
        first = len(self.lines) + 1
        own = f"C{number}"
        self.lines += [f"# check {number}", ""]
        self.statement("DELETE FROM A")
        for row in self.rows(3):
            self.statement(f"INSERT INTO A (K, W, M) VALUES ({literal(row[0])}, {literal(row[1])}, 0)")
        self.statement("DELETE FROM B")
        for row in self.rows(2):
            self.statement(f"INSERT INTO B (K, W) VALUES ({literal(row[0])}, {literal(row[1])})")
        self.statement(f"CREATE TABLE {own} (K INTEGER, W INTEGER, M INTEGER)")
        self.end("commit")
        changes = [(name, text, count) for name, text, count in KEPT]
        changes += [(f"{own.lower()}_{name}", text.format(c=own), count) for name, text, count in OWN]
        # The check's own table is first opened inside a transaction: by its filling, which may
        # come first in the transaction or after a read.
        if self.chance(0.5):
            self.query("SELECT K, W FROM B", "II")
        done = [self.change(*changes[len(KEPT)])]
        for _ in range(self.rnd.randint(8, 18)):
            roll = self.rnd.random()
            if roll < 0.5:
                done.append(self.change(*self.rnd.choice(changes)))
            elif roll < 0.65:
                table = self.rnd.choice(["A", "B", own])
                self.query(f"SELECT K, W{'' if table == 'B' else ', M'} FROM {table}",
                           "II" if table == "B" else "III")
            elif roll < 0.75:
                name, sql = self.rnd.choice(COUNTS)
                self.kept(name, sql, [self.value()], "I" if "MAX" not in sql else "II")
            elif roll < 0.9:
                self.end("rollback")
                # The change the rollback undid, executed again at once.
                if done and self.chance(0.6):
                    self.change(*self.rnd.choice(done))
            else:
                self.end("commit")
        self.read_back(own)
        self.statement(f"DROP TABLE {own}")
        self.end("commit")
        return first


def write_file(seed, count, out):
    """The corpus file of the checks, and the first line of each check's records."""
    db = random_queries.open_corpus_folder(out, SEED_FILE)
    db.commit()
    db.isolation_level = None
    db.execute("BEGIN")
    session = Session(seed)
    session.db = db
    session.lines = ["# Changes kept prepared across transactions, with SQLite's answers, written by",
                     f"# Programs/RandomQueries/kept_changes.py (oracles.py --oracle rollback --seed {seed}"
                     f" --count {count}).", f"seed {SEED_FILE}", "autocommit off", ""]
    starts = [session.check(number) for number in range(1, count + 1)]
    db.close()
    path = random_queries.write_corpus_file(out, f"KeptChanges{seed}.test", session.lines)
    return path, starts


def run(oracle, arguments):
    """Writes the checks of the seed, runs them through the runner and tells how many failed."""
    os.makedirs(arguments.out, exist_ok=True)
    path, starts = write_file(arguments.seed, arguments.count, arguments.out)
    if sqlite_check.main(["--quiet", path]) != 0:
        print(f"oracles: {oracle} seed {arguments.seed}: the SQLite check of {path} failed")
        return 1
    runner, driver = arguments.runner
    env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
    try:
        result = subprocess.run([runner] + list(arguments.runner_option) +
                                [driver, os.path.join(arguments.out, "work"), path],
                                capture_output=True, text=True, encoding="utf-8", errors="replace",
                                timeout=300, env=env)
        output, code = result.stdout, result.returncode
    except subprocess.TimeoutExpired:
        output, code = "", None
    failed = {}
    for match in re.finditer(r"^FAILED \S+:(\d+): (.*)\n((?:  .*\n?)*)", output, re.M):
        line = int(match.group(1))
        check = max([i for i, start in enumerate(starts) if start <= line], default=0)
        failed.setdefault(check, f"line {line}: {match.group(2)}\n{match.group(3).rstrip()}")
    ended = code not in (0, 1) or "CorpusRunner" not in output
    print(f"oracles: {oracle} seed {arguments.seed}: {len(starts)} checks, {len(starts) - len(failed)} agree, "
          f"0 skipped, {len(failed)} fail" + (f"; the runner ended with {code}" if ended else ""))
    texts = [f"- oracle {oracle}, generator seed {arguments.seed}, check {i + 1} of {path}:\n  " +
             problem.replace("\n", "\n  ") for i, problem in sorted(failed.items())]
    for text in texts:
        print(text)
    if arguments.findings and texts:
        with open(arguments.findings, "a", encoding="utf-8") as f:
            f.write("\n".join(texts) + "\n")
    return 1 if failed or ended else 0
