// The catalog functions over the test store's catalog: the columns of every catalog result,
// the SQLTables special cases and patterns, the rows of SQLColumns, SQLPrimaryKeys and
// SQLGetTypeInfo under ODBC 3 and ODBC 2, SQL_ATTR_METADATA_ID, and the argument refusals.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Gives the ODBC functions the non-const pointer their prototypes ask for. It points into the
// caller's string, so that string must outlive the call and keep its size. For an empty string it
// points at the terminator, so an empty name reaches the driver as empty text and not as null, a
// difference the SQLTables cases depend on.
SQLCHAR* Text(std::string& io_text)
{
    return reinterpret_cast<SQLCHAR*>(&io_text[0]);
}

// "NAME:type" for each result column, comma-separated.
std::string DescribeColumns(SQLHSTMT in_stmt)
{
    // Stays 0 if the count cannot be read, so the loop is skipped and the result is an empty text
    // that matches no expected column list.
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(in_stmt, &count));
    std::string described;
    // ODBC numbers result columns from 1; column 0 is the bookmark column.
    for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(count); ++column)
    {
        SQLCHAR name[64] = {0};
        SQLSMALLINT type = 0;
        // The name's length, the column size, the decimal digits and the nullability are not
        // wanted, so their pointers are null.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDescribeCol(in_stmt, column, name, sizeof(name), nullptr, &type,
                                                     nullptr, nullptr, nullptr));
        described += (1 == column) ? "" : ",";
        // A column TABLE_CAT of type SQL_WVARCHAR becomes "TABLE_CAT:-9".
        described += reinterpret_cast<const char*>(name) + std::string(":") + std::to_string(type);
    }
    return described;
}

// Every remaining row, its first in_columns columns read as text ("NULL" for NULL) and joined
// with "|"; the cursor is closed afterwards.
std::vector<std::string> ReadRows(SQLHSTMT in_stmt, SQLUSMALLINT in_columns)
{
    std::vector<std::string> rows;
    SQLRETURN rc = SQL_SUCCESS;
    // The loop also stops on an error or on SQL_SUCCESS_WITH_INFO; the check for SQL_NO_DATA after
    // it tells a proper end of the rows from those.
    while (SQL_SUCCESS == (rc = Odbc().SQLFetch(in_stmt)))
    {
        std::string row;
        for (SQLUSMALLINT column = 1; column <= in_columns; ++column)
        {
            // Zeroed for each cell, so that no text of the cell before can show through. A value
            // of 300 bytes or more would be cut and return SQL_SUCCESS_WITH_INFO, which the check
            // below reports.
            char cell[300] = {0};
            SQLLEN length = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      Odbc().SQLGetData(in_stmt, column, SQL_C_CHAR, cell, sizeof(cell), &length));
            row += (1 == column) ? "" : "|";
            // The length is looked at first because a NULL is reported there and not in the
            // buffer. An empty text thus gives an empty cell, and a NULL gives "NULL".
            row += (SQL_NULL_DATA == length) ? std::string("NULL") : std::string(cell);
        }
        rows.push_back(row);
    }
    EXPECT_EQ(SQL_NO_DATA, rc);
    // The tests run call after call on one statement, and an open cursor would make the next one
    // fail with 24000.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(in_stmt));
    return rows;
}

// Turns identifier arguments on or off for the later catalog calls of the statement. The setting
// stays until it is changed, so the tests set it for every case, off as well as on. The ASSERT
// here leaves this helper only; the calling test goes on.
void SetMetadataId(SQLHSTMT in_stmt, bool in_isOn)
{
    // The attribute is an integer passed in the pointer argument itself, hence the widening to
    // SQLULEN before the cast.
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetStmtAttr(
                  in_stmt, SQL_ATTR_METADATA_ID,
                  reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(in_isOn ? SQL_TRUE : SQL_FALSE)), 0));
}

// SQLTables with each name given as text, or null for nullptr.
SQLRETURN Tables(SQLHSTMT in_stmt, const char* in_catalog, const char* in_schema, const char* in_table,
                 const char* in_type)
{
    // A std::string cannot be built from a null pointer, so null becomes "" here. The call below
    // tests the original arguments again and still passes null for them.
    std::string texts[] = {in_catalog ? in_catalog : "", in_schema ? in_schema : "", in_table ? in_table : "",
                           in_type ? in_type : ""};
    return Odbc().SQLTables(
        in_stmt, in_catalog ? Text(texts[0]) : nullptr, SQL_NTS, in_schema ? Text(texts[1]) : nullptr,
        SQL_NTS, in_table ? Text(texts[2]) : nullptr, SQL_NTS, in_type ? Text(texts[3]) : nullptr, SQL_NTS);
}

// Shared by the ordinary SQLTables listing and its three special lists, which all have the same
// five columns.
const char kTablesColumns[] = "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,TABLE_TYPE:-9,REMARKS:-9";

// Runs each catalog function on one shared statement and compares the full column list, so a
// missing, extra, renamed, reordered or retyped column shows up. Every case must leave the cursor
// closed for the next one.
TEST(CatalogTest, EveryCatalogResultHasItsColumnsAndTypes)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Not const because Text needs a string it may point into for writing. The lambdas capture it
    // by reference, so it must live as long as the case table.
    std::string table = "GENERATED";
    struct Case
    {
        const char* function;
        // Wraps calls with differing argument lists in one signature, so that a single loop can
        // run them all.
        std::function<SQLRETURN()> call;
        const char* columns;
    };
    // The type numbers are ODBC's codes: -9 is SQL_WVARCHAR, -8 SQL_WCHAR, 4 SQL_INTEGER and 5
    // SQL_SMALLINT.
    const Case kCases[] = {
        {"SQLTables", [&] { return Tables(stmt, nullptr, nullptr, nullptr, nullptr); }, kTablesColumns},
        {"SQLTables, catalogs", [&] { return Tables(stmt, "%", "", "", nullptr); }, kTablesColumns},
        {"SQLTables, schemas", [&] { return Tables(stmt, "", "%", "", nullptr); }, kTablesColumns},
        {"SQLTables, table types", [&] { return Tables(stmt, "", "", "", "%"); }, kTablesColumns},
        {"SQLColumns",
         [&] { return Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr, 0); },
         "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,COLUMN_NAME:-9,DATA_TYPE:5,TYPE_NAME:-9,COLUMN_SIZE:4,"
         "BUFFER_LENGTH:4,DECIMAL_DIGITS:5,NUM_PREC_RADIX:4,NULLABLE:5,REMARKS:-9,COLUMN_DEF:-9,"
         "SQL_DATA_TYPE:5,SQL_DATETIME_SUB:5,CHAR_OCTET_LENGTH:4,ORDINAL_POSITION:4,IS_NULLABLE:-9,"
         "USER_DATA_TYPE:5"},
        {"SQLPrimaryKeys",
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS); },
         "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,COLUMN_NAME:-9,KEY_SEQ:5,PK_NAME:-9"},
        {"SQLForeignKeys",
         [&]
         {
             // The table is given on the primary-key side, which asks for the foreign keys that
             // refer to it; the foreign-key side is left null.
             return Odbc().SQLForeignKeys(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr, 0,
                                          nullptr, 0, nullptr, 0);
         },
         "PKTABLE_CAT:-9,PKTABLE_SCHEM:-9,PKTABLE_NAME:-9,PKCOLUMN_NAME:-9,FKTABLE_CAT:-9,FKTABLE_SCHEM:-9,"
         "FKTABLE_NAME:-9,FKCOLUMN_NAME:-9,KEY_SEQ:5,UPDATE_RULE:5,DELETE_RULE:5,FK_NAME:-9,PK_NAME:-9,"
         "DEFERRABILITY:5"},
        {"SQLStatistics",
         [&]
         {
             // SQL_INDEX_ALL asks for unique and other indexes alike, and SQL_QUICK accepts page
             // and row counts that may be missing or out of date.
             return Odbc().SQLStatistics(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, SQL_INDEX_ALL,
                                         SQL_QUICK);
         },
         "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,NON_UNIQUE:5,INDEX_QUALIFIER:-9,INDEX_NAME:-9,TYPE:5,"
         "ORDINAL_POSITION:4,COLUMN_NAME:-9,ASC_OR_DESC:-8,CARDINALITY:4,PAGES:4,FILTER_CONDITION:-9"},
        {"SQLSpecialColumns",
         [&]
         {
             return Odbc().SQLSpecialColumns(stmt, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, Text(table),
                                             SQL_NTS, SQL_SCOPE_TRANSACTION, SQL_NULLABLE);
         },
         "SCOPE:5,COLUMN_NAME:-9,DATA_TYPE:5,TYPE_NAME:-9,COLUMN_SIZE:4,BUFFER_LENGTH:4,DECIMAL_DIGITS:5,"
         "PSEUDO_COLUMN:5"},
        {"SQLProcedures", [&] { return Odbc().SQLProcedures(stmt, nullptr, 0, nullptr, 0, nullptr, 0); },
         "PROCEDURE_CAT:-9,PROCEDURE_SCHEM:-9,PROCEDURE_NAME:-9,NUM_INPUT_PARAMS:4,NUM_OUTPUT_PARAMS:4,"
         "NUM_RESULT_SETS:4,REMARKS:-9,PROCEDURE_TYPE:5"},
        {"SQLProcedureColumns",
         [&] { return Odbc().SQLProcedureColumns(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
         "PROCEDURE_CAT:-9,PROCEDURE_SCHEM:-9,PROCEDURE_NAME:-9,COLUMN_NAME:-9,COLUMN_TYPE:5,DATA_TYPE:5,"
         "TYPE_NAME:-9,COLUMN_SIZE:4,BUFFER_LENGTH:4,DECIMAL_DIGITS:5,NUM_PREC_RADIX:4,NULLABLE:5,"
         "REMARKS:-9,COLUMN_DEF:-9,SQL_DATA_TYPE:5,SQL_DATETIME_SUB:5,CHAR_OCTET_LENGTH:4,"
         "ORDINAL_POSITION:4,IS_NULLABLE:-9,IS RESULT SET COLUMN:5,USER_DATA_TYPE:5"},
        {"SQLTablePrivileges",
         [&] { return Odbc().SQLTablePrivileges(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS); },
         "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,GRANTOR:-9,GRANTEE:-9,PRIVILEGE:-9,IS_GRANTABLE:-9"},
        {"SQLColumnPrivileges",
         [&] {
             // The null column name sets no limit on the columns, while the table name is given.
             return Odbc().SQLColumnPrivileges(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr,
                                               0);
         },
         "TABLE_CAT:-9,TABLE_SCHEM:-9,TABLE_NAME:-9,COLUMN_NAME:-9,GRANTOR:-9,GRANTEE:-9,PRIVILEGE:-9,"
         "IS_GRANTABLE:-9"},
        {"SQLGetTypeInfo", [&] { return Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES); },
         "TYPE_NAME:-9,DATA_TYPE:5,COLUMN_SIZE:4,LITERAL_PREFIX:-9,LITERAL_SUFFIX:-9,CREATE_PARAMS:-9,"
         "NULLABLE:5,CASE_SENSITIVE:5,SEARCHABLE:5,UNSIGNED_ATTRIBUTE:5,FIXED_PREC_SCALE:5,"
         "AUTO_UNIQUE_VALUE:5,LOCAL_TYPE_NAME:-9,MINIMUM_SCALE:5,MAXIMUM_SCALE:5,SQL_DATA_TYPE:5,"
         "SQL_DATETIME_SUB:5,NUM_PREC_RADIX:4,INTERVAL_PRECISION:5,USER_DATA_TYPE:5"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.function);
        // An ASSERT, since without a result there is nothing to describe and the steps below would
        // only add misleading failures.
        ASSERT_EQ(SQL_SUCCESS, c.call());
        EXPECT_EQ(c.columns, DescribeColumns(stmt));
        SQLLEN count = 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(stmt, &count));
        // -1 is ODBC's answer for a row count that is not available.
        EXPECT_EQ(-1, count);
        // A catalog result is a cursor: another catalog call waits for it to close.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES));
        // 24000 is the invalid cursor state. The refused call must leave the open result as it
        // was, because the rows are read from it next.
        EXPECT_EQ(std::vector<std::string>{"24000"}, ReadStates(SQL_HANDLE_STMT, stmt));
        // The rows themselves do not matter here. Reading them proves that the cursor survived the
        // refusal and closes it for the next case.
        ReadRows(stmt, 1);
    }
}

// A catalog result is the statement's only result: SQLMoreResults ends it, and the statement
// takes a statement text again.
TEST(CatalogTest, MoreResultsEndsACatalogResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, Tables(stmt, nullptr, nullptr, nullptr, nullptr));
    // Fetches one row of the listing and leaves the rest unread, so SQLMoreResults has to discard
    // an open cursor and not one already at its end.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    EXPECT_EQ(SQL_NO_DATA, Odbc().SQLMoreResults(stmt));
    // With the result gone, a fetch is a call out of sequence (HY010) and not an end of rows
    // (SQL_NO_DATA).
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(stmt));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_STMT, stmt));
    std::string text = "ROWS 2";
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecDirect(stmt, Text(text), SQL_NTS));
    // "ROWS 2" yields two rows, which shows that the new statement ran and that nothing of the
    // catalog result is left over.
    EXPECT_EQ(2u, ReadRows(stmt, 1).size());
}

// The rows SQLTables finds: the catalog, schema and table-type lists, patterns with "_" and
// its escape, table types, and identifier arguments (SQL_ATTR_METADATA_ID).
TEST(CatalogTest, TablesSpecialCasesPatternsAndIdentifiers)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    struct Case
    {
        const char* catalog; // null: a null pointer
        const char* schema;
        const char* table;
        const char* type;
        bool metadataId;
        // Compared as a whole, so the order of the rows counts as well as their content.
        std::vector<std::string> rows;
    };
    // A row reads catalog, schema, table, type and remarks, in the order of the five SQLTables
    // columns.
    const std::string all_types = "TESTSTORE|STORE|ALL_TYPES|TABLE|One column of every SQL type";
    const std::string generated = "TESTSTORE|STORE|GENERATED|TABLE|The rows of ROWS n";
    // This name and the next differ in one character, "_" against "X". As a pattern,
    // GENERATED_TOTALS matches both, because "_" stands for any one character; with the escape, or
    // as an identifier, it matches the view alone.
    const std::string totalsView = "TESTSTORE|REPORTS|GENERATED_TOTALS|VIEW|NULL";
    const std::string totalsTable = "TESTSTORE|REPORTS|GENERATEDXTOTALS|TABLE|NULL";
    // The special lists need empty texts beside the "%", and the columns they do not fill come
    // back NULL. In the ordinary listings, table types may be quoted ('VIEW') or bare with a
    // trailing comma ("TABLE,"). The pattern "st%" finds nothing although a schema STORE exists,
    // because patterns heed letter case. With identifiers on, "%" is a plain character, so "GEN%"
    // names a table that does not exist.
    const Case kCases[] = {
        {"%", "", "", nullptr, false, {"TESTSTORE|NULL|NULL|NULL|NULL"}},
        {"", "%", "", nullptr, false, {"NULL|REPORTS|NULL|NULL|NULL", "NULL|STORE|NULL|NULL|NULL"}},
        {"",
         "",
         "",
         "%",
         false,
         {"NULL|NULL|NULL|TABLE|NULL", "NULL|NULL|NULL|SYSTEM TABLE|NULL", "NULL|NULL|NULL|VIEW|NULL"}},
        // A null name is no empty name: an ordinary listing.
        {"%", nullptr, nullptr, nullptr, false, {totalsView, totalsTable, all_types, generated}},
        {nullptr, nullptr, nullptr, nullptr, false, {totalsView, totalsTable, all_types, generated}},
        {nullptr, "STORE", "GEN%", nullptr, false, {generated}},
        {nullptr, nullptr, "GENERATED_TOTALS", nullptr, false, {totalsView, totalsTable}},
        {nullptr, nullptr, "GENERATED\\_TOTALS", nullptr, false, {totalsView}},
        {nullptr, nullptr, "%", "'VIEW'", false, {totalsView}},
        {nullptr, "%", "%", "TABLE,", false, {totalsTable, all_types, generated}},
        {nullptr, "st%", nullptr, nullptr, false, {}},
        // Identifiers: no special case, no pattern, letter case ignored, trailing blanks dropped.
        {"%", "", "", nullptr, true, {}},
        {"TESTSTORE", "STORE", "generated ", nullptr, true, {generated}},
        // Quoted: taken as written, blanks included (letter case is still ignored).
        {"TESTSTORE", "STORE", "\"generated\"", nullptr, true, {generated}},
        {"TESTSTORE", "STORE", "\"GENERATED \"", nullptr, true, {}},
        {"TESTSTORE", "REPORTS", "GENERATED_TOTALS", nullptr, true, {totalsView}},
        {"TESTSTORE", "STORE", "GEN%", nullptr, true, {}},
    };
    for (const Case& c : kCases)
    {
        // Spells out null as "(null)", so that a failing case can be told from one with an empty
        // name.
        SCOPED_TRACE(std::string(c.catalog ? c.catalog : "(null)") + " " + (c.schema ? c.schema : "(null)") +
                     " " + (c.table ? c.table : "(null)") + " " + (c.type ? c.type : "(null)") +
                     (c.metadataId ? " identifiers" : ""));
        // Set anew for each case, or the first identifier case would change the meaning of those
        // after it.
        SetMetadataId(stmt, c.metadataId);
        // Finding nothing is no error: the cases with no expected rows must succeed as well and
        // give an empty result.
        ASSERT_EQ(SQL_SUCCESS, Tables(stmt, c.catalog, c.schema, c.table, c.type));
        EXPECT_EQ(c.rows, ReadRows(stmt, 5));
    }
}

// A refused argument must give one exact state and leave the statement without an open result.
// HY009 stands for a null pointer that is not allowed, HY090 for a length that is not valid.
TEST(CatalogTest, ArgumentsRefusedBeforeTheQuery)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // The test store allows schema names of up to 256 characters.
    std::string longSchema(257, 'S');
    std::string table = "GENERATED";
    struct Case
    {
        const char* name;
        bool metadataId;
        std::function<SQLRETURN()> call;
        const char* state;
    };
    // The null table of SQLPrimaryKeys is refused in both modes. A null catalog is accepted by
    // SQLTables as a pattern argument, as the listings above show, and becomes an error once the
    // arguments are identifiers.
    const Case kCases[] = {
        {"SQLPrimaryKeys, null table", false,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLPrimaryKeys, null table, identifiers", true,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLTables, schema of 257 characters", false,
         [&]
         { return Odbc().SQLTables(stmt, nullptr, 0, Text(longSchema), SQL_NTS, nullptr, 0, nullptr, 0); },
         "HY090"},
        {"SQLColumns, schema of 257 characters", false,
         [&] {
             // The table name is a good one, which leaves the schema as the reason for the
             // refusal.
             return Odbc().SQLColumns(stmt, nullptr, 0, Text(longSchema), SQL_NTS, Text(table), SQL_NTS,
                                      nullptr, 0);
         },
         "HY090"},
        {"SQLTables, null catalog, identifiers", true,
         [&] { return Odbc().SQLTables(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr, 0); },
         "HY009"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        SetMetadataId(stmt, c.metadataId);
        EXPECT_EQ(SQL_ERROR, c.call());
        EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_STMT, stmt));
        // Nothing opened: the statement still takes a statement text.
        std::string text = "ROWS 1";
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecDirect(stmt, Text(text), SQL_NTS));
        // Left open, this cursor would make the next case fail for its cursor state and not for
        // its argument.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    }
}

// SQLColumns and SQLGetTypeInfo report date, time and timestamp in the application's ODBC
// version; SQLPrimaryKeys names the key of GENERATED only.
TEST(CatalogTest, ColumnsKeysAndTypesInTheApplicationsVersion)
{
    struct Case
    {
        SQLINTEGER version;
        // The DATA_TYPE expected for a date, as text, because ReadRows fetches every column as
        // characters.
        const char* dateType;
        // The same code as a number, for the comparison with the parsed type rows and for the
        // SQLGetTypeInfo calls.
        SQLSMALLINT dateCode;
    };
    // A date is 91 (SQL_TYPE_DATE) in ODBC 3 and 9 (SQL_DATE) in ODBC 2.
    const Case kCases[] = {{SQL_OV_ODBC3, "91", SQL_TYPE_DATE}, {SQL_OV_ODBC2, "9", SQL_DATE}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.version);
        // The version is given when the handles are made, so each case works on its own set.
        Handles handles(c.version);
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        std::string table = "GENERATED";
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS, nullptr, 0));
        // Eight columns take in the type code, type name, column size and buffer length:
        // "4|INTEGER|10|4" is ten digits in four bytes. None of these types depends on the
        // version, so both cases expect the same rows.
        EXPECT_EQ(std::vector<std::string>({"TESTSTORE|STORE|GENERATED|ID|4|INTEGER|10|4",
                                            "TESTSTORE|STORE|GENERATED|NAME|12|VARCHAR|20|20",
                                            "TESTSTORE|STORE|GENERATED|AMOUNT|8|DOUBLE|15|8"}),
                  ReadRows(stmt, 8));

        std::string allTypes = "ALL_TYPES";
        std::string dateColumn = "C_DATE";
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, Text(allTypes), SQL_NTS,
                                                 Text(dateColumn), SQL_NTS));
        // The fifth column is DATA_TYPE, the one that changes with the version.
        const std::vector<std::string> date = ReadRows(stmt, 5);
        // Must hold before date[0] is read, since an empty result has no first row.
        ASSERT_EQ(1u, date.size());
        EXPECT_EQ(std::string("TESTSTORE|STORE|ALL_TYPES|C_DATE|") + c.dateType, date[0]);

        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, Text(table), SQL_NTS));
        // The 1 is KEY_SEQ, the position of the column in the key, counted from 1.
        EXPECT_EQ(std::vector<std::string>({"TESTSTORE|STORE|GENERATED|ID|1|PK_GENERATED"}),
                  ReadRows(stmt, 6));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, Text(allTypes), SQL_NTS));
        // A table without a primary key gives an empty result and not an error.
        EXPECT_TRUE(ReadRows(stmt, 6).empty());

        // Every type of the store, in DATA_TYPE order.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES));
        const std::vector<std::string> types = ReadRows(stmt, 2);
        EXPECT_EQ(36u, types.size());
        // Starts below the type codes in the rows, so the first row passes the order check.
        int previous = -1000;
        bool hasDate = false;
        for (const std::string& row : types)
        {
            // The two columns read are TYPE_NAME and DATA_TYPE, so "INTEGER|4" is cut after the
            // bar and gives 4.
            const int type = std::stoi(row.substr(row.find('|') + 1));
            // Equal neighbours are allowed, because several types of the store may share one
            // DATA_TYPE.
            EXPECT_LE(previous, type) << row;
            previous = type;
            hasDate = hasDate || (type == c.dateCode);
        }
        EXPECT_TRUE(hasDate);

        // One type: its rows only (DATA_TYPE read).
        struct Single
        {
            SQLSMALLINT type;
            std::vector<std::string> dataTypes;
        };
        // Under ODBC 2, for example, the last entry asks for SQL_TYPE_DATE (91) and expects "9":
        // either code finds the date type, and the answer is in the application's version. The
        // interval's 110 is the ODBC code for day to second.
        const Single kSingles[] = {
            {SQL_VARCHAR, {"12"}},
            {SQL_WCHAR, {"-8"}},
            {SQL_INTERVAL_DAY_TO_SECOND, {"110"}},
            {c.dateCode, {c.dateType}},
            // The other version's code names the same type.
            {static_cast<SQLSMALLINT>((SQL_DATE == c.dateCode) ? SQL_TYPE_DATE : SQL_DATE), {c.dateType}},
        };
        for (const Single& single : kSingles)
        {
            SCOPED_TRACE(single.type);
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetTypeInfo(stmt, single.type));
            std::vector<std::string> dataTypes;
            // ReadRows closes the cursor before the loop body first runs, so the next
            // SQLGetTypeInfo finds the statement free.
            for (const std::string& row : ReadRows(stmt, 2))
            {
                dataTypes.push_back(row.substr(row.find('|') + 1));
            }
            EXPECT_EQ(single.dataTypes, dataTypes);
        }
    }
}

} // namespace
} // namespace VaravDirectLoad
