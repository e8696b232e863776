"""The oracle-free cross-check of the corpus: for each query Q and predicate p of a partitions
file, the rows of Q filtered by p, by NOT p and by "p is unknown" (neither p nor NOT p) together
are exactly the rows of Q, as a multiset. Whatever the engine answers, a filter moved to the wrong
place (below an outer join, into another query) breaks this for some p. Here the statements run
against SQLite over the corpus seed; the same statements serve runs against the driver.

usage: partition_check.py [--print] <partitions file> <seed file>
  --print  writes the statements of each check instead of running them
Exits 1 with one line per query and predicate whose parts do not add up.
"""
import collections
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sqlite_check  # noqa: E402


def load_partitions(path):
    """[(query template, [predicate, ...])] in file order."""
    checks = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("query "):
                template = line[len("query "):]
                if "{filter}" not in template:
                    raise sqlite_check.CorpusError(f"{path}:{number}: a query without {{filter}}")
                checks.append((template, []))
            elif line.startswith("p ") and checks:
                checks[-1][1].append(line[2:])
            else:
                raise sqlite_check.CorpusError(f"{path}:{number}: expected 'query' or 'p'")
    return checks


def statements(template, predicate):
    """The whole query, then the three parts."""
    return [template.replace("{filter}", "1 = 1"),
            template.replace("{filter}", f"({predicate})"),
            template.replace("{filter}", f"NOT ({predicate})"),
            template.replace("{filter}",
                             f"CASE WHEN ({predicate}) THEN 0 WHEN NOT ({predicate}) THEN 0 ELSE 1 END = 1")]


def main(argv):
    show = "--print" in argv
    args = [a for a in argv if a != "--print"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    checks = load_partitions(args[0])
    if show:
        for template, predicates in checks:
            for predicate in predicates:
                print("\n".join(statements(template, predicate)) + "\n")
        return 0
    db = sqlite_check.open_seed(sqlite_check.load_seed(args[1]))
    failures = []
    count = 0
    unknowns = 0
    for template, predicates in checks:
        for predicate in predicates:
            count += 1
            try:
                whole, true, false, unknown = (collections.Counter(db.execute(s).fetchall())
                                               for s in statements(template, predicate))
            except sqlite3.Error as error:
                failures.append(f"{template} / {predicate}: {error}")
                continue
            if sum(unknown.values()):
                unknowns += 1
            if true + false + unknown != whole:
                failures.append(f"{template} / {predicate}: {sum(true.values())} + {sum(false.values())} + "
                                f"{sum(unknown.values())} rows, the query has {sum(whole.values())}")
    if not count or not unknowns:
        failures.append("no predicate is unknown for any row: the check would not see a lost NULL")
    for failure in failures:
        print(failure)
    print(f"partition_check: {count} checks, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
