// The refusals of AEBuildErrorCases.h, prepared in process against the seeded store. The same
// rows run under the sanitizers, so a refusal that leaks what it built half-way fails there.
#include "AEBuilder/AEBuildErrorCases.h"
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

TEST(AEBuildErrorTableTest, EveryRowIsRefusedWithItsState)
{
    AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const AEBuildErrorCase& c : kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        std::string expected = std::string("error ") + c.m_key + " " + c.m_state + ":";
        if (c.m_anyParams)
        {
            const std::string actual = harness.Prepare(c.m_sql);
            EXPECT_EQ(expected, actual.substr(0, expected.size()));
            continue;
        }
        const char* separator = " ";
        for (const char* param : c.m_params)
        {
            expected += separator + std::string(param);
            separator = ", ";
        }
        EXPECT_EQ(expected, harness.Prepare(c.m_sql));
    }
}

// A refusal leaves nothing behind that would stop the same engine from building the next one.
TEST(AEBuildErrorTableTest, TheSameHarnessStillBuildsAfterARefusal)
{
    AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const AEBuildErrorCase& c : kAEBuildErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        harness.Prepare(c.m_sql);
        EXPECT_EQ(0u, harness.Prepare("SELECT ID FROM PEOPLE").find("AEQuery\n")) << "after " << c.m_sql;
    }
}

// Refusals that depend on what the connection supports in names: catalogs (SQL_CATALOG_NAME "Y",
// separator ".") or no schemas (an empty SQL_SCHEMA_TERM).
struct ErrorTableNamingCase
{
    bool m_catalogs;
    bool m_schemas;
    const char* m_sql;
    const char* m_expected;
};

const ErrorTableNamingCase kErrorTableNamingCases[] = {
    // A missing table is named as written, with its catalog and schema.
    {true, true, "SELECT * FROM CAT.SCH.NOSUCH", "error TableOrViewNotFound 42S02: CAT.SCH.NOSUCH"},
    {true, true, "SELECT * FROM NOSUCH", "error TableOrViewNotFound 42S02: NOSUCH"},
    {false, false, "SELECT * FROM STORE.PEOPLE", "error SchemaNotSupported HYC00:"},
    {false, false, "SELECT STORE.PEOPLE.ID FROM PEOPLE", "error SchemaNotSupported HYC00:"},
    {false, true, "SELECT * FROM CAT.STORE.PEOPLE", "error CatalogNotSupported HYC00:"},
};

TEST(AEBuildErrorTableTest, CatalogAndSchemaPartsFollowTheConnection)
{
    for (const ErrorTableNamingCase& c : kErrorTableNamingCases)
    {
        SCOPED_TRACE(std::string(c.m_sql) + (c.m_catalogs ? ", catalogs" : "") +
                     (c.m_schemas ? ", schemas" : ""));
        AEBuildOptions options;
        options.m_catalogs = c.m_catalogs;
        options.m_schemas = c.m_schemas;
        AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed",
                               options);
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
