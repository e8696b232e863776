/*
 * Checks the refusals that come before a catalog function runs: null names, names over the data
 * source's limit, and catalogs, schemas or bookmarks it does not support. FakeContext plays the
 * data source and statement through public fields. Validate runs the two checks in turn and gives
 * the key of the first refusal, or an empty string. The second test changes one context step by
 * step, so its later expectations depend on the settings made above them.
 */
#include "ODBC/CatalogFunctionUtilities.h"

#include "ODBC/ICatalogCheckContext.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <map>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

class FakeContext : public ICatalogCheckContext
{
public:
    // A type that was not set gives 0, because the map adds a zero entry on access. The checks
    // take 0 as no limit.
    SQLUSMALLINT GetMaxNameLength(SQLUSMALLINT in_infoType) override { return m_lengths[in_infoType]; }
    bool HasCatalogs() override { return m_hasCatalogs; }
    SQLUINTEGER GetSchemaUsage() override { return m_schemaUsage; }
    // Follows from the usage mask, so setting m_schemaUsage to 0 switches schema support off as
    // well.
    bool HasSchemaSupport() override { return 0 != m_schemaUsage; }
    SQLULEN GetUseBookmarks() override { return m_useBookmarks; }
    // Fixed to forward-only, the cursor type that conflicts with bookmarks once a test turns them
    // on.
    SQLULEN GetCursorType() override { return SQL_CURSOR_FORWARD_ONLY; }

    std::map<SQLUSMALLINT, SQLUSMALLINT> m_lengths;
    bool m_hasCatalogs = true;
    SQLUINTEGER m_schemaUsage = SQL_SU_DML_STATEMENTS;
    SQLULEN m_useBookmarks = SQL_UB_OFF;
};

// "~" stands for a null name.
std::vector<varav_wstring> Args(std::initializer_list<const char*> in_names)
{
    std::vector<varav_wstring> arguments;
    for (const char* name : in_names)
    {
        // Only "~" becomes a null name; "" stays an empty one, which the checks treat differently.
        arguments.push_back((0 == std::string("~").compare(name)) ? varav_wstring() : varav_wstring(name));
    }
    return arguments;
}

// The refusal's key, or "" when the checks pass.
std::string Validate(FakeContext& io_context, CatalogFunctionId in_id,
                     const std::vector<varav_wstring>& in_arguments, bool in_isIdentifiers)
{
    try
    {
        // Runs first, so a null or overlong name is reported before an unsupported feature.
        CatalogFunctionUtilities::ValidateParametersForCatalogFunction(io_context, in_id, in_arguments,
                                                                       in_isIdentifiers);
        CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(io_context, in_id,
                                                                                   in_arguments);
    }
    catch (ErrorException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return "";
}

TEST(CatalogFunctionUtilitiesTest, NullNames)
{
    FakeContext context;
    struct Case
    {
        CatalogFunctionId id;
        std::vector<varav_wstring> arguments;
        bool identifiers;
        const char* key;
    };
    // A null table is allowed for SQLColumns until the arguments are identifiers, while
    // SQLPrimaryKeys and SQLStatistics refuse it either way. Foreign keys have two table names,
    // third and sixth: one is enough for ordinary arguments, but identifiers need both. Special
    // columns start with the identifier type, which moves the table to fourth place.
    const Case kCases[] = {
        {CF_COLUMNS, Args({"", "", "~", "c"}), false, ""},
        {CF_COLUMNS, Args({"", "", "~", "c"}), true, "InvalidNullTableName"},
        {CF_COLUMNS, Args({"~", "", "t", "c"}), true, "InvalidNullCatalogName"},
        {CF_COLUMNS, Args({"", "~", "t", "c"}), true, "InvalidNullSchemaName"},
        {CF_COLUMNS, Args({"", "", "t", "~"}), true, "InvalidNullColumnName"},
        {CF_PRIMARY_KEYS, Args({"", "", "~"}), false, "InvalidNullTableName"},
        {CF_STATISTICS, Args({"", "", "~"}), false, "InvalidNullTableName"},
        {CF_COLUMN_PRIVILEGES, Args({"", "", "~", "c"}), false, "InvalidNullTableName"},
        {CF_FOREIGN_KEYS, Args({"", "", "~", "", "", "~"}), false, "InvalidNullTableName"},
        {CF_FOREIGN_KEYS, Args({"", "", "t", "", "", "~"}), false, ""},
        {CF_FOREIGN_KEYS, Args({"", "", "t", "", "", "~"}), true, "InvalidNullTableName"},
        {CF_SPECIAL_COLUMNS, Args({"1", "", "", "~"}), false, "InvalidNullTableName"},
        {CF_PROCEDURES, Args({"", "", "~"}), false, ""},
        {CF_PROCEDURES, Args({"", "", "~"}), true, "InvalidNullProcName"},
        {CF_TABLES, Args({"~", "~", "~", "~"}), false, ""},
        {CF_GET_TYPE_INFO, Args({"0"}), true, ""},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.key, Validate(context, c.id, c.arguments, c.identifiers)) << c.id << " " << c.identifiers;
    }
    // Without catalogs or schemas at the data source, null ones are never an error.
    context.m_hasCatalogs = false;
    // Turns off schema support too, so the null schema passes along with the null catalog; the
    // table and column are still given.
    context.m_schemaUsage = 0;
    EXPECT_EQ("", Validate(context, CF_COLUMNS, Args({"~", "~", "t", "c"}), true));
}

TEST(CatalogFunctionUtilitiesTest, LengthsAndUnsupportedFeatures)
{
    FakeContext context;
    context.m_lengths[SQL_MAX_TABLE_NAME_LEN] = 5;
    context.m_lengths[SQL_MAX_CATALOG_NAME_LEN] = 3;
    // The limit is inclusive: 5 characters pass a limit of 5, and 6 do not.
    EXPECT_EQ("", Validate(context, CF_PRIMARY_KEYS, Args({"", "", "abcde"}), false));
    EXPECT_EQ("TableNameTooLong", Validate(context, CF_PRIMARY_KEYS, Args({"", "", "abcdef"}), false));
    EXPECT_EQ("CatalogNameTooLong", Validate(context, CF_TABLES, Args({"abcd", "", "", ""}), false));
    context.m_lengths.clear();
    // With the limits gone even 300 characters pass. The temporary string lives until the end of
    // the whole statement, so its pointer stays valid during the call.
    EXPECT_EQ("", Validate(context, CF_PRIMARY_KEYS, Args({"", "", std::string(300, 't').c_str()}), false));

    context.m_hasCatalogs = false;
    // Without catalogs, "%" and an empty name are still accepted, since neither names a particular
    // catalog; "cat" does and is refused.
    EXPECT_EQ("", Validate(context, CF_TABLES, Args({"%", "", "", ""}), false));
    EXPECT_EQ("", Validate(context, CF_TABLES, Args({"", "", "", ""}), false));
    EXPECT_EQ("CatalogNameNotSupported", Validate(context, CF_TABLES, Args({"cat", "", "", ""}), false));
    context.m_schemaUsage = 0;
    EXPECT_EQ("SchemaNotSupported", Validate(context, CF_COLUMNS, Args({"", "s", "t", "c"}), false));
    // The schema stands in fifth place, the second table's, and the first one is empty, so both
    // schema arguments have to be looked at.
    EXPECT_EQ("SchemaNotSupported",
              Validate(context, CF_FOREIGN_KEYS, Args({"", "", "t", "", "s", "u"}), false));

    context.m_useBookmarks = SQL_UB_VARIABLE;
    // The bookmark check does not depend on names: it refuses even the type info call, whose only
    // argument is a number.
    EXPECT_EQ("BookmarkNotSupportedForCursorType", Validate(context, CF_GET_TYPE_INFO, Args({"0"}), false));
}

} // namespace
