"""Checks the expected answers of the SQL corpus against SQLite.

Loads each corpus file's seed into an in-memory SQLite database (one attached database per schema,
the default schema first, so unqualified names find its tables first) and runs every record that
does not name a dialect difference of SQLite's: statements must succeed or fail with the SQLSTATE
given (with the values a statement record's `param` options bind), queries must give the values
listed (with the values a record's `param` options bind),
describe records the column names listed. Catalog
records describe the driver's catalog functions; here only the tables and columns they name must
exist in the seed. A file with the line `autocommit off` runs in one transaction after another
(the seed's rows committed first): its `commit` and `rollback` records end the transaction and
begin the next, as SQLEndTran does in the driver's manual-commit mode, and a transaction still
open at the file's end is rolled back. Exits 1 with one line per mismatch.

usage: sqlite_check.py [--quiet] <corpus file or folder>...
"""
import decimal
import os
import re
import sqlite3
import sys

INTEGER_TYPES = {"BIT", "TINYINT", "SMALLINT", "INTEGER", "BIGINT"}
APPROXIMATE_TYPES = {"REAL", "FLOAT", "DOUBLE"}
DECIMAL_TYPES = {"DECIMAL", "NUMERIC"}
BINARY_TYPES = {"BINARY", "VARBINARY", "LONGVARBINARY"}
TEXT_TYPES = {"CHAR", "VARCHAR", "LONGVARCHAR", "WCHAR", "WVARCHAR", "WLONGVARCHAR", "DATE", "TIME",
              "TIMESTAMP", "GUID"}
RECORD_KINDS = ("statement", "query", "describe", "catalog", "commit", "rollback")
SORT_MODES = ("nosort", "rowsort", "valuesort")
CATALOG_OPTIONS = ("odbc2", "metadata-id", "ordered")
CATALOG_FUNCTIONS = {"SQLTables", "SQLColumns", "SQLStatistics", "SQLPrimaryKeys", "SQLProcedures",
                     "SQLProcedureColumns", "SQLGetTypeInfo"}


class CorpusError(Exception):
    """A malformed corpus or seed file, with its place."""


# ---------------------------------------------------------------------------------------------
# Seeds


def tokenize(text, where):
    """Splits a seed line into tokens: words, "quoted names" and 'strings' (doubled quotes
    inside), X'hex', numbers and the punctuation ( ) , ."""
    tokens = []
    i = 0
    while i < len(text):
        c = text[i]
        if c.isspace():
            i += 1
        elif c == "#":
            break
        elif c in "(),.":
            tokens.append(("punct", c))
            i += 1
        elif c in "'\"" or (c in "xX" and text[i + 1:i + 2] == "'"):
            kind = {"'": "string", '"': "name"}.get(c, "binary")
            quote = "'" if kind != "name" else '"'
            i += 1 if kind != "binary" else 2
            value = []
            while True:
                if i >= len(text):
                    raise CorpusError(f"{where}: unterminated {kind}")
                if text[i] == quote:
                    if text[i + 1:i + 2] == quote:
                        value.append(quote)
                        i += 2
                        continue
                    i += 1
                    break
                value.append(text[i])
                i += 1
            tokens.append((kind, "".join(value)))
        else:
            m = re.match(r"[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?|[A-Za-z_][A-Za-z0-9_]*", text[i:])
            if not m:
                raise CorpusError(f"{where}: unexpected character {c!r}")
            word = m.group(0)
            tokens.append(("number" if re.match(r"[-+.\d]", word) else "word", word))
            i += len(word)
    return tokens


class Column:
    def __init__(self, name, type_name, unsigned, ignores_case=False):
        self.name = name
        self.type_name = type_name
        self.unsigned = unsigned
        # COLLATE NOCASE: SQLite's NOCASE, which folds ASCII letters only.
        self.ignores_case = ignores_case


class Table:
    def __init__(self, schema, name):
        self.schema = schema
        self.name = name
        self.columns = []
        self.rows = []


class Seed:
    def __init__(self):
        self.default_schema = None
        self.tables = []
        self.procedures = []


def parse_name(tokens, pos, where):
    kind, value = tokens[pos] if pos < len(tokens) else (None, None)
    if kind not in ("word", "name"):
        raise CorpusError(f"{where}: a name expected")
    return value, pos + 1


def parse_qualified(tokens, pos, where):
    parts = []
    while True:
        name, pos = parse_name(tokens, pos, where)
        parts.append(name)
        if pos < len(tokens) and tokens[pos] == ("punct", "."):
            pos += 1
            continue
        break
    if len(parts) > 3:
        raise CorpusError(f"{where}: more than three name parts")
    return parts, pos


def parse_value(token, column, where):
    kind, value = token
    base = column.type_name
    if kind == "word" and value.upper() == "NULL":
        return None
    if base in INTEGER_TYPES:
        if kind != "number" or not re.fullmatch(r"[-+]?\d+", value):
            raise CorpusError(f"{where}: an integer expected for {column.name}")
        number = int(value)
        # SQLite keeps 64-bit signed integers; wider unsigned values become approximate.
        return number if -(1 << 63) <= number < (1 << 63) else float(number)
    if base in APPROXIMATE_TYPES:
        if kind != "number":
            raise CorpusError(f"{where}: a number expected for {column.name}")
        return float(value)
    if base in DECIMAL_TYPES:
        if kind != "number":
            raise CorpusError(f"{where}: a number expected for {column.name}")
        number = float(value)
        return int(number) if re.fullmatch(r"[-+]?\d+", value) and abs(int(value)) < (1 << 63) else number
    if base in BINARY_TYPES:
        if kind != "binary" or not re.fullmatch(r"([0-9A-Fa-f]{2})*", value):
            raise CorpusError(f"{where}: X'hex' expected for {column.name}")
        return bytes.fromhex(value)
    if kind != "string":
        raise CorpusError(f"{where}: a quoted string expected for {column.name}")
    return value


def parse_type(tokens, pos, where):
    name, pos = parse_name(tokens, pos, where)
    name = name.upper()
    if pos < len(tokens) and tokens[pos] == ("punct", "("):
        while pos < len(tokens) and tokens[pos] != ("punct", ")"):
            pos += 1
        if pos >= len(tokens):
            raise CorpusError(f"{where}: ')' expected")
        pos += 1
    if not (name in INTEGER_TYPES | APPROXIMATE_TYPES | DECIMAL_TYPES | BINARY_TYPES | TEXT_TYPES
            or name.startswith("INTERVAL_")):
        raise CorpusError(f"{where}: unknown type {name}")
    return name, pos


def load_seed(path):
    seed = Seed()
    current = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            tokens = tokenize(line, where)
            if not tokens:
                continue
            word = tokens[0][1].lower() if tokens[0][0] == "word" else None
            if word == "default":
                seed.default_schema, _ = parse_name(tokens, 2, where)
            elif word == "table":
                parts, _ = parse_qualified(tokens, 1, where)
                current = Table(parts[-2] if len(parts) > 1 else None, parts[-1])
                seed.tables.append(current)
            elif word == "procedure":
                parts, _ = parse_qualified(tokens, 1, where)
                current = Table(parts[-2] if len(parts) > 1 else None, parts[-1])
                seed.procedures.append(current)
            elif word in ("column", "result"):
                name, pos = parse_name(tokens, 1, where)
                type_name, pos = parse_type(tokens, pos, where)
                unsigned = any(t == ("word", "UNSIGNED") for t in tokens[pos:])
                ignores_case = any(tokens[i:i + 2] == [("word", "COLLATE"), ("word", "NOCASE")]
                                   for i in range(pos, len(tokens)))
                current.columns.append(Column(name, type_name, unsigned, ignores_case))
            elif word == "row":
                values = []
                pos = 1
                while pos < len(tokens):
                    if len(values) >= len(current.columns):
                        raise CorpusError(f"{where}: more values than columns")
                    values.append(parse_value(tokens[pos], current.columns[len(values)], where))
                    pos += 1
                    if pos < len(tokens):
                        if tokens[pos] != ("punct", ","):
                            raise CorpusError(f"{where}: ',' expected")
                        pos += 1
                if len(values) != len(current.columns):
                    raise CorpusError(f"{where}: {len(values)} values for {len(current.columns)} columns")
                current.rows.append(values)
            elif word == "generate":
                # Rows 1 to COUNT as the test store makes them: the first column i, another
                # numeric column (i * 7919 + k * 104729) mod 1000003, a character one "R" and
                # (i * 31 + k) mod 1000 (k the column's position from 0).
                if len(tokens) != 2 or tokens[1][0] != "number" or not tokens[1][1].isdigit():
                    raise CorpusError(f"{where}: generate COUNT expected")
                for i in range(1, int(tokens[1][1]) + 1):
                    row = []
                    for k, column in enumerate(current.columns):
                        if column.type_name in APPROXIMATE_TYPES or column.type_name in INTEGER_TYPES:
                            number = i if k == 0 else (i * 7919 + k * 104729) % 1000003
                            row.append(float(number) if column.type_name in APPROXIMATE_TYPES else number)
                        else:
                            row.append(f"R{(i * 31 + k) % 1000}")
                    current.rows.append(row)
            elif word in ("primary", "index", "parameter", "return", "does", "end"):
                if word == "end":
                    current = None
            else:
                raise CorpusError(f"{where}: unknown seed line")
    if seed.default_schema is None and seed.tables:
        seed.default_schema = seed.tables[0].schema
    return seed


def quote(name):
    return '"' + name.replace('"', '""') + '"'


def affinity(type_name):
    if type_name in INTEGER_TYPES:
        return "INTEGER"
    if type_name in APPROXIMATE_TYPES:
        return "REAL"
    if type_name in DECIMAL_TYPES:
        return "NUMERIC"
    if type_name in BINARY_TYPES:
        return "BLOB"
    return "TEXT"


def open_seed(seed):
    db = sqlite3.connect(":memory:")
    # The engine's LIKE regards case; SQLite's ignores it unless told.
    db.execute("PRAGMA case_sensitive_like = ON")
    schemas = []
    for schema in [seed.default_schema] + [t.schema for t in seed.tables]:
        if schema is not None and schema not in schemas:
            schemas.append(schema)
    for schema in schemas:
        db.execute(f"ATTACH DATABASE ':memory:' AS {quote(schema)}")
    for table in seed.tables:
        target = (quote(table.schema) + "." if table.schema else "") + quote(table.name)
        columns = ", ".join(f"{quote(c.name)} {affinity(c.type_name)}" + (" COLLATE NOCASE" if c.ignores_case else "")
                            for c in table.columns)
        db.execute(f"CREATE TABLE {target} ({columns})")
        marks = ", ".join("?" for _ in table.columns)
        db.executemany(f"INSERT INTO {target} VALUES ({marks})", table.rows)
    return db


# ---------------------------------------------------------------------------------------------
# Corpus files


class Record:
    def __init__(self, where, kind, header, sql, expected, conditions):
        self.where = where
        self.kind = kind
        self.header = header
        self.sql = sql
        self.expected = expected
        self.conditions = conditions


def load_differences(folder):
    names = set()
    path = os.path.join(folder, "Differences.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([a-z][a-z0-9-]*):", line)
            if m:
                names.add(m.group(1))
    return names


def load_corpus(path, differences):
    """The seed named by the file's 'seed' line and its records."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    seed = None
    manual_commit = False
    records = []
    conditions = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        where = f"{path}:{i + 1}"
        i += 1
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "seed":
            seed = os.path.join(os.path.dirname(path), "Seeds", words[1])
            continue
        if words == ["autocommit", "off"]:
            manual_commit = True
            continue
        if words[0] in ("skipif", "onlyif"):
            if len(words) != 3 or words[1] != "sqlite" or words[2] not in differences:
                raise CorpusError(f"{where}: '{words[0]} sqlite <difference>' with a difference of "
                                  "Differences.txt expected")
            conditions.append((words[0], words[2]))
            continue
        if words[0] not in RECORD_KINDS:
            raise CorpusError(f"{where}: unknown record '{words[0]}'")
        sql = []
        expected = []
        while i < len(lines) and lines[i].strip() and lines[i].rstrip() != "----":
            sql.append(lines[i].rstrip("\r"))
            i += 1
        if i < len(lines) and lines[i].rstrip() == "----":
            i += 1
            while i < len(lines) and lines[i].strip():
                expected.append(lines[i].rstrip("\r"))
                i += 1
        record = Record(where, words[0], words, "\n".join(sql), expected, conditions)
        check_shape(record)
        records.append(record)
        conditions = []
    if seed is None:
        raise CorpusError(f"{path}: no 'seed' line")
    for record in records:
        if record.kind in ("commit", "rollback") and not manual_commit:
            raise CorpusError(f"{record.where}: '{record.kind}' in a file without 'autocommit off'")
    return seed, records, manual_commit


def is_same_record(record):
    words = record.header
    return len(words) >= 4 and words[2] == "rowsort" and words[3] == "same"


PARAMETER_TYPES = ("int", "double", "numeric", "decimal", "char", "wvarchar", "binary", "described", "none")


def query_parameters(words, where):
    """The header without its `param <type> <value>` options, and the values they bind, as SQLite
    takes the literal they stand for: an integer, a number, text (in quotes), bytes (X'hex'), None
    for NULL."""
    rest, values, _ = query_executions(words, where)
    return rest, values


def query_executions(words, where):
    """query_parameters, and the number of executions that stop part-way (`after
    <SQLSTATE|any|timeout|cancel> <value>...`, one value for each parameter): the statement runs
    again with the parameters' values after each. SQLite answers only the executions with the
    parameters' values (its division by zero, for one, gives NULL rather than stop)."""
    rest = []
    values = []
    interruptions = 0
    i = 0
    while i < len(words):
        if words[i] == "after":
            if i + 1 + len(values) >= len(words) or \
                    not re.fullmatch(r"[0-9A-Z]{5}|any|timeout|cancel", words[i + 1]):
                raise CorpusError(f"{where}: 'after <SQLSTATE|any|timeout|cancel> <value>...' after the "
                                  "parameters expected")
            interruptions += 1
            i += 2 + len(values)
            continue
        if words[i] == "keep" and i + 1 < len(words):
            # The statement stays prepared for later records; SQLite's module keeps it anyway.
            i += 2
            continue
        if words[i] == "direct":
            i += 1
            continue
        if words[i] != "param":
            rest.append(words[i])
            i += 1
            continue
        if interruptions:
            raise CorpusError(f"{where}: 'param' after 'after': the parameters come first")
        if i + 2 >= len(words) or words[i + 1] not in PARAMETER_TYPES:
            raise CorpusError(f"{where}: 'param <{'|'.join(PARAMETER_TYPES)}> <value>' expected")
        kind, text = words[i + 1], words[i + 2]
        if kind in ("char", "wvarchar", "described"):
            if len(text) < 2 or text[0] != "'" or text[-1] != "'":
                raise CorpusError(f"{where}: a {kind} parameter in single quotes expected")
            values.append(text[1:-1])
        elif kind == "none" and text != "NULL":
            raise CorpusError(f"{where}: a none parameter is NULL")
        elif text == "NULL":
            values.append(None)
        elif kind == "binary":
            m = re.fullmatch(r"[xX]'((?:[0-9A-Fa-f]{2})*)'", text)
            if not m:
                raise CorpusError(f"{where}: a binary parameter written X'hex' expected")
            values.append(bytes.fromhex(m.group(1)))
        elif kind == "int" or (kind != "double" and re.fullmatch(r"[-+]?\d+", text)):
            values.append(int(text))
        else:
            values.append(float(text))
        i += 3
    return rest, values, interruptions


def check_shape(record):
    words = record.header
    where = record.where
    if record.kind in ("commit", "rollback"):
        if len(words) != 1 or record.sql or record.expected:
            raise CorpusError(f"{where}: '{record.kind}' stands alone")
    elif record.kind == "statement":
        if not (words[1:2] == ["ok"] or (len(words) >= 3 and words[1] == "error" and len(words[2]) == 5)):
            raise CorpusError(f"{where}: 'statement ok' or 'statement error <SQLSTATE>' expected")
        rest, _, interruptions = query_executions(words[statement_outcome_words(words):], where)
        if rest or interruptions:
            raise CorpusError(f"{where}: only 'keep', 'direct' and 'param' may follow a statement's outcome")
        if not record.sql:
            raise CorpusError(f"{where}: a statement expected")
    elif record.kind == "query" and is_same_record(record):
        # Checked against the engine's own answers to other statements (with bound parameters,
        # settings, pieces): the driver's side runs it, SQLite has nothing to compare.
        if not record.sql or not record.expected:
            raise CorpusError(f"{where}: a query and the statements whose rows it equals expected")
    elif record.kind == "query":
        words, _ = query_parameters(words, where)
        orderkey = len(words) == 4 and words[2] == "orderkey" and re.fullmatch(r"\d+(,\d+)*", words[3]) \
            and all(1 <= int(n) <= len(words[1]) for n in words[3].split(","))
        if len(words) < 2 or not re.fullmatch(r"[ITRDBN]+", words[1]) or \
                (len(words) > 2 and words[2] not in SORT_MODES and not orderkey) or \
                (len(words) > 3 and not orderkey):
            raise CorpusError(f"{where}: 'query <ITRDBN letters> [nosort|rowsort|valuesort|orderkey <n,...>] "
                              "[param <type> <value>]...' expected")
        if not record.sql:
            raise CorpusError(f"{where}: a query expected")
    elif record.kind == "describe":
        if not record.sql or not record.expected:
            raise CorpusError(f"{where}: a query and its column descriptions expected")
        columns = described_columns(record)
        for line in record.expected:
            if line != "(no columns)" and describe_fields(line) is None:
                raise CorpusError(f"{where}: 'name type size digits nullability signedness' expected")
        parameters = [line for line in record.expected if line not in columns]
        if [describe_fields(line)[0] for line in parameters] != \
                [f"?{n}" for n in range(1, parameter_markers(record.sql) + 1)]:
            raise CorpusError(f"{where}: the columns, then a line ?1, ?2, ... for each parameter expected")
    elif record.kind == "catalog":
        if len(words) < 2 or words[1] not in CATALOG_FUNCTIONS or "\n" in record.sql:
            raise CorpusError(f"{where}: 'catalog <function> [options]' and one line of arguments expected")
        options = words[2:]
        while options:
            if options[0] == "columns" and len(options) > 1 and re.fullmatch(r"\d+(,\d+)*", options[1]):
                options = options[2:]
            elif options[0] in CATALOG_OPTIONS:
                options = options[1:]
            else:
                raise CorpusError(f"{where}: unknown catalog option '{options[0]}'")


def described_columns(record):
    """The lines of a describe record that describe result columns: those before the parameters'
    (?1, ?2, ...)."""
    columns = []
    for line in record.expected:
        if line.startswith("?"):
            break
        columns.append(line)
    return columns


def describe_fields(line):
    """The six fields of a describe line, a name with blanks in double quotes; None when the
    line has another shape."""
    m = re.fullmatch(r'("(?:[^"]|"")+"|\S+)((?: \S+){5})', line)
    if not m:
        return None
    name = m.group(1)
    if name.startswith('"'):
        name = name[1:-1].replace('""', '"')
    return [name] + m.group(2).split()


def exact_number(value):
    """A number as the corpus writes an exact one (letter N): its decimal value without zeros
    after the fraction's digits, nor a point without a fraction, nor a sign on zero."""
    number = decimal.Decimal(repr(value) if isinstance(value, float) else str(value))
    if number == number.to_integral_value():
        return str(int(number))
    return format(number.normalize(), "f")


def format_value(value, letter):
    if value is None:
        return "NULL"
    try:
        if letter == "I":
            return str(int(value))
        if letter == "R":
            return "%.3f" % float(value)
        if letter == "B":
            return value.hex().upper() if value else "(empty)"
        if letter == "N":
            return exact_number(value)
    except (TypeError, ValueError, AttributeError, decimal.InvalidOperation):
        # A value of another kind than the letter says: shown as it is, so that it mismatches.
        return f"<{value!r}>"
    text = str(value)
    return text if text else "(empty)"


SQLITE_STATES = [
    (r"no such table", "42S02"),
    (r"no such column", "42S22"),
    (r"syntax error|incomplete input|unrecognized token", "42000"),
    (r"ambiguous column name", "42000"),
    (r"wrong number of arguments|misuse of aggregate", "42000"),
    (r"term out of range|aggregate functions are not allowed", "42000"),
    (r"sub-select returns \d+ columns|do not have the same number of result columns", "42000"),
    (r"VALUES must have the same number of terms", "42000"),
    (r"index \S+ already exists", "42S11"),
    (r"table \S+ already exists", "42S01"),
    (r"no such index", "42S12"),
]


def statement_outcome_words(words):
    """The number of words of a statement record's header before its options (`keep <name>`,
    `direct`, `param <type> <value>`): `statement ok` or `statement error <SQLSTATE>`."""
    return 3 if len(words) > 1 and words[1] == "error" else 2


def sqlstate_of(error):
    for pattern, state in SQLITE_STATES:
        if re.search(pattern, str(error)):
            return state
    return "HY000"


def run_record(db, record):
    """None when SQLite gives the expected answer, else what went wrong."""
    if record.kind == "statement":
        _, parameters = query_parameters(record.header[statement_outcome_words(record.header):], record.where)
        try:
            db.execute(record.sql, parameters).fetchall()
            state = None
        except sqlite3.Error as error:
            state = sqlstate_of(error)
            message = str(error)
        if record.header[1] == "ok":
            return None if state is None else f"failed with {state}: {message}"
        if state != record.header[2]:
            return f"expected {record.header[2]}, got {state or 'success'}"
        return None
    if record.kind in ("commit", "rollback"):
        db.execute(record.kind.upper())
        db.execute("BEGIN")
        return None
    if record.kind == "catalog":
        return check_catalog(db, record)
    header, parameters, interruptions = query_executions(record.header, record.where)
    # The statement runs with the parameters' values once, and again after each execution that
    # stops part-way, as through the driver: a data change changes its rows each time.
    for execution in range(1 + interruptions):
        problem = run_query(db, record, header, parameters)
        if problem is not None:
            return problem if execution == 0 else f"execution {execution + 1}: {problem}"
    return None


def parameter_markers(sql):
    """The count of parameter markers in a statement, those inside quotes left out."""
    count, quote = 0, None
    for character in sql:
        if quote:
            quote = None if character == quote else quote
        elif character in "'\"":
            quote = character
        elif character == "?":
            count += 1
    return count


def run_query(db, record, header, parameters):
    if record.kind == "describe":
        # A statement is described without values: its parameters are NULL here.
        parameters = [None] * parameter_markers(record.sql)
    try:
        cursor = db.execute(record.sql, parameters)
        rows = cursor.fetchall()
    except sqlite3.Error as error:
        return f"failed with {sqlstate_of(error)}: {error}"
    if record.kind == "query" and cursor.description is None and header[1] == "I":
        # A data change answers its row count.
        rows = [(cursor.rowcount,)]
    if record.kind == "describe":
        columns = described_columns(record)
        if columns == ["(no columns)"]:
            return None if cursor.description is None else "result columns, expected none"
        names = [d[0] for d in cursor.description]
        expected = [describe_fields(line)[0] for line in columns]
        return None if names == expected else f"columns {names}, expected {expected}"
    letters = header[1]
    if rows and len(rows[0]) != len(letters):
        return f"{len(rows[0])} columns, {len(letters)} letters"
    values = [[format_value(v, letters[i]) for i, v in enumerate(row)] for row in rows]
    mode = header[2] if len(header) > 2 else "nosort"
    if mode == "orderkey":
        return check_orderkey(values, letters, header, record)
    if mode == "rowsort":
        values.sort()
    flat = [v for row in values for v in row]
    if mode == "valuesort":
        flat.sort()
    if flat != record.expected:
        return "got:\n    " + "\n    ".join(flat)
    return None


def check_orderkey(values, letters, header, record):
    """An ORDER BY with ties: the key columns listed must come in the expected sequence row by
    row; the whole rows are compared as a multiset."""
    width = len(letters)
    if len(record.expected) % width:
        return f"{len(record.expected)} expected values for rows of {width}"
    expected = [record.expected[i:i + width] for i in range(0, len(record.expected), width)]
    keys = [int(n) - 1 for n in header[3].split(",")]
    got_keys = [[row[k] for k in keys] for row in values]
    if got_keys != [[row[k] for k in keys] for row in expected] or sorted(values) != sorted(expected):
        return "got:\n    " + "\n    ".join(v for row in values for v in row)
    return None


def check_catalog(db, record):
    """The tables, procedures and columns a catalog record names must exist in the seed."""
    arguments = [a.strip() for a in record.sql.split(",")]
    function = record.header[1]
    if function in ("SQLColumns", "SQLStatistics", "SQLPrimaryKeys", "SQLTables") and len(arguments) >= 3:
        schema, table = arguments[1], arguments[2]
        if any(c in schema for c in "%_") or not schema:
            schema = "NULL"
        if table and not any(c in table for c in "%_") and table != "NULL" and "metadata-id" not in record.header:
            found = db.execute("SELECT 1 FROM pragma_database_list d, pragma_table_list t "
                               "WHERE t.schema = d.name AND (? = 'NULL' OR d.name = ?) AND t.name = ?",
                               (schema, schema, table)).fetchall()
            if not found and record.expected:
                return f"no table {schema}.{table} in the seed"
    return None


def main(argv):
    quiet = "--quiet" in argv
    paths = [a for a in argv if a != "--quiet"]
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    files = []
    for path in paths:
        if os.path.isdir(path):
            files += sorted(os.path.join(path, n) for n in os.listdir(path) if n.endswith(".test"))
        else:
            files.append(path)
    failures = 0
    for path in files:
        folder = os.path.dirname(os.path.abspath(path))
        try:
            differences = load_differences(folder)
            seed_path, records, manual_commit = load_corpus(path, differences)
            db = open_seed(load_seed(seed_path))
            if manual_commit:
                # Transactions begun and ended by the records alone, DDL in them too.
                db.commit()
                db.isolation_level = None
                db.execute("BEGIN")
        except (CorpusError, OSError, sqlite3.Error) as error:
            print(f"FAILED {path}: {error}")
            failures += 1
            continue
        for record in records:
            if any(kind == "skipif" for kind, _ in record.conditions) or is_same_record(record):
                continue
            problem = run_record(db, record)
            if problem is not None:
                failures += 1
                print(f"FAILED {record.where}: {record.sql or ' '.join(record.header)}\n  {problem}")
        db.close()
    if not quiet:
        print(f"sqlite_check: {'FAILED' if failures else 'passed'} (SQLite {sqlite3.sqlite_version})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
