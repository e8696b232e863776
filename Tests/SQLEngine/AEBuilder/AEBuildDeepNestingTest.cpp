// Statements nested as deep as the parser accepts, and one level deeper, prepared against the
// seeded store on a 256 KiB thread stack: the deepest either builds or is refused with 42000
// "StatementNestedTooDeeply", the next one is refused by the parser, and nothing crashes.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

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

// A statement nesting one construct in_levels times.
struct DeepNestingCase
{
    const char* m_name;
    // Returns the complete SQL text for the given number of levels.
    std::function<std::string(int)> m_make;
};

std::string DeepNestingRepeat(const std::string& in_text, int in_count)
{
    std::string text;
    for (int i = 0; i < in_count; ++i)
    {
        text += in_text;
    }
    return text;
}

// The builders use tables and columns of the seeded store, so a refusal should come from depth and
// not from an unknown name. The AND, OR and set operation rows have no brackets and get their
// depth from the length of the chain alone.
const DeepNestingCase kDeepNestingCases[] = {
    {"IN sub-queries",
     [](int in_levels)
     {
         return DeepNestingRepeat("SELECT ID FROM PEOPLE WHERE ID IN (", in_levels) +
                "SELECT DEPT_ID FROM DEPTS" + DeepNestingRepeat(")", in_levels);
     }},
    {"correlated EXISTS sub-queries",
     [](int in_levels)
     {
         std::string text = "SELECT P0.ID FROM PEOPLE P0";
         std::string close;
         for (int i = 1; i <= in_levels; ++i)
         {
             const std::string name = "P" + std::to_string(i);
             // Ties each sub-query to the one around it. Level 1 opens the outer WHERE; from level
             // 2 on, the enclosing sub-query already has its WHERE, so the text continues with
             // AND.
             text += std::string((1 == i) ? " WHERE" : " AND") + " EXISTS (SELECT " + name +
                     ".ID FROM PEOPLE " + name + " WHERE " + name + ".ID = P" + std::to_string(i - 1) + ".ID";
             close += ")";
         }
         return text + close;
     }},
    {"scalar sub-queries",
     [](int in_levels) {
         return "SELECT " + DeepNestingRepeat("(SELECT ", in_levels) + "1" +
                DeepNestingRepeat(")", in_levels);
     }},
    {"derived tables",
     [](int in_levels)
     {
         std::string text = "SELECT * FROM ";
         std::string close;
         for (int i = 0; i < in_levels; ++i)
         {
             text += "(SELECT * FROM ";
             // The new alias goes in front, because the innermost table closes first. Two levels
             // give "(SELECT * FROM (SELECT * FROM PEOPLE) D1) D0".
             close = ") D" + std::to_string(i) + close;
         }
         return text + "PEOPLE" + close;
     }},
    {"parenthesized joins",
     [](int in_levels)
     {
         // The opening brackets all come first and each join below closes one, so the nesting is
         // on the left: "((PEOPLE P JOIN DEPTS D0 ...) JOIN DEPTS D1 ...)".
         std::string text = "SELECT P.ID FROM " + DeepNestingRepeat("(", in_levels) + "PEOPLE P";
         for (int i = 0; i < in_levels; ++i)
         {
             const std::string name = "D" + std::to_string(i);
             text += " JOIN DEPTS " + name + " ON " + name + ".DEPT_ID = P.DEPT_ID)";
         }
         return text;
     }},
    {"AND chain",
     [](int in_levels)
     {
         std::string text = "SELECT ID FROM PEOPLE WHERE ID = 0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += " AND ID = " + std::to_string(i);
         }
         return text;
     }},
    {"OR chain",
     [](int in_levels)
     {
         std::string text = "SELECT ID FROM PEOPLE WHERE AGE < 0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += " OR AGE = " + std::to_string(i);
         }
         return text;
     }},
    {"NOT chain",
     [](int in_levels)
     {
         return "SELECT ID FROM PEOPLE WHERE " + DeepNestingRepeat("NOT (", in_levels) + "ID = 1" +
                DeepNestingRepeat(")", in_levels);
     }},
    {"parenthesized conditions",
     [](int in_levels)
     {
         // Nests on the right, unlike the flat OR chain: two levels give "(ID = 1 OR (ID = 1 OR ID
         // = 2))".
         return "SELECT ID FROM PEOPLE WHERE " + DeepNestingRepeat("(ID = 1 OR ", in_levels) + "ID = 2" +
                DeepNestingRepeat(")", in_levels);
     }},
    {"arithmetic",
     [](int in_levels)
     {
         return "SELECT " + DeepNestingRepeat("(", in_levels) + "AGE" +
                DeepNestingRepeat(" + 1)", in_levels) + " FROM PEOPLE";
     }},
    {"built-in function calls",
     [](int in_levels)
     {
         return "SELECT " + DeepNestingRepeat("ABS(", in_levels) + "AGE" + DeepNestingRepeat(")", in_levels) +
                " FROM PEOPLE";
     }},
    {"escaped function calls",
     [](int in_levels)
     {
         return "SELECT " + DeepNestingRepeat("{fn LTRIM(", in_levels) + "NAME" +
                DeepNestingRepeat(")}", in_levels) + " FROM PEOPLE";
     }},
    {"the engine's function calls",
     [](int in_levels)
     {
         return "SELECT " + DeepNestingRepeat("TWICE(", in_levels) + "AGE" +
                DeepNestingRepeat(")", in_levels) + " FROM PEOPLE";
     }},
    {"set operations",
     [](int in_levels)
     {
         std::string text = "SELECT ID FROM PEOPLE";
         for (int i = 0; i < in_levels; ++i)
         {
             // Both alternatives select one column, so the operands match in width at any depth.
             text += (0 == i % 2) ? " UNION SELECT DEPT_ID FROM DEPTS" : " EXCEPT SELECT ID FROM PEOPLE";
         }
         return text;
     }},
};

std::string DeepNestingSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

bool DeepNestingParses(AEBuildHarness& io_harness, const std::string& in_sql)
{
    // Any other outcome counts as parsed, even a refusal by the builder. Otherwise the search
    // would find the builder's limit and not the parser's.
    return std::string::npos == io_harness.Prepare(in_sql).find("error ParsingFailure ");
}

// The most levels the parser accepts, found by halving between one level and far too many.
int DeepNestingDeepest(AEBuildHarness& io_harness, const DeepNestingCase& in_case)
{
    int accepted = 1;
    int refused = 4096;
    // The search needs one end that parses and one that does not; if either fails, halving would
    // give a meaningless number. The 0 returned then also fails the caller's minimum of 100.
    if (!DeepNestingParses(io_harness, in_case.m_make(accepted)) ||
        DeepNestingParses(io_harness, in_case.m_make(refused)))
    {
        ADD_FAILURE() << in_case.m_name << ": the parser's depth limit is not between 1 and 4096 levels";
        return 0;
    }
    // Keeps accepted parsing and refused failing until they are neighbours. This assumes that a
    // statement which is refused stays refused at greater depth. The first middle is 2048, and the
    // gap of 4095 closes in at most 12 steps.
    while (refused - accepted > 1)
    {
        const int middle = accepted + (refused - accepted) / 2;
        (DeepNestingParses(io_harness, in_case.m_make(middle)) ? accepted : refused) = middle;
    }
    return accepted;
}

TEST(AEBuildDeepNestingTest, TheDeepestStatementBuildsOrIsRefusedOnASmallStack)
{
    // This harness serves the search for the limit on the test's own thread; the checks on the
    // small stack create their own.
    AEBuildHarness harness(DeepNestingSeed());
    for (const DeepNestingCase& c : kDeepNestingCases)
    {
        SCOPED_TRACE(c.m_name);
        const int deepest = DeepNestingDeepest(harness, c);
        // Every construct nests far beyond what applications write before the parser stops it.
        EXPECT_LE(100, deepest);
        // Half the limit is an ordinary deep statement; the other three values sit on both sides
        // of the limit, where an off-by-one would show.
        for (int levels : {deepest / 2, deepest - 1, deepest, deepest + 1})
        {
            SCOPED_TRACE(std::to_string(levels) + " levels");
            const std::string sql = c.m_make(levels);
            std::string outcome;
            // The harness is created inside the lambda, so its setup and the preparation both run
            // on the small stack. The result comes back through outcome, captured by reference,
            // while the returned string must stay empty. A refusal is therefore expected as text
            // in outcome and not as an escaping exception.
            const std::string thrown = AEAlgebraTest::RunAlgebraOnSmallStack(
                [&]()
                {
                    AEBuildHarness small(DeepNestingSeed());
                    outcome = small.Prepare(sql);
                });
            EXPECT_EQ("", thrown);
            // One level past the limit must fail in the parser. Comparing find with 0 requires the
            // outcome to start with this text and leaves the rest of the message open.
            if (levels > deepest)
            {
                EXPECT_EQ(0u, outcome.find("error ParsingFailure 42000:")) << outcome.substr(0, 200);
            }
            else if (0 == outcome.find("error "))
            {
                // Compared in full, so at or below the limit no other error is accepted and the
                // message carries no parameters.
                EXPECT_EQ("error StatementNestedTooDeeply 42000:", outcome) << sql.substr(0, 200);
            }
            else
            {
                // A successful preparation returns the printed tree, whose first line is AEQuery.
                EXPECT_EQ(0u, outcome.find("AEQuery\n")) << outcome.substr(0, 200);
            }
        }
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
