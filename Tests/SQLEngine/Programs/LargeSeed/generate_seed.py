"""Writes large tables of deterministic rows as a test-store seed and as an SQLite database, and
can answer queries over them with SQLite.

Tables (schema LARGE, the seed's default schema):
  ROWS_BIG  ID INTEGER NOT NULL   1..rows in a scrambled order (every ID once)
            G3 INTEGER            ID mod 1000 scrambled: about 10^3 distinct values
            G6 INTEGER            ID mod 10^6 scrambled: about 10^6 distinct values (min(rows, 10^6))
            N  INTEGER            a number in -1000..1000, NULL for every tenth ID
            TK VARCHAR(8)         with --text-key: a text key of 'k' and seven digits (unique)
  LONGS     ID INTEGER NOT NULL, TK VARCHAR(8), LT VARCHAR(400): --long-rows rows whose TK is
            eight characters of one to four bytes in UTF-8 (unique), and whose LT holds
            290 to 330 characters; its first 256 are one of seven prefixes, so many values are
            equal in their first 256 bytes and differ after them, and most values appear twice
  SMALLS    K INTEGER NOT NULL: the three values 1, 500 and 999 (of G3), an outer operand of joins
  JOINS     K INTEGER NOT NULL, V INTEGER: --join-rows rows; K is 1..join-rows in another scrambled
            order (every K once, so K = ROWS_BIG.ID pairs each K with one row while K <= rows), V a
            number in 0..999

With --index the tables get indexes, as seed "index" directives and as SQLite CREATE INDEX of the
same names and columns: IX_ROWS_BIG_ID (ROWS_BIG.ID), IX_ROWS_BIG_N (ROWS_BIG.N) and IX_JOINS_K
(JOINS.K).

The seed number (--seed) changes the scrambling and the texts; the same arguments always give
the same files.

usage: generate_seed.py --rows N [--seed S] [--text-key] [--long-rows M] [--join-rows J] [--index]
                        [--max-seed-bytes B] --seed-file OUT.seed --sqlite OUT.db
  --max-seed-bytes: when the seed would be larger, nothing is written and the exit status is 3.
       generate_seed.py --sqlite DB --queries FILE --answers FILE
  --queries: one query a line; the rows SQLite gives for query n (from 1) go to the file
  "<answers>.n", one row a line (see row_line).
"""
import argparse
import io
import os
import sqlite3
import sys

PREFIX_COUNT = 7
# The characters of LONGS.TK: one, two, three and four bytes in UTF-8.
WIDE_LETTERS = ("a", "z", "é", "ß", "日", "本", "😀", "𝄞")
SMALL_KEYS = (1, 500, 999)
# (index name, table, column) of --index.
INDEXES = (("IX_ROWS_BIG_ID", "ROWS_BIG", "ID"), ("IX_ROWS_BIG_N", "ROWS_BIG", "N"), ("IX_JOINS_K", "JOINS", "K"))


def row_line(row):
    """A row as one line: each value as the tests read it into SQL_C_CHAR ("NULL" for a NULL),
    followed by a byte 0x1F."""
    return "\x1f".join("NULL" if value is None else str(value) for value in row) + "\x1f\n"


_MULTIPLIERS = {}


def scramble(i, modulus, seed):
    """A permutation of 0..modulus-1 (a multiplier prime to the modulus and an offset)."""
    multiplier = _MULTIPLIERS.get((modulus, seed))
    if multiplier is None:
        multiplier = 48271 + 2 * seed
        while gcd(multiplier, modulus) != 1:
            multiplier += 1
        _MULTIPLIERS[(modulus, seed)] = multiplier
    return (i * multiplier + 7919 * seed) % modulus


def gcd(a, b):
    while b:
        a, b = b, a % b
    return a


def big_rows(rows, seed, text_key):
    scramble(0, rows, seed)
    scramble(0, 1000, seed)
    scramble(0, 1000000, seed)
    scramble(0, 10000000, seed)
    m_rows, m_3, m_6, m_7 = (_MULTIPLIERS[(m, seed)] for m in (rows, 1000, 1000000, 10000000))
    offset = 7919 * seed
    result = []
    for i in range(rows):
        ident = (i * m_rows + offset) % rows + 1
        row = (ident, ((ident % 1000) * m_3 + offset) % 1000, ((ident % 1000000) * m_6 + offset) % 1000000,
               None if ident % 10 == 0 else (ident * 31 + seed) % 2001 - 1000)
        if text_key:
            row += ("k%07d" % ((ident * m_7 + offset) % 10000000),)
        result.append(row)
    return result


def long_prefixes(seed):
    letters = "abcdefghijklmnopqrstuvwxyz"
    prefixes = []
    for p in range(PREFIX_COUNT):
        prefixes.append("".join(letters[(p * 7 + k * (seed + 3)) % 26] for k in range(256)))
    return prefixes


def long_rows(rows, seed):
    prefixes = long_prefixes(seed)
    result = []
    for i in range(rows):
        ident = i + 1
        # Two IDs share each value: ident and ident + rows // 2.
        base = ident % max(1, rows // 2)
        tail = "%06d" % base + "".join("xyz0123456789"[(base + k * 7 + seed) % 13] for k in range(28 + base % 41))
        number = scramble(ident, 10000000, seed)
        key = "".join(WIDE_LETTERS[(number >> (3 * k)) & 7] for k in range(8))
        result.append((ident, key, prefixes[base % PREFIX_COUNT] + tail))
    return result


def join_rows(rows, seed):
    """K is 1..rows scrambled with a seed of its own, so the order differs from ROWS_BIG's."""
    if rows == 0:
        return []
    scramble(0, rows, seed + 1)
    multiplier = _MULTIPLIERS[(rows, seed + 1)]
    offset = 7919 * (seed + 1)
    return [((i * multiplier + offset) % rows + 1, (i * 37 + seed) % 1000) for i in range(rows)]


def seed_indexes(table, args):
    """The seed's index directives of a table with --index."""
    if not args.index:
        return ""
    return "".join(f"  index {name} ({column})\n" for name, of, column in INDEXES if of == table)


def seed_text(value):
    if value is None:
        return "NULL"
    if isinstance(value, str):
        return "'" + value.replace("'", "''") + "'"
    return str(value)


def write_seed(path, args, big, longs, joins):
    """Writes the seed; False, writing nothing, when it would be larger than --max-seed-bytes."""
    out = io.StringIO()
    out.write(f"# Generated by generate_seed.py --rows {args.rows} --seed {args.seed}"
              f"{' --text-key' if args.text_key else ''} --long-rows {args.long_rows}"
              f"{f' --join-rows {args.join_rows}' if args.join_rows else ''}{' --index' if args.index else ''}\n")
    out.write("default schema LARGE\n")
    out.write("table LARGE.ROWS_BIG\n  column ID INTEGER NOT NULL\n  column G3 INTEGER\n"
              "  column G6 INTEGER\n  column N INTEGER\n")
    if args.text_key:
        out.write("  column TK VARCHAR(8)\n")
    out.write(seed_indexes("ROWS_BIG", args))
    if args.text_key:
        out.write("".join("row %d,%s,%s,%s,'%s'\n" % (r[0], r[1], r[2], "NULL" if r[3] is None else r[3], r[4])
                          for r in big))
    else:
        out.write("".join("row %d,%s,%s,%s\n" % (r[0], r[1], r[2], "NULL" if r[3] is None else r[3])
                          for r in big))
    out.write("end\n")
    out.write("table LARGE.LONGS\n  column ID INTEGER NOT NULL\n  column TK VARCHAR(8)\n"
              "  column LT VARCHAR(400)\n")
    for row in longs:
        out.write("row " + ",".join(seed_text(v) for v in row) + "\n")
    out.write("end\n")
    out.write("table LARGE.SMALLS\n  column K INTEGER NOT NULL\n")
    for k in SMALL_KEYS:
        out.write(f"row {k}\n")
    out.write("end\n")
    if joins:
        out.write("table LARGE.JOINS\n  column K INTEGER NOT NULL\n  column V INTEGER\n")
        out.write(seed_indexes("JOINS", args))
        out.write("".join("row %d,%d\n" % row for row in joins))
        out.write("end\n")
    text = out.getvalue().encode("utf-8")
    if args.max_seed_bytes and len(text) > args.max_seed_bytes:
        print(f"generate_seed: the seed would take {len(text)} bytes, more than {args.max_seed_bytes}",
              file=sys.stderr)
        return False
    with open(path, "wb") as f:
        f.write(text)
    return True


def write_sqlite(path, args, big, longs, joins):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=OFF")
    db.execute("PRAGMA synchronous=OFF")
    text_key = ", TK TEXT" if args.text_key else ""
    db.execute(f"CREATE TABLE ROWS_BIG (ID INTEGER NOT NULL, G3 INTEGER, G6 INTEGER, N INTEGER{text_key})")
    marks = ",".join("?" * (5 if args.text_key else 4))
    db.executemany(f"INSERT INTO ROWS_BIG VALUES ({marks})", big)
    db.execute("CREATE TABLE LONGS (ID INTEGER NOT NULL, TK TEXT, LT TEXT)")
    db.executemany("INSERT INTO LONGS VALUES (?,?,?)", longs)
    db.execute("CREATE TABLE SMALLS (K INTEGER NOT NULL)")
    db.executemany("INSERT INTO SMALLS VALUES (?)", [(k,) for k in SMALL_KEYS])
    if joins:
        db.execute("CREATE TABLE JOINS (K INTEGER NOT NULL, V INTEGER)")
        db.executemany("INSERT INTO JOINS VALUES (?,?)", joins)
    if args.index:
        for name, table, column in INDEXES:
            if table != "JOINS" or joins:
                db.execute(f"CREATE INDEX {name} ON {table} ({column})")
    db.commit()
    db.close()


def answer(args):
    db = sqlite3.connect(":memory:")
    db.execute("ATTACH DATABASE ? AS LARGE", (args.sqlite,))
    with open(args.queries, encoding="utf-8") as f:
        queries = [line.rstrip("\n") for line in f if line.strip()]
    for number, sql in enumerate(queries, 1):
        with open(f"{args.answers}.{number}", "w", encoding="utf-8", newline="\n") as out:
            cursor = db.execute(sql)
            while True:
                rows = cursor.fetchmany(65536)
                if not rows:
                    break
                out.write("".join(row_line(row) for row in rows))
    db.close()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--text-key", action="store_true")
    parser.add_argument("--long-rows", type=int, default=0)
    parser.add_argument("--join-rows", type=int, default=0)
    parser.add_argument("--index", action="store_true")
    parser.add_argument("--seed-file")
    parser.add_argument("--sqlite", required=True)
    parser.add_argument("--max-seed-bytes", type=int, default=0)
    parser.add_argument("--queries")
    parser.add_argument("--answers")
    args = parser.parse_args(argv)
    if args.queries:
        if not args.answers:
            parser.error("--queries needs --answers")
        answer(args)
        return 0
    if args.rows is None or args.rows < 1 or not args.seed_file or args.seed < 0 or args.long_rows < 0 \
            or args.join_rows < 0:
        parser.error("--rows (at least 1), --seed-file and --sqlite are needed")
    big = big_rows(args.rows, args.seed, args.text_key)
    longs = long_rows(args.long_rows, args.seed)
    joins = join_rows(args.join_rows, args.seed)
    if not write_seed(args.seed_file, args, big, longs, joins):
        return 3
    write_sqlite(args.sqlite, args, big, longs, joins)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
