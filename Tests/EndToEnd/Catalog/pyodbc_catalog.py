"""The catalog functions of the Vidovev driver as pyodbc users reach them: cursor.tables(),
cursor.columns() and cursor.getTypeInfo() against the dialect server's typed data. Prints
"pyodbc catalog: passed" when every check holds; exits 1 otherwise."""
import sys

import pyodbc

failures = []


def check(what, expected, actual):
    if expected != actual:
        failures.append("%s: expected %r, got %r" % (what, expected, actual))


connection = pyodbc.connect("DSN=%s" % sys.argv[1], autocommit=True)
cursor = connection.cursor()

# cursor.tables(): the catalog list, the schema list, patterns, the synthetic schema, types.
rows = cursor.tables(catalog="%", schema="", table="").fetchall()
check("catalogs", ["VIDOVEV#"], [row.table_cat for row in rows])
rows = cursor.tables(catalog="", schema="%", table="").fetchall()
check("schemas", ["HR", "INFORMATION_SCHEMA", "VIDOVEV#", "SALES", "SYSTEM_LOBS"], [row.table_schem for row in rows])
rows = cursor.tables(catalog="", schema="", table="", tableType="%").fetchall()
check("table types", ["TABLE", "SYSTEM TABLE", "VIEW"], [row.table_type for row in rows])
rows = cursor.tables(schema="VIDOVEV#", table="CAT\\_%").fetchall()
check("escaped pattern", [("VIDOVEV#", "VIDOVEV#", "CAT_A_B", "TABLE")],
      [(row.table_cat, row.table_schem, row.table_name, row.table_type) for row in rows])
rows = cursor.tables(schema="vidovev#", table="NUMBERS%", tableType="VIEW").fetchall()
check("a view of the schema-less tables", ["NUMBERS_VIEW"], [row.table_name for row in rows])
rows = cursor.tables(schema="HR").fetchall()
check("a named schema", [("HR", "EMPLOYEES")], [(row.table_schem, row.table_name) for row in rows])
check("column names of tables()", ["table_cat", "table_schem", "table_name", "table_type", "remarks"],
      [column[0] for column in cursor.description])


def columns_section():
    rows = cursor.columns(table="EMPLOYEES", schema="HR").fetchall()
    check("columns() width", 19, len(cursor.description))
    check("columns of EMPLOYEES",
          [("EMP_ID", 4, "INTEGER", 10), ("FULL_NAME", 12, "VARCHAR", 10), ("HIRED", 93, "TIMESTAMP", 26),
           ("BIRTH", 91, "DATE", 10)],
          [(row.column_name, row.data_type, row.type_name, row.column_size) for row in rows])
    check("nullability", [0, 0, 1, 1], [row.nullable for row in rows])
    check("timestamp digits", (3, 9, 3), (rows[2].decimal_digits, rows[2].sql_data_type, rows[2].sql_datetime_sub))
    check("varchar octets", (41, 10), (rows[1].buffer_length, rows[1].char_octet_length))
    rows = cursor.columns(table="UNSIGNEDS", column="UINT_V").fetchall()
    check("an unsigned column", [("UINT_V", 4, "UNSIGNED_INT")], [(r.column_name, r.data_type, r.type_name) for r in rows])


def type_info_section():
    rows = cursor.getTypeInfo().fetchall()
    check("getTypeInfo() width", 20, len(cursor.description))
    codes = [row.data_type for row in rows]
    check("DATA_TYPE order", sorted(codes), codes)
    names = [row.type_name for row in rows]
    check("UNSIGNED_INT after INTEGER", names.index("INTEGER") + 1, names.index("UNSIGNED_INT"))
    check("unsigned attribute", (0, 1), (rows[names.index("INTEGER")].unsigned_attribute,
                                          rows[names.index("UNSIGNED_INT")].unsigned_attribute))
    rows = cursor.getTypeInfo(pyodbc.SQL_VARCHAR).fetchall()
    check("getTypeInfo(SQL_VARCHAR)", [("VARCHAR", 12)], [(row.type_name, row.data_type) for row in rows])


columns_section()
type_info_section()

connection.close()
if failures:
    for failure in failures:
        print(failure)
    print("pyodbc catalog: FAILED")
    sys.exit(1)
print("pyodbc catalog: passed")
