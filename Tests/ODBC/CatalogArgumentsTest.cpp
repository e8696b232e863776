/*
 * Checks how the arguments of the catalog functions are put together: names and numbers go into
 * one list of Variants, a null catalog may be replaced by the current one, and the names are first
 * cached from the application's text. FakeCatalogContext answers the questions Build asks about
 * the connection and statement, and a test changes its public fields before the call. The Show
 * helpers turn the list into one string, which keeps null, empty, text and numbers apart. The
 * caching test sets the process-wide driver manager encoding and restores it.
 */
#include "ODBC/CatalogArguments.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// A statement and connection as the catalog arguments see them.
class FakeCatalogContext : public ICatalogContext
{
public:
    // Gives null when m_catalogName holds nothing, which is how a data source without this value
    // is played. The fake keeps ownership of the data.
    const AttributeData* GetCatalogNameInfo() override { return m_catalogName.Get(); }
    bool IsMetadataId() override { return m_isMetadataId; }
    varav_wstring GetCurrentCatalog() override { return m_current; }
    varav_wstring GetSearchPatternEscape() override { return m_escape; }
    SQLUINTEGER GetODBCVersion() override { return m_version; }

    // The defaults allow the replacement and, for SQLTables, the escaping, so a test changes only
    // what its case is about.
    AutoPtr<AttributeData> m_catalogName{AttributeData::MakeNewWStringAttributeData(varav_wstring("Y"))};
    bool m_isMetadataId = false;
    // Holds both pattern characters, % and _, so a missing or unwanted escape shows in the result.
    varav_wstring m_current{"sales%_db"};
    varav_wstring m_escape{"\\"};
    SQLUINTEGER m_version = SQL_OV_ODBC3;
};

// "null", "empty" or the text of an argument; numbers by their value.
std::string Show(const Variant& in_value)
{
    // The # keeps a number apart from a text with the same digits. Any other type is read as wide
    // text.
    if (Variant::VARIANT_UINT16 == in_value.GetValueType())
    {
        return "#" + std::to_string(in_value.GetUInt16Value());
    }
    const varav_wstring& text = in_value.GetWStringValue();
    if (text.IsNull())
    {
        return "null";
    }
    return (0 == text.GetLength()) ? "empty" : text.GetAsUTF8();
}

std::string Show(const std::vector<Variant>& in_values)
{
    std::string text;
    for (const Variant& value : in_values)
    {
        // Closing each value with a bar, the last one too, makes a missing or extra argument
        // visible: three names give "a|b|c|".
        text += Show(value) + "|";
    }
    return text;
}

// A default-constructed name is null and the next one is empty. The two must not be swapped: null
// asks for the current catalog, empty is passed on as it is.
const varav_wstring NONE;
const varav_wstring EMPTY("");

// The catalog put in for a null catalog name: escaped for SQLTables from ODBC 3 on, never for
// an empty name, never without catalogs or with identifier arguments.
TEST(CatalogArgumentsTest, NullCatalogBecomesTheCurrentOne)
{
    struct Case
    {
        const char* name;
        CatalogFunctionId function;
        varav_wstring catalog;
        const char* catalogInfo; // null: the data source has no value
        bool isMetadataId;
        const char* current;
        SQLUINTEGER version;
        const char* expected;
    };
    // Each %, _ and escape character gets the escape in front: sales%_db becomes sales\%\_db, and
    // a\b becomes a\\b. A name the application gave, such as x%, is left alone, since it may be
    // meant as a pattern. An empty current catalog leaves the argument null, not empty.
    const Case kCases[] = {
        {"tables, ODBC 3", CF_TABLES, NONE, "Y", false, "sales%_db", SQL_OV_ODBC3, "sales\\%\\_db"},
        {"tables, escape itself", CF_TABLES, NONE, "Y", false, "a\\b", SQL_OV_ODBC3_80, "a\\\\b"},
        {"tables, ODBC 2", CF_TABLES, NONE, "Y", false, "sales%_db", SQL_OV_ODBC2, "sales%_db"},
        {"tables, identifier arguments", CF_TABLES, NONE, "Y", true, "sales%_db", SQL_OV_ODBC3, "null"},
        {"tables, no catalogs", CF_TABLES, NONE, "N", false, "sales%_db", SQL_OV_ODBC3, "null"},
        {"tables, no catalog value", CF_TABLES, NONE, nullptr, false, "sales%_db", SQL_OV_ODBC3, "null"},
        {"tables, empty current catalog", CF_TABLES, NONE, "Y", false, "", SQL_OV_ODBC3, "null"},
        {"tables, empty name", CF_TABLES, EMPTY, "Y", false, "sales%_db", SQL_OV_ODBC3, "empty"},
        {"tables, a name", CF_TABLES, varav_wstring("x%"), "Y", false, "sales%_db", SQL_OV_ODBC3, "x%"},
        {"columns, never escaped", CF_COLUMNS, NONE, "Y", false, "sales%_db", SQL_OV_ODBC3, "sales%_db"},
        {"procedures", CF_PROCEDURES, NONE, "Y", false, "c", SQL_OV_ODBC3, "c"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        FakeCatalogContext context;
        context.m_catalogName =
            (nullptr == c.catalogInfo)
                ? nullptr
                : AttributeData::MakeNewWStringAttributeData(varav_wstring(c.catalogInfo));
        context.m_isMetadataId = c.isMetadataId;
        context.m_current = varav_wstring(c.current);
        context.m_version = c.version;
        std::vector<varav_wstring> names{c.catalog, varav_wstring("s"), varav_wstring("t")};
        // SQLProcedures takes three names and the other functions here take four; Build throws on
        // a wrong count.
        if ((CF_PROCEDURES != c.function))
        {
            names.push_back(varav_wstring("x"));
        }
        const std::vector<Variant> arguments = CatalogArguments::Build(c.function, context, names);
        // Stops the test here, because the next line reads the first element.
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(c.expected, Show(arguments[0]));
    }
}

// Each function's arguments in the order the connection expects, numbers where they belong.
TEST(CatalogArgumentsTest, ListsFollowEachFunction)
{
    struct Case
    {
        CatalogFunctionId function;
        std::vector<varav_wstring> names;
        std::vector<uint16_t> numbers;
        const char* expected;
    };
    const varav_wstring a("a"), b("b"), c("c"), d("d");
    // Distinct letters reveal swapped arguments. Foreign keys keep null catalogs null, while the
    // other functions put in "cur". Special columns place the identifier type first and the scope
    // and nullability after the names, hence #1, the names, #2, #1. In statistics both constants
    // are 0, so that case does not show their order.
    const Case kCases[] = {
        {CF_TABLES, {a, b, c, d}, {}, "a|b|c|d|"},
        {CF_TABLE_PRIVILEGES, {NONE, b, c}, {}, "cur|b|c|"},
        {CF_COLUMNS, {a, NONE, EMPTY, d}, {}, "a|null|empty|d|"},
        {CF_COLUMN_PRIVILEGES, {a, b, c, d}, {}, "a|b|c|d|"},
        {CF_FOREIGN_KEYS, {NONE, b, c, NONE, EMPTY, d}, {}, "null|b|c|null|empty|d|"},
        {CF_PRIMARY_KEYS, {NONE, b, c}, {}, "cur|b|c|"},
        {CF_SPECIAL_COLUMNS, {a, b, c}, {SQL_BEST_ROWID, SQL_SCOPE_SESSION, SQL_NULLABLE}, "#1|a|b|c|#2|#1|"},
        {CF_STATISTICS, {a, b, c}, {SQL_INDEX_UNIQUE, SQL_QUICK}, "a|b|c|#0|#0|"},
        {CF_PROCEDURES, {a, b, c}, {}, "a|b|c|"},
        {CF_PROCEDURE_COLUMNS, {NONE, b, c, d}, {}, "cur|b|c|d|"},
    };
    for (const Case& t : kCases)
    {
        SCOPED_TRACE(t.function);
        FakeCatalogContext context;
        context.m_current = varav_wstring("cur");
        EXPECT_EQ(t.expected, Show(CatalogArguments::Build(t.function, context, t.names, t.numbers)));
    }
    FakeCatalogContext context;
    // Build refuses a function it has no list for, two names where four belong, and one number
    // where two belong.
    EXPECT_THROW(CatalogArguments::Build(CF_GET_TYPE_INFO, context, {}), ODBCInternalException);
    EXPECT_THROW(CatalogArguments::Build(CF_TABLES, context, {a, b}), ODBCInternalException);
    EXPECT_THROW(CatalogArguments::Build(CF_STATISTICS, context, {a, b, c}, {1}), ODBCInternalException);
}

// Null, empty and text names stay apart; the wide table-type list ends at its first null.
TEST(CatalogArgumentsTest, CachingKeepsNullEmptyAndText)
{
    SQLCHAR narrow[] = "abc";
    // Null stays null even with a length of 5; caching does not throw here, unlike ReadNarrowText
    // with the same input.
    EXPECT_TRUE(CatalogArguments::CacheNarrow(nullptr, 5).IsNull());
    EXPECT_TRUE(CatalogArguments::CacheNarrow(nullptr, SQL_NTS).IsNull());
    EXPECT_EQ("empty", Show(Variant(CatalogArguments::CacheNarrow(narrow, 0))));
    EXPECT_EQ("abc", CatalogArguments::CacheNarrow(narrow, SQL_NTS).GetAsUTF8());
    EXPECT_EQ(CatalogArguments::CacheNarrow(narrow, SQL_NTS), CatalogArguments::CacheNarrow(narrow, 3));
    EXPECT_EQ("ab", CatalogArguments::CacheNarrow(narrow, 2).GetAsUTF8());

    // The wide text as a driver manager with 2-byte characters passes it.
    const EncodingType saved = varav_wstring::s_driverManagerEncoding;
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    SQLWCHAR types[16] = {0};
    // 5 letters, a null and 4 letters make 10 characters. The loop needs that fixed count, because
    // a string length would stop at the null after TABLE.
    const char* kTypes = "TABLE\0VIEW";
    for (int i = 0; i < 10; ++i)
    {
        types[i] = static_cast<SQLWCHAR>(static_cast<unsigned char>(kTypes[i]));
    }
    // The same ten characters give two results: the table-type form stops at the null after 5,
    // while CacheWide keeps all 10 with the null among them.
    EXPECT_EQ("TABLE", CatalogArguments::CacheWideTableType(types, 10).GetAsUTF8());
    EXPECT_EQ(10, CatalogArguments::CacheWide(types, 10).GetLength());
    EXPECT_TRUE(CatalogArguments::CacheWideTableType(nullptr, 10).IsNull());
    varav_wstring::s_driverManagerEncoding = saved;
}

} // namespace
