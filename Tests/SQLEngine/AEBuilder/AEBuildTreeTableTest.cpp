// The trees of AEBuildTreeCases.h, prepared in process against the seeded store: the outline with
// the details the log text leaves out (see AEBuildHarness.h) and the output columns.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/AEBuildTreeCases.h"

#include "SQLEngine/AETree/AENodeType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// The outline part and the columns part ("=> ...") of a harness text.
void TreeTableSplit(const std::string& in_text, std::string& out_outline, std::string& out_columns)
{
    const std::string::size_type columns = in_text.find("=>");
    out_outline = in_text.substr(0, columns);
    out_columns = (std::string::npos == columns) ? std::string() : in_text.substr(columns + 3);
    if (!out_columns.empty() && ('\n' == out_columns.back()))
    {
        out_columns.pop_back();
    }
}

TEST(AEBuildTreeTableTest, TreesHaveTheirOutlineAndColumns)
{
    for (const AEBuildTreeCase& c : kAEBuildTreeCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildHarness harness(AEBuildStoreSeed(), AEBuildOptionsWith(c.m_settings));
        std::string outline;
        std::string columns;
        TreeTableSplit(harness.Prepare(c.m_sql), outline, columns);
        if (nullptr != c.m_outline)
        {
            EXPECT_EQ(c.m_outline, outline);
        }
        else
        {
            EXPECT_EQ(0u, outline.find("AEQuery\n")) << outline;
        }
        if (nullptr != c.m_columns)
        {
            EXPECT_EQ(c.m_columns, columns);
        }
    }
}

// A built statement validates, and its copy outlines and describes itself as the original does.
TEST(AEBuildTreeTableTest, BuiltTreesValidateAndCopy)
{
    for (const AEBuildTreeCase& c : kAEBuildTreeCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildHarness harness(AEBuildStoreSeed(), AEBuildOptionsWith(c.m_settings));
        try
        {
            Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
            SQLEngine::AEStatement* statement = statements->GetStatement(0);
            statement->Validate();
            const std::string dump = AEBuildTreeDump(statement);
            try
            {
                Support::AutoPtr<SQLEngine::AENode> copy(statement->Clone());
                EXPECT_EQ(dump, AEBuildTreeDump(copy.Get()));
            }
            catch (const Support::ErrorException& e)
            {
                // Copies of EXCEPT and INTERSECT are not made yet.
                EXPECT_EQ("FeatureNotSupported HYC00:", AEBuildErrorOf(e).Text());
                EXPECT_NE(std::string::npos, dump.find("AEExcept")) << dump;
            }
        }
        catch (const Support::ErrorException& e)
        {
            ADD_FAILURE() << AEBuildErrorOf(e).Text();
        }
    }
}

// A HAVING condition in a query with neither GROUP BY nor an aggregate makes the rows one group:
// the condition is kept in the tree over an aggregation, never dropped.
TEST(AEBuildTreeTableTest, HavingWithoutGroupingTreatsTheRowsAsOneGroup)
{
    AEBuildHarness harness(AEBuildStoreSeed());
    for (const char* sql : {"SELECT 1 FROM PEOPLE HAVING 1 = 0", "SELECT 1 FROM PEOPLE HAVING 1 = 1"})
    {
        SCOPED_TRACE(sql);
        const std::string tree = harness.Prepare(sql);
        if (0 == tree.find("error "))
        {
            // A composition that cannot carry the condition refuses the statement instead.
            EXPECT_NE(std::string::npos, tree.find(" 42000:")) << tree;
            continue;
        }
        EXPECT_NE(std::string::npos, tree.find("AEAggregate\n")) << tree;
        EXPECT_NE(std::string::npos, tree.find("AESelect\n")) << tree;
        EXPECT_NE(std::string::npos, tree.find("AEComparison: EQ\n")) << tree;
    }
}

// A column of the table in HAVING without grouping is not grouped: the single group has no
// value for it.
TEST(AEBuildTreeTableTest, HavingWithoutGroupingRefusesAColumn)
{
    AEBuildHarness harness(AEBuildStoreSeed());
    EXPECT_EQ(
        0u,
        harness.Prepare("SELECT 1 FROM PEOPLE HAVING AGE > 1").find("error NonGroupingColInSelList 42000:"));
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
