// The catalog functions of the Vidovev driver through unixODBC against the dialect server
// (PROTOBUF): SQLTables with its special cases, patterns and identifier arguments, SQLColumns
// under ODBC 3, ODBC 2 and Unicode types, SQLGetTypeInfo, and the key, index and special-column
// results, and SQLNativeSql of SELECTs. The driver is the production library, registered in ini
// files of a temporary folder.
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;

namespace
{

// Section names in odbc.ini. Both lead to the same server and differ only in
// UseUnicodeSqlCharacterTypes, so a difference in results between them comes from that setting.
const char kDsn[] = "VidovevCatalog";
const char kUnicodeDsn[] = "VidovevCatalogUnicode";

std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

// The driver and two data sources of the dialect server, registered once per process.
void RegisterDataSources()
{
    // Static, so that the folder and its ini files last as long as the process; later sessions
    // still need them when they connect.
    static std::unique_ptr<TemporaryDirectory> folder;
    if (nullptr != folder)
    {
        return;
    }
    folder.reset(new TemporaryDirectory("varav-odbc-catalog"));
    const std::string path = folder->Path();
    const std::string port = PortOf(TestPeers::Url("DIALECT_PROTOBUF"));
    // Each stream is a temporary that is destroyed, and so flushed and closed, at the end of its
    // statement. The files are therefore complete before unixODBC reads them.
    std::ofstream(path + "/odbcinst.ini") << "[VidovevTest]\nDriver=" << VARAV_DRIVER_LIBRARY << "\n";
    std::ofstream(path + "/odbc.ini")
        << "[" << kDsn << "]\nDriver=VidovevTest\nHost=127.0.0.1\nPort=" << port << "\n\n[" << kUnicodeDsn
        << "]\nDriver=VidovevTest\nHost=127.0.0.1\nPort=" << port << "\nUseUnicodeSqlCharacterTypes=1\n";
    // The driver finds this file through the last variable set below, and unixODBC finds the other
    // two through the first three. All of them must be set before the first connection.
    std::ofstream(path + "/vidovev.ini") << "[Driver]\nLogLevel=0\n";
    ::setenv("ODBCSYSINI", path.c_str(), 1);
    ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
    ::setenv("ODBCINI", (path + "/odbc.ini").c_str(), 1);
    ::setenv("KOLVOVIDOVEVODBCINI", (path + "/vidovev.ini").c_str(), 1);
}

std::string Diagnostics(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::string text;
    // Diagnostic records count from 1, and the loop ends when SQLGetDiagRec has no further one. A
    // message longer than the buffer is kept in its cut form, because success with information
    // also counts as succeeded.
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLCHAR message[512] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(in_type, in_handle, record, state, &native, message, sizeof(message), &length)))
        {
            return text;
        }
        text += std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message) + "\n";
    }
}

// An environment of the ODBC version, a connection to the data source and a statement.
class Session
{
public:
    // in_dsn is a data source name, or a connection string when it holds "=".
    Session(const char* in_dsn, SQLINTEGER in_version = SQL_OV_ODBC3)
    {
        // Has to come before connecting, since the data source names are looked up in the files it
        // writes.
        RegisterDataSources();
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env));
        // ODBC requires the version on the environment before a connection handle can be allocated
        // from it. The attribute is an integer, so its value itself travels in the pointer
        // argument.
        EXPECT_EQ(SQL_SUCCESS,
                  SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION,
                                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(in_version)), 0));
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        // A copy, because the ODBC functions take a pointer to non-const characters.
        std::string dsn(in_dsn);
        const SQLRETURN rc =
            (std::string::npos == dsn.find('='))
                ? SQLConnect(m_dbc, reinterpret_cast<SQLCHAR*>(&dsn[0]), SQL_NTS, nullptr, 0, nullptr, 0)
                : SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(&dsn[0]), SQL_NTS, nullptr, 0,
                                   nullptr, SQL_DRIVER_NOPROMPT);
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << Diagnostics(SQL_HANDLE_DBC, m_dbc);
        // Decides whether a statement is allocated here and whether the destructor disconnects.
        // After a failed connection stmt stays null, which is why the tests assert on it before
        // they go on.
        m_connected = SQL_SUCCEEDED(rc);
        if (m_connected)
        {
            EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt));
        }
    }

    ~Session()
    {
        // Handles are released from the inside out: the statement, the connection's link to the
        // server, then the connection and the environment. ODBC refuses to free a connection
        // handle that is still connected, or an environment that still has connections.
        if (SQL_NULL_HSTMT != stmt)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
        if (m_connected)
        {
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    void SetMetadataId(bool in_isOn)
    {
        // The setting stays on the statement until it is changed, so a test that mixes patterns
        // and identifiers has to set it for each call. A failed ASSERT leaves only this method,
        // not the calling test.
        ASSERT_EQ(SQL_SUCCESS,
                  SQLSetStmtAttr(
                      stmt, SQL_ATTR_METADATA_ID,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(in_isOn ? SQL_TRUE : SQL_FALSE)), 0));
    }

    // Checks the call succeeded, then reads its result: the column names, and every row as a map
    // from column name to text ("NULL" for NULL). The cursor is closed afterwards.
    std::vector<std::map<std::string, std::string>> Read(SQLRETURN in_rc,
                                                         std::vector<std::string>* out_names = nullptr)
    {
        std::vector<std::map<std::string, std::string>> rows;
        // Callers pass the catalog call itself as the argument, so it has already run on stmt when
        // this line is reached. Success with information counts as a failure here. On failure the
        // result is empty and out_names is left alone.
        EXPECT_EQ(SQL_SUCCESS, in_rc) << Diagnostics(SQL_HANDLE_STMT, stmt);
        if (SQL_SUCCESS != in_rc)
        {
            return rows;
        }
        SQLSMALLINT count = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(stmt, &count));
        std::vector<std::string> names;
        // Names are read before the first fetch, so they are available for a result without rows
        // too.
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(count); ++column)
        {
            SQLCHAR name[128] = {0};
            EXPECT_EQ(SQL_SUCCESS, SQLDescribeCol(stmt, column, name, sizeof(name), nullptr, nullptr, nullptr,
                                                  nullptr, nullptr));
            names.push_back(reinterpret_cast<char*>(name));
        }
        SQLRETURN rc = SQL_SUCCESS;
        // Anything but plain success ends the loop, and the check after it accepts only the
        // regular end of the data. A warning during a fetch is thus reported, not skipped.
        while (SQL_SUCCESS == (rc = SQLFetch(stmt)))
        {
            std::map<std::string, std::string> row;
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(count); ++column)
            {
                // A value of more than 511 characters would come back as success with information
                // and fail the check below, so a cut text cannot pass for a whole one.
                char cell[512] = {0};
                SQLLEN length = 0;
                EXPECT_EQ(SQL_SUCCESS, SQLGetData(stmt, column, SQL_C_CHAR, cell, sizeof(cell), &length))
                    << Diagnostics(SQL_HANDLE_STMT, stmt);
                // ODBC signals NULL through the length, not through the buffer. A stored text
                // "NULL" would look the same in the row.
                row[names[column - 1]] = (SQL_NULL_DATA == length) ? std::string("NULL") : std::string(cell);
            }
            rows.push_back(row);
        }
        EXPECT_EQ(SQL_NO_DATA, rc) << Diagnostics(SQL_HANDLE_STMT, stmt);
        // The next catalog call on the same statement needs the cursor closed, even though all
        // rows have been read. It is also what lets the driver close its statement on the server.
        EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(stmt));
        if (nullptr != out_names)
        {
            *out_names = names;
        }
        return rows;
    }

    SQLRETURN Tables(const char* in_catalog, const char* in_schema, const char* in_table, const char* in_type)
    {
        // SQLTables tells a null pointer from an empty string, and its special listings depend on
        // empty strings, so both must get through. The array holds writable copies that live until
        // the call returns; for a null argument the copy is unused and nullptr is passed.
        std::string texts[] = {in_catalog ? in_catalog : "", in_schema ? in_schema : "",
                               in_table ? in_table : "", in_type ? in_type : ""};
        return SQLTables(stmt, in_catalog ? Text(texts[0]) : nullptr, SQL_NTS,
                         in_schema ? Text(texts[1]) : nullptr, SQL_NTS, in_table ? Text(texts[2]) : nullptr,
                         SQL_NTS, in_type ? Text(texts[3]) : nullptr, SQL_NTS);
    }

    SQLRETURN Columns(const char* in_schema, const char* in_table, const char* in_column = nullptr)
    {
        // in_table must not be null, as it is turned into a string unconditionally. A null schema
        // or column is passed on as a null pointer and so does not restrict the result; the
        // catalog is not restricted at all.
        std::string texts[] = {in_schema ? in_schema : "", in_table, in_column ? in_column : ""};
        return SQLColumns(stmt, nullptr, 0, in_schema ? Text(texts[0]) : nullptr, SQL_NTS, Text(texts[1]),
                          SQL_NTS, in_column ? Text(texts[2]) : nullptr, SQL_NTS);
    }

    // The pointer holds only while the string lives unchanged. It is valid for an empty string
    // too, where it points at the terminator.
    static SQLCHAR* Text(std::string& io_text) { return reinterpret_cast<SQLCHAR*>(&io_text[0]); }

    SQLHDBC Connection() const { return m_dbc; }

    // Public so that tests can call ODBC functions for which this class has no method. It stays
    // null when the connection failed.
    SQLHSTMT stmt = SQL_NULL_HSTMT;

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
};

// "SCHEMA.NAME:TYPE" of each row, schema and name as the catalog shows them.
std::vector<std::string> TableList(const std::vector<std::map<std::string, std::string>>& in_rows)
{
    std::vector<std::string> tables;
    for (const auto& row : in_rows)
    {
        // A column absent from the row makes at() throw, so a wrongly named result column fails
        // the test instead of yielding an empty text.
        tables.push_back(row.at("TABLE_SCHEM") + "." + row.at("TABLE_NAME") + ":" + row.at("TABLE_TYPE"));
    }
    return tables;
}

TEST(OdbcCatalogTest, TablesSpecialCasesPatternsAndIdentifiers)
{
    Session session(kDsn);
    ASSERT_NE(nullptr, session.stmt);

    // The one catalog, the schema list and the table types.
    std::vector<std::string> names;
    // The special listings need one wildcard argument with the others empty: "%" as the catalog
    // lists catalogs, as the schema it lists schemas, and as the type it lists table types. The
    // remaining columns of such rows are NULL.
    const auto catalogs = session.Read(session.Tables(SQL_ALL_CATALOGS, "", "", nullptr), &names);
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}),
              names);
    ASSERT_EQ(1u, catalogs.size());
    EXPECT_EQ((std::map<std::string, std::string>{{"TABLE_CAT", "VIDOVEV#"},
                                                  {"TABLE_SCHEM", "NULL"},
                                                  {"TABLE_NAME", "NULL"},
                                                  {"TABLE_TYPE", "NULL"},
                                                  {"REMARKS", "NULL"}}),
              catalogs[0]);
    std::vector<std::string> schemas;
    for (const auto& row : session.Read(session.Tables("", SQL_ALL_SCHEMAS, "", nullptr)))
    {
        schemas.push_back(row.at("TABLE_SCHEM"));
        EXPECT_EQ("NULL", row.at("TABLE_NAME"));
    }
    // The schema-less tables under the synthetic name, where the server lists its default schema.
    EXPECT_EQ((std::vector<std::string>{"HR", "INFORMATION_SCHEMA", "VIDOVEV#", "SALES", "SYSTEM_LOBS"}),
              schemas);
    std::vector<std::string> types;
    for (const auto& row : session.Read(session.Tables("", "", "", SQL_ALL_TABLE_TYPES)))
    {
        types.push_back(row.at("TABLE_TYPE"));
        EXPECT_EQ("NULL|NULL|NULL|NULL", row.at("TABLE_CAT") + "|" + row.at("TABLE_SCHEM") + "|" +
                                             row.at("TABLE_NAME") + "|" + row.at("REMARKS"));
    }
    EXPECT_EQ((std::vector<std::string>{"TABLE", "SYSTEM TABLE", "VIEW"}), types);

    // An empty tables list means the call succeeds and finds nothing, since Read reports a failed
    // call on its own.
    struct Case
    {
        const char* schema; // null: a null pointer
        const char* table;
        const char* types;
        bool metadataId;
        std::vector<std::string> tables;
    };
    // These three names tell wildcards from literal characters. As a pattern "CAT_A_B" also
    // matches CATXAXB, because "_" stands for any one character, while "CAT\_A\_B" matches only
    // CAT_A_B. "CAT\%%" is a literal percent sign followed by a wildcard, so it finds CAT%PCT
    // alone. In the type lists, quotes, blanks, lower case and a trailing comma are all accepted.
    const std::string catA = "VIDOVEV#.CAT_A_B:TABLE";
    const std::string catX = "VIDOVEV#.CATXAXB:TABLE";
    const std::string catPct = "VIDOVEV#.CAT%PCT:TABLE";
    // In the server's order ("X" sorts before "_").
    const Case kCases[] = {
        {"VIDOVEV#", "CAT%", nullptr, false, {catPct, catX, catA}},
        // The synthetic schema in any letter case names the schema-less tables.
        {"vidovev#", "CAT%", nullptr, false, {catPct, catX, catA}},
        {"VIDOVEV#", "CAT_A_B", nullptr, false, {catX, catA}},
        {"VIDOVEV#", "CAT\\_A\\_B", nullptr, false, {catA}},
        {"VIDOVEV#", "CAT\\%PCT", nullptr, false, {catPct}},
        {nullptr, "CAT\\%%", nullptr, false, {catPct}},
        {"HR", "%", nullptr, false, {"HR.EMPLOYEES:TABLE"}},
        {"SAL%", nullptr, nullptr, false, {"SALES.ORDERS:TABLE"}},
        {"sales", nullptr, nullptr, false, {}},
        {"VIDOVEV#", "NUMBERS%", "VIEW", false, {"VIDOVEV#.NUMBERS_VIEW:VIEW"}},
        {"VIDOVEV#",
         "NUMBERS%",
         "'TABLE' , view",
         false,
         {"VIDOVEV#.NUMBERS:TABLE", "VIDOVEV#.NUMBERS_VIEW:VIEW"}},
        {"VIDOVEV#", "NUMBERS%", "TABLE,", false, {"VIDOVEV#.NUMBERS:TABLE"}},
        {"VIDOVEV#", "Mixed%", nullptr, false, {"VIDOVEV#.MixedCase:TABLE"}},
        {"VIDOVEV#", "MIXED%", nullptr, false, {}},
        // Identifiers: trailing blanks dropped, no wildcards, a quoted name as written. The
        // name reaches the server as given, and this server compares letter case: the
        // case-blind comparison of the driver's own filter shows only on the synthetic schema.
        {"VIDOVEV#", "MixedCase  ", nullptr, true, {"VIDOVEV#.MixedCase:TABLE"}},
        {"vidovev#", "\"MixedCase\"", nullptr, true, {"VIDOVEV#.MixedCase:TABLE"}},
        {"VIDOVEV#", "\"MixedCase \"", nullptr, true, {}},
        {"VIDOVEV#", "CAT_A_B", nullptr, true, {catA}},
        {"VIDOVEV#", "CAT%", nullptr, true, {}},
        {"HR", "EMPLOYEES", nullptr, true, {"HR.EMPLOYEES:TABLE"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.schema ? c.schema : "(null)") + " " + (c.table ? c.table : "(null)") +
                     " " + (c.types ? c.types : "(null)") + (c.metadataId ? " identifiers" : ""));
        session.SetMetadataId(c.metadataId);
        // With identifier arguments ODBC does not allow a null catalog when the driver supports
        // catalogs, so the catalog is named there. For patterns a null one leaves it open.
        EXPECT_EQ(c.tables, TableList(session.Read(session.Tables(c.metadataId ? "VIDOVEV#" : nullptr,
                                                                  c.schema, c.table, c.types))));
    }
}

// Compared in this order. The first 18 are the columns ODBC defines for SQLColumns; USER_DATA_TYPE
// is added by the driver after them.
const std::vector<std::string> kColumnsColumns = {
    "TABLE_CAT",         "TABLE_SCHEM",      "TABLE_NAME",    "COLUMN_NAME",    "DATA_TYPE",
    "TYPE_NAME",         "COLUMN_SIZE",      "BUFFER_LENGTH", "DECIMAL_DIGITS", "NUM_PREC_RADIX",
    "NULLABLE",          "REMARKS",          "COLUMN_DEF",    "SQL_DATA_TYPE",  "SQL_DATETIME_SUB",
    "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE",   "USER_DATA_TYPE"};

// The columns that describe a column's type, "|"-joined.
std::string TypeOf(const std::map<std::string, std::string>& in_row)
{
    // The order of the names fixes the meaning of the expected strings.
    // "3|DECIMAL|10|12|2|10|3|NULL|NULL|0" is data type 3, size 10, buffer length 12, 2 decimal
    // digits, radix 10, SQL data type 3, no datetime subcode, no octet length and user data type
    // 0.
    std::string text;
    for (const char* name :
         {"DATA_TYPE", "TYPE_NAME", "COLUMN_SIZE", "BUFFER_LENGTH", "DECIMAL_DIGITS", "NUM_PREC_RADIX",
          "SQL_DATA_TYPE", "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "USER_DATA_TYPE"})
    {
        text += (text.empty() ? "" : "|") + in_row.at(name);
    }
    return text;
}

TEST(OdbcCatalogTest, ColumnsUnderOdbc3Odbc2AndUnicodeTypes)
{
    struct Case
    {
        const char* dsn;
        SQLINTEGER version;
        const char* schema;
        const char* table;
        const char* column;
        // as TypeOf writes it; BUFFER_LENGTH is the octet length of the default C type, and a
        // DECIMAL has the server's precision and scale
        const char* type;
    };
    // Character buffers allow four bytes per character and a terminator: size 10 gives 41, size 5
    // gives 21. A DECIMAL of precision 10 needs 12, for the sign and the point. The Unicode source
    // changes type 12 to -9 and the octet length from 10 to 40. Dates are 91 under ODBC 3 and 9
    // under ODBC 2, timestamps 93 and 11, but SQL_DATA_TYPE stays 9 with subcode 1 or 3 under both
    // versions.
    const Case kCases[] = {
        {kDsn, SQL_OV_ODBC3, "HR", "EMPLOYEES", "FULL_NAME", "12|VARCHAR|10|41|NULL|NULL|12|NULL|10|0"},
        {kUnicodeDsn, SQL_OV_ODBC3, "HR", "EMPLOYEES", "FULL_NAME",
         "-9|WVARCHAR|10|41|NULL|NULL|-9|NULL|40|0"},
        {kDsn, SQL_OV_ODBC3, "HR", "EMPLOYEES", "HIRED", "93|TIMESTAMP|26|16|3|NULL|9|3|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "HR", "EMPLOYEES", "BIRTH", "91|DATE|10|6|NULL|NULL|9|1|NULL|0"},
        {kDsn, SQL_OV_ODBC2, "HR", "EMPLOYEES", "BIRTH", "9|DATE|10|6|NULL|NULL|9|1|NULL|0"},
        {kDsn, SQL_OV_ODBC2, "HR", "EMPLOYEES", "HIRED", "11|TIMESTAMP|26|16|3|NULL|9|3|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "HR", "EMPLOYEES", "EMP_ID", "4|INTEGER|10|4|0|10|4|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "UNSIGNEDS", "UINT_V", "4|UNSIGNED_INT|10|4|0|10|4|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "ALL_VIDOVEV_TYPES", "C_DOUBLE",
         "8|DOUBLE|15|8|NULL|2|8|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "ALL_VIDOVEV_TYPES", "C_FLOAT",
         "6|FLOAT|15|8|NULL|2|6|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "ALL_VIDOVEV_TYPES", "C_DECIMAL",
         "3|DECIMAL|10|12|2|10|3|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "ALL_VIDOVEV_TYPES", "C_BINARY",
         "-2|BINARY|8|8|NULL|NULL|-2|NULL|8|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "ALL_VIDOVEV_TYPES", "C_BOOLEAN",
         "-7|BOOLEAN|1|1|NULL|NULL|-7|NULL|NULL|0"},
        {kDsn, SQL_OV_ODBC3, "VIDOVEV#", "MixedCase", "Spaced Name", "12|VARCHAR|5|21|NULL|NULL|12|NULL|5|0"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.dsn) + " " + std::to_string(c.version) + " " + c.table + "." + c.column);
        // A session for each row, because the ODBC version belongs to the environment and has to
        // be chosen before connecting.
        Session session(c.dsn, c.version);
        ASSERT_NE(nullptr, session.stmt);
        std::vector<std::string> names;
        const auto rows = session.Read(session.Columns(c.schema, c.table, c.column), &names);
        EXPECT_EQ(kColumnsColumns, names);
        // ASSERT, since rows[0] is read right after it.
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(std::string("VIDOVEV#|") + c.schema + "|" + c.table + "|" + c.column,
                  rows[0].at("TABLE_CAT") + "|" + rows[0].at("TABLE_SCHEM") + "|" + rows[0].at("TABLE_NAME") +
                      "|" + rows[0].at("COLUMN_NAME"));
        EXPECT_EQ(c.type, TypeOf(rows[0]));
    }

    // Nullability and positions. IS_NULLABLE is the server's own text, which HSQLDB leaves at
    // "YES" for a key column.
    {
        Session session(kDsn);
        ASSERT_NE(nullptr, session.stmt);
        std::vector<std::string> nullability;
        for (const auto& row : session.Read(session.Columns("HR", "EMPLOYEES")))
        {
            // Position, name, NULLABLE and IS_NULLABLE. For the key column the two disagree:
            // "1:EMP_ID:0:YES" has NULLABLE 0, no nulls allowed, beside the server's "YES".
            nullability.push_back(row.at("ORDINAL_POSITION") + ":" + row.at("COLUMN_NAME") + ":" +
                                  row.at("NULLABLE") + ":" + row.at("IS_NULLABLE"));
        }
        EXPECT_EQ((std::vector<std::string>{"1:EMP_ID:0:YES", "2:FULL_NAME:0:NO", "3:HIRED:1:YES",
                                            "4:BIRTH:1:YES"}),
                  nullability);
    }

    // Every column of the table with a column of each type, in order.
    Session session(kDsn);
    ASSERT_NE(nullptr, session.stmt);
    std::vector<std::string> columns;
    for (const auto& row : session.Read(session.Columns("VIDOVEV#", "ALL_VIDOVEV_TYPES")))
    {
        // Position and name together show that no column is missing, repeated or out of place
        // among the 15.
        columns.push_back(row.at("ORDINAL_POSITION") + ":" + row.at("COLUMN_NAME") + ":" +
                          row.at("TYPE_NAME"));
    }
    EXPECT_EQ((std::vector<std::string>{
                  "1:C_CHAR:CHAR", "2:C_VARCHAR:VARCHAR", "3:C_DECIMAL:DECIMAL", "4:C_DOUBLE:DOUBLE",
                  "5:C_FLOAT:FLOAT", "6:C_INTEGER:INTEGER", "7:C_SMALLINT:SMALLINT", "8:C_TINYINT:TINYINT",
                  "9:C_BIGINT:BIGINT", "10:C_BOOLEAN:BOOLEAN", "11:C_DATE:DATE", "12:C_TIME:TIME",
                  "13:C_TIMESTAMP:TIMESTAMP", "14:C_BINARY:BINARY", "15:C_VARBINARY:VARBINARY"}),
              columns);
}

TEST(OdbcCatalogTest, TypeInfoInDataTypeOrderWithUnsignedRows)
{
    Session session(kDsn);
    ASSERT_NE(nullptr, session.stmt);
    std::vector<std::string> names;
    const auto rows = session.Read(SQLGetTypeInfo(session.stmt, SQL_ALL_TYPES), &names);
    EXPECT_EQ((std::vector<std::string>{
                  "TYPE_NAME",        "DATA_TYPE",          "COLUMN_SIZE",        "LITERAL_PREFIX",
                  "LITERAL_SUFFIX",   "CREATE_PARAMS",      "NULLABLE",           "CASE_SENSITIVE",
                  "SEARCHABLE",       "UNSIGNED_ATTRIBUTE", "FIXED_PREC_SCALE",   "AUTO_UNIQUE_VALUE",
                  "LOCAL_TYPE_NAME",  "MINIMUM_SCALE",      "MAXIMUM_SCALE",      "SQL_DATA_TYPE",
                  "SQL_DATETIME_SUB", "NUM_PREC_RADIX",     "INTERVAL_PRECISION", "USER_DATA_TYPE"}),
              names);
    std::vector<std::string> listed;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        listed.push_back(row.at("TYPE_NAME") + ":" + row.at("DATA_TYPE") + ":" +
                         row.at("UNSIGNED_ATTRIBUTE"));
        // The prefix is 9 characters long. Row 0 is skipped whatever its name, because the
        // comparison below needs the row before it.
        if ((0 != row.at("TYPE_NAME").compare(0, 9, "UNSIGNED_")) || (0 == i))
        {
            continue;
        }
        // An unsigned row follows its signed row and differs from it only in its name and
        // signedness.
        SCOPED_TRACE(row.at("TYPE_NAME"));
        // Copies, because the fields that may differ are erased before the two rows are compared
        // as a whole.
        auto signedRow = rows[i - 1];
        auto unsignedRow = row;
        // Two unsigned names do not simply repeat the signed one: UNSIGNED_INT follows INTEGER and
        // UNSIGNED_LONG follows BIGINT. Others do, such as UNSIGNED_TINYINT after TINYINT.
        EXPECT_EQ(row.at("TYPE_NAME").substr(9), signedRow.at("TYPE_NAME") == "INTEGER" ? "INT"
                                                 : signedRow.at("TYPE_NAME") == "BIGINT"
                                                     ? "LONG"
                                                     : signedRow.at("TYPE_NAME"));
        for (const char* differs : {"TYPE_NAME", "LOCAL_TYPE_NAME", "UNSIGNED_ATTRIBUTE", "USER_DATA_TYPE"})
        {
            signedRow.erase(differs);
            unsignedRow.erase(differs);
        }
        EXPECT_EQ(signedRow, unsignedRow);
    }
    // Rows are sorted by data type, from -7 to 93. The last part is 0 for signed, 1 for unsigned
    // and NULL where signedness does not apply, which includes the UNSIGNED_ date and time types
    // despite their names.
    EXPECT_EQ((std::vector<std::string>{"BOOLEAN:-7:NULL",       "TINYINT:-6:0",
                                        "UNSIGNED_TINYINT:-6:1", "BIGINT:-5:0",
                                        "UNSIGNED_LONG:-5:1",    "VARBINARY:-3:NULL",
                                        "BINARY:-2:NULL",        "CHAR:1:NULL",
                                        "DECIMAL:3:0",           "INTEGER:4:0",
                                        "UNSIGNED_INT:4:1",      "SMALLINT:5:0",
                                        "UNSIGNED_SMALLINT:5:1", "FLOAT:6:0",
                                        "UNSIGNED_FLOAT:6:1",    "DOUBLE:8:0",
                                        "UNSIGNED_DOUBLE:8:1",   "VARCHAR:12:NULL",
                                        "DATE:91:NULL",          "UNSIGNED_DATE:91:NULL",
                                        "TIME:92:NULL",          "UNSIGNED_TIME:92:NULL",
                                        "TIMESTAMP:93:NULL",     "UNSIGNED_TIMESTAMP:93:NULL"}),
              listed);

    // One type, and the Unicode data source's character types.
    struct Case
    {
        const char* dsn;
        SQLSMALLINT type;
        std::vector<std::string> names;
    };
    // The Unicode setting replaces the character types instead of adding to them: SQL_VARCHAR
    // finds nothing there, and SQL_WVARCHAR finds nothing on the plain source. Asking for a type
    // the source does not have is a success without rows. The ODBC 2 code SQL_DATE gives the same
    // rows as SQL_TYPE_DATE.
    const Case kCases[] = {
        {kDsn, SQL_VARCHAR, {"VARCHAR"}},
        {kDsn, SQL_INTEGER, {"INTEGER", "UNSIGNED_INT"}},
        {kDsn, SQL_WVARCHAR, {}},
        {kUnicodeDsn, SQL_VARCHAR, {}},
        {kUnicodeDsn, SQL_WVARCHAR, {"WVARCHAR"}},
        {kUnicodeDsn, SQL_WCHAR, {"WCHAR"}},
        {kDsn, SQL_TYPE_DATE, {"DATE", "UNSIGNED_DATE"}},
        {kDsn, SQL_DATE, {"DATE", "UNSIGNED_DATE"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.dsn) + " " + std::to_string(c.type));
        // The data source differs between rows, so the session opened at the top of the test
        // cannot be reused.
        Session typed(c.dsn);
        ASSERT_NE(nullptr, typed.stmt);
        std::vector<std::string> found;
        for (const auto& row : typed.Read(SQLGetTypeInfo(typed.stmt, c.type)))
        {
            found.push_back(row.at("TYPE_NAME"));
        }
        EXPECT_EQ(c.names, found);
    }
}

TEST(OdbcCatalogTest, KeysIndexesAndSpecialColumnsHaveTheirColumnsAndNoRows)
{
    Session session(kDsn);
    ASSERT_NE(nullptr, session.stmt);
    std::string schema = "HR";
    std::string table = "EMPLOYEES";
    // The calls below capture these pointers by reference, so schema and table must stay alive and
    // unchanged until the loop is done.
    SQLCHAR* s = Session::Text(schema);
    SQLCHAR* t = Session::Text(table);
    struct Case
    {
        const char* function;
        // Stored as a function so that the call runs only when the loop reaches it. The four share
        // one statement, and each needs the cursor of the one before closed, which Read does.
        std::function<SQLRETURN()> call;
        std::vector<std::string> columns;
    };
    const Case kCases[] = {
        {"SQLPrimaryKeys",
         [&] { return SQLPrimaryKeys(session.stmt, nullptr, 0, s, SQL_NTS, t, SQL_NTS); },
         {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ", "PK_NAME"}},
        {"SQLForeignKeys",
         [&]
         {
             // Only the primary key table is given, which asks for the foreign keys in other
             // tables that refer to EMPLOYEES.
             return SQLForeignKeys(session.stmt, nullptr, 0, s, SQL_NTS, t, SQL_NTS, nullptr, 0, nullptr, 0,
                                   nullptr, 0);
         },
         {"PKTABLE_CAT", "PKTABLE_SCHEM", "PKTABLE_NAME", "PKCOLUMN_NAME", "FKTABLE_CAT", "FKTABLE_SCHEM",
          "FKTABLE_NAME", "FKCOLUMN_NAME", "KEY_SEQ", "UPDATE_RULE", "DELETE_RULE", "FK_NAME", "PK_NAME",
          "DEFERRABILITY"}},
        {"SQLStatistics",
         [&] {
             return SQLStatistics(session.stmt, nullptr, 0, s, SQL_NTS, t, SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
         },
         {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "NON_UNIQUE", "INDEX_QUALIFIER", "INDEX_NAME", "TYPE",
          "ORDINAL_POSITION", "COLUMN_NAME", "ASC_OR_DESC", "CARDINALITY", "PAGES", "FILTER_CONDITION"}},
        {"SQLSpecialColumns",
         [&]
         {
             return SQLSpecialColumns(session.stmt, SQL_BEST_ROWID, nullptr, 0, s, SQL_NTS, t, SQL_NTS,
                                      SQL_SCOPE_TRANSACTION, SQL_NULLABLE);
         },
         {"SCOPE", "COLUMN_NAME", "DATA_TYPE", "TYPE_NAME", "COLUMN_SIZE", "BUFFER_LENGTH", "DECIMAL_DIGITS",
          "PSEUDO_COLUMN"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.function);
        std::vector<std::string> names;
        // An empty result alone would not prove success, since Read also returns no rows for a
        // failed call. The name comparison below would then fail as well, because names stays
        // empty.
        EXPECT_TRUE(session.Read(c.call(), &names).empty());
        EXPECT_EQ(c.columns, names);
    }
}

// A catalog call whose answer fails (an error status, an unreadable or cut body) ends in SQL_ERROR
// with a diagnostic and the statement stays usable; one whose connection the server closed leaves
// the connection lost: every later call answers 08S01.
TEST(OdbcCatalogTest, FailedAnswersBecomeDiagnostics)
{
    TemporaryDirectory directory("varav-odbc-catalog-fault");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    // The "=" signs make Session treat this as a connection string. It names the driver registered
    // in odbcinst.ini and needs no data source, so the proxy's port can be used, which is known
    // only at run time.
    const std::string connection = "DRIVER={VidovevTest};Host=127.0.0.1;Port=" + PortOf(url);
    // Declared after the proxy, so it is destroyed first and the proxy object still exists when
    // the session disconnects.
    Session session(connection.c_str());
    ASSERT_NE(nullptr, session.stmt);
    // Reads the SQLSTATE of the first record. It has to be called right after the failing call,
    // because the next ODBC call on the statement clears its diagnostics.
    const auto state = [&session] {
        SQLCHAR text[6] = {0};
        EXPECT_EQ(SQL_SUCCESS, SQLGetDiagRec(SQL_HANDLE_STMT, session.stmt, 1, text, nullptr, nullptr, 0, nullptr));
        return std::string(reinterpret_cast<char*>(text));
    };
    // "close" must stay last: it leaves the connection lost, and the reuse check of any mode after
    // it would fail.
    for (const char* mode : {"status:500", "garbage", "truncate", "close"})
    {
        SCOPED_TRACE(mode);
        proxy.SetMode(mode);
        EXPECT_EQ(SQL_ERROR, session.Columns("HR", "EMPLOYEES"));
        // Only the presence of a five-character SQLSTATE is checked, so the modes may report
        // different ones.
        EXPECT_EQ(5u, state().size());
        // Back to normal forwarding, so the fault affects just the one call above.
        proxy.SetMode("forward");
        if (std::string("close") != mode)
        {
            // The same statement is used again, without being freed or closed after the error.
            EXPECT_EQ(1u, session.Read(session.Tables(SQL_ALL_CATALOGS, "", "", nullptr)).size());
        }
    }
    // Starts with the opposite of the expected value, so a call that leaves it untouched fails the
    // check.
    SQLUINTEGER dead = SQL_CD_FALSE;
    EXPECT_EQ(SQL_SUCCESS, SQLGetConnectAttr(session.Connection(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_CD_TRUE), dead);
    // The proxy forwards again by now, so this error comes from the connection being marked as
    // lost and not from a new fault.
    EXPECT_EQ(SQL_ERROR, session.Columns("HR", "EMPLOYEES"));
    EXPECT_EQ("08S01", state());
}

// The text of a field of a request-log line ("" when the line has none).
std::string Field(const std::string& in_line, const std::string& in_name)
{
    // For the name "kind" the key is "kind":" with its quotes, and the value runs up to the next
    // quote. Only quoted values are found, so a field holding a bare number gives "" as an absent
    // one does. The value must not contain a quote itself.
    const std::string key = "\"" + in_name + "\":\"";
    const size_t start = in_line.find(key);
    if (std::string::npos == start)
    {
        return std::string();
    }
    const size_t from = start + key.size();
    return in_line.substr(from, in_line.find('"', from) - from);
}

// Every catalog request that reached the server is followed by the close of its statement once
// the application closes the cursor; the server's log shows as many closes as catalog requests
// for the connection.
TEST(OdbcCatalogTest, CatalogCallsLeaveNoServerStatementOpen)
{
    // The log also holds requests from before this test, so both scans below start at this
    // position.
    const size_t mark = TestPeers::RequestLog("DIALECT_PROTOBUF").size();
    // No wildcard in it, so that it reaches the server as written.
    const std::string marker = "NOTABLE" + std::to_string(getpid());
    {
        // The session lives in a block of its own, so that its destructor frees the statement and
        // disconnects before the log is read. The last closes would otherwise be absent from the
        // counts.
        Session session(kDsn);
        ASSERT_NE(nullptr, session.stmt);
        session.Read(session.Tables(nullptr, "HR", nullptr, nullptr));
        session.Read(session.Tables("", SQL_ALL_SCHEMAS, "", nullptr));
        session.Read(session.Columns("HR", "EMPLOYEES"));
        session.Read(SQLGetTypeInfo(session.stmt, SQL_ALL_TYPES));
        // A result given up before its end, then dropped with the statement.
        ASSERT_EQ(SQL_SUCCESS, session.Columns("VIDOVEV#", "ALL_VIDOVEV_TYPES"));
        // Reads one of 15 rows and then closes the cursor, so the close has to be sent although
        // the result was not read to its end.
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(session.stmt));
        ASSERT_EQ(SQL_SUCCESS, SQLFreeStmt(session.stmt, SQL_CLOSE));
        // This table does not exist. The call is made for its name, which carries the process id
        // and lets the log scan recognize this connection among others on the same server.
        EXPECT_TRUE(session.Read(session.Columns("HR", marker.c_str())).empty());
        // Left open on purpose; freeing the statement at the end of the block has to close it on
        // the server.
        ASSERT_EQ(SQL_SUCCESS, session.Tables(nullptr, nullptr, nullptr, nullptr));
    }
    const std::vector<std::string> log = TestPeers::RequestLog("DIALECT_PROTOBUF");
    std::string connection;
    for (size_t i = mark; i < log.size(); ++i)
    {
        if (std::string::npos != log[i].find(marker))
        {
            // The marker appears only in a request of this session, so its line gives the
            // connection id that the counting below filters by.
            connection = Field(log[i], "connectionId");
        }
    }
    // Without an id, the filter below would match the lines that have no connectionId and count
    // those instead.
    ASSERT_FALSE(connection.empty());
    std::map<std::string, int> kinds;
    for (size_t i = mark; i < log.size(); ++i)
    {
        if (connection == Field(log[i], "connectionId"))
        {
            ++kinds[Field(log[i], "kind")];
        }
    }
    const int catalogRequests = kinds["getTables"] + kinds["getColumns"] + kinds["getSchemas"] + kinds["getTableTypes"];
    // Two table calls (the first and the last), one schema listing and three column calls.
    // Requests of kind getTableTypes are left out of this fixed number, but each of them needs its
    // close as well, so they are part of catalogRequests.
    EXPECT_EQ(6, kinds["getTables"] + kinds["getColumns"] + kinds["getSchemas"]);
    EXPECT_EQ(catalogRequests, kinds["closeStatement"]);
    EXPECT_EQ(1, kinds["closeConnection"]);
}

// SQLNativeSql shows the SELECT as the driver regenerates it for the server; a text it cannot
// parse comes back as given. (The synthetic qualifier goes only when a statement is prepared.)
TEST(OdbcCatalogTest, NativeSqlOfSelects)
{
    Session session(kDsn);
    ASSERT_NE(nullptr, session.stmt);
    struct Case
    {
        const char* text;
        const char* native;
    };
    // Keywords are written in upper case while names keep their letters, and outer blanks and
    // trailing semicolons go. TOP 5 becomes LIMIT 5 at the end. A WHERE condition is put in
    // parentheses as a whole. The parentheses around the second part of a UNION are dropped unless
    // it has a LIMIT, which would otherwise apply to the whole union. The last text does not parse
    // and comes back unchanged.
    const Case kCases[] = {
        {"  select a from t;; ", "SELECT a FROM t"},
        {"SELECT a FROM t, u", "SELECT a FROM t , u"},
        {"SELECT a FROM t WHERE x = 1 AND y = 2 OR z = 3", "SELECT a FROM t WHERE (x = 1 AND y = 2 OR z = 3)"},
        {"SELECT 1 FROM t UNION (SELECT 2 FROM u)", "SELECT 1 FROM t UNION SELECT 2 FROM u"},
        {"SELECT a FROM t UNION (SELECT b FROM u LIMIT 5)", "SELECT a FROM t UNION (SELECT b FROM u LIMIT 5)"},
        {"SELECT \"My \"\"Col\"\"\" FROM \"Mixed Case\"", "SELECT \"My \"\"Col\"\"\" FROM \"Mixed Case\""},
        {"SELECT TOP 5 a FROM t", "SELECT a FROM t LIMIT 5"},
        {"SELECT a FROM \"VIDOVEV#\".NUMBERS", "SELECT a FROM \"VIDOVEV#\".NUMBERS"},
        {"SELECT FROM WHERE", "SELECT FROM WHERE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // A writable copy, as SQLNativeSql takes a pointer to non-const characters.
        std::string text(c.text);
        SQLCHAR native[512] = {0};
        SQLINTEGER length = 0;
        // Works on the connection alone; no statement is prepared or run.
        ASSERT_EQ(SQL_SUCCESS, SQLNativeSql(session.Connection(), Session::Text(text), SQL_NTS, native,
                                            sizeof(native), &length));
        EXPECT_EQ(c.native, std::string(reinterpret_cast<char*>(native)));
        // The reported length does not include the terminator.
        EXPECT_EQ(static_cast<SQLINTEGER>(std::string(c.native).size()), length);
    }
}

} // namespace
