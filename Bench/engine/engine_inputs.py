"""Writes what EngineBench reads: the SELECT statements of the SQL corpus that run against the
store seed (those of query and describe records, and of statement records expected to succeed;
records that show only SQLite's answer are left out), each ended by a NUL byte, and the SQL script
that makes the seed's schemas and tables, without rows, in an empty SQLite database.

usage: engine_inputs.py <corpus folder> <seed name> <statements file> <setup file>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Tests", "SQLEngine",
                                "Programs", "Corpus"))
import sqlite_check  # noqa: E402


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    corpus, seed_name, statements_path, setup_path = argv
    differences = sqlite_check.load_differences(corpus)
    statements = []
    seed_path = os.path.join(corpus, "Seeds", seed_name)
    for name in sorted(os.listdir(corpus)):
        if not name.endswith(".test"):
            continue
        seed, records = sqlite_check.load_corpus(os.path.join(corpus, name), differences)
        if os.path.abspath(seed) != os.path.abspath(seed_path):
            continue
        for record in records:
            if any(kind == "onlyif" for kind, _ in record.conditions):
                continue
            if record.kind == "statement" and record.header[1] != "ok":
                continue
            if record.kind in ("query", "describe", "statement") and \
                    record.sql.lstrip().upper().startswith("SELECT"):
                statements.append(record.sql)
    with open(statements_path, "w", encoding="utf-8") as f:
        for sql in statements:
            f.write(sql + "\0")
    seed = sqlite_check.load_seed(seed_path)
    script = []
    schemas = []
    for schema in [seed.default_schema] + [t.schema for t in seed.tables]:
        if schema is not None and schema not in schemas:
            schemas.append(schema)
    for schema in schemas:
        script.append(f"ATTACH DATABASE ':memory:' AS {sqlite_check.quote(schema)};")
    for table in seed.tables:
        target = (sqlite_check.quote(table.schema) + "." if table.schema else "") + sqlite_check.quote(table.name)
        columns = ", ".join(f"{sqlite_check.quote(c.name)} {sqlite_check.affinity(c.type_name)}"
                            for c in table.columns)
        script.append(f"CREATE TABLE {target} ({columns});")
    with open(setup_path, "w", encoding="utf-8") as f:
        f.write("\n".join(script) + "\n")
    print(f"engine_inputs: {len(statements)} statements", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
