// Long chains of conditions prepared on a small thread stack: at the deepest nesting the parser
// accepts, the condition builders and processors either build the statement or refuse it as
// nested too deeply (42000); one level more, the parser refuses it. Nothing crashes.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// The statement with a chain of n conditions, each joined to the ones before.
struct DeepConditionCase
{
    const char* m_name;
    std::function<std::string(uint32_t)> m_statement;
};

std::string DeepConditionRepeat(const std::string& in_first, const std::string& in_next, uint32_t in_count,
                                const std::string& in_last)
{
    std::string text = in_first;
    for (uint32_t i = 1; i < in_count; ++i)
    {
        text += in_next;
    }
    return text + in_last;
}

const DeepConditionCase kDeepConditionCases[] = {
    {"AND chain in WHERE", [](uint32_t n)
     { return DeepConditionRepeat("SELECT ID FROM STORE.PEOPLE WHERE ID = 1", " AND ID = 1", n, ""); }},
    {"OR chain in WHERE", [](uint32_t n)
     { return DeepConditionRepeat("SELECT ID FROM STORE.PEOPLE WHERE ID = 1", " OR AGE > 2", n, ""); }},
    {"NOT chain in WHERE",
     [](uint32_t n)
     {
         return DeepConditionRepeat("SELECT ID FROM STORE.PEOPLE WHERE ", "NOT (", n, "ID = 1") +
                std::string(n - 1, ')');
     }},
    {"AND chain in HAVING",
     [](uint32_t n)
     {
         return DeepConditionRepeat("SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING COUNT(*) > 0",
                                    " AND CITY IS NOT NULL", n, "");
     }},
    {"AND chain of outer references",
     [](uint32_t n)
     {
         return DeepConditionRepeat("SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
                                    "(SELECT 1 FROM STORE.DEPTS D WHERE D.TITLE = P.CITY",
                                    " AND D.TITLE = P.CITY", n, ")");
     }},
};

class AEDeepConditionTest : public ::testing::Test
{
protected:
    AEDeepConditionTest()
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
    }

    // What preparing the statement on a 256 KiB stack gives: the tree's first line or the refusal.
    std::string PrepareOnSmallStack(const std::string& in_sql)
    {
        std::string result;
        const std::string failure =
            AEAlgebraTest::RunAlgebraOnSmallStack([&]() { result = m_harness.Prepare(in_sql); });
        EXPECT_EQ("", failure);
        return FirstLine(result);
    }

    static std::string FirstLine(const std::string& in_text) { return in_text.substr(0, in_text.find('\n')); }

    AEBuildHarness m_harness;
};

TEST_F(AEDeepConditionTest, TheDeepestChainTheParserAcceptsBuildsOrIsRefusedOnASmallStack)
{
    for (const DeepConditionCase& c : kDeepConditionCases)
    {
        SCOPED_TRACE(c.m_name);
        // The longest chain the parser accepts, found on the test's own stack, where it builds.
        uint32_t accepted = 10;
        uint32_t refused = 2 * SQLEngine::PS_MAX_PARSE_TREE_DEPTH;
        ASSERT_EQ("AEQuery", FirstLine(m_harness.Prepare(c.m_statement(accepted))));
        ASSERT_EQ("error ParsingFailure 42000:",
                  FirstLine(m_harness.Prepare(c.m_statement(refused))).substr(0, 27));
        while (accepted + 1 < refused)
        {
            const uint32_t middle = accepted + (refused - accepted) / 2;
            if ("AEQuery" == FirstLine(m_harness.Prepare(c.m_statement(middle))))
            {
                accepted = middle;
            }
            else
            {
                refused = middle;
            }
        }
        EXPECT_LE(SQLEngine::PS_MAX_PARSE_TREE_DEPTH - 20, accepted);

        const std::string deepest = PrepareOnSmallStack(c.m_statement(accepted));
        EXPECT_TRUE(("AEQuery" == deepest) || ("error StatementNestedTooDeeply 42000:" == deepest))
            << deepest;
        EXPECT_EQ("error ParsingFailure 42000:",
                  PrepareOnSmallStack(c.m_statement(accepted + 1)).substr(0, 27));
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
