// The rows of AEIdentifierCaseCases.h prepared in process against the seeded store, with
// SQL_IDENTIFIER_CASE 3 and 4: a row that builds gives a tree, a refused one its SQLSTATE. Also how
// the case of a name reaches the tree: a delimited name keeps the case it was written in.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/AEIdentifierCaseCases.h"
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

std::string IdentifierCaseSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

TEST(AEIdentifierCaseTest, IdentifierCaseDecidesWhichNamesMatch)
{
    for (const bool sensitive : {true, false})
    {
        SCOPED_TRACE(sensitive ? "SQL_IC_SENSITIVE" : "SQL_IC_MIXED");
        AEBuildOptions options;
        options.m_identifierCase = sensitive ? SQL_IC_SENSITIVE : SQL_IC_MIXED;
        AEBuildHarness harness(IdentifierCaseSeed(), options);
        for (const AEIdentifierCaseCase& c : kAEIdentifierCaseCases)
        {
            SCOPED_TRACE(c.m_sql);
            const std::string expected = sensitive ? c.m_sensitive : c.m_mixed;
            const std::string outcome = harness.Prepare(c.m_sql);
            if ("runs" == expected)
            {
                EXPECT_EQ(0u, outcome.find("AEQuery\n")) << outcome;
            }
            else
            {
                EXPECT_EQ(0u, outcome.find("error ")) << outcome;
                EXPECT_NE(std::string::npos, outcome.find(" " + expected + ":")) << outcome;
            }
        }
    }
}

// With names that ignore case, the column is the table's own, whatever case the query wrote.
TEST(AEIdentifierCaseTest, AMatchedNameIsTheTablesOwn)
{
    AEBuildHarness harness(IdentifierCaseSeed());
    const std::string outcome = harness.Prepare("SELECT \"LOWER\", p.id FROM \"My Table\", PEOPLE P");
    EXPECT_NE(std::string::npos, outcome.find("AEColumn: \"STORE\".\"My Table\".\"lower\"\n")) << outcome;
    EXPECT_NE(std::string::npos, outcome.find("AEColumn: \"P\".\"ID\"\n")) << outcome;
    EXPECT_NE(std::string::npos, outcome.find("=> lower INTEGER(10); ID INTEGER(10) NOT NULL")) << outcome;
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
