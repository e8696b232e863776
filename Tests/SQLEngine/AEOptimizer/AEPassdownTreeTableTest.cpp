// The pass-down over every statement of the builders' tree tables, with the store's handlers in
// each answering mode: afterwards the tree is well formed (parent links, no node held twice,
// every column's relation in reach, no filter conjunct present twice), whether the handlers
// took the offers, refused them or threw. And the deepest statements the parser accepts pass down
// on a small stack in bounded time.
#include "AEOptimizer/AEPassdownTestSupport.h"

#include "AEOptimizer/AETreeTableStatements.h"
#include "AETree/AEAlgebraTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace Varav
{
namespace Tests
{
namespace
{

const char* const kPassdownModes[] = {"all",   "none",  "clauses",  "first",       "fewersorts",
                                      "notop", "throw", "throwlater", "noresult", "wrongcolumns"};

TEST(AEPassdownTreeTableTest, EveryTableStatementStaysWellFormedInEveryMode)
{
    const std::vector<AETreeTableStatement> statements = AETreeTableStatements();
    for (const char* mode : kPassdownModes)
    {
        for (const AETreeTableStatement& statement : statements)
        {
            const AEPassdownRun run = AEPassdownRunSql(statement.first, mode, statement.second);
            if (run.m_before.empty())
            {
                // Refused while preparing: nothing to pass down.
                continue;
            }
            EXPECT_EQ("", run.m_problems) << mode << ": " << statement.first;
            // The handlers' refusals of bad answers are internal errors; nothing else is raised.
            if (!run.m_error.empty())
            {
                EXPECT_TRUE((0 == run.m_error.find("error TestStoreOfferFailed")) ||
                            (0 == run.m_error.find("error LogicError HY000")))
                    << mode << ": " << statement.first << "\n"
                    << run.m_error;
            }
        }
    }
}

// A statement nesting one construct in_levels times.
struct PassdownDeepCase
{
    const char* m_name;
    std::function<std::string(int)> m_make;
    // Levels to try; 0: the most the parser accepts.
    int m_levels;
    // For 0 levels: the limit last measured, checked first so the search runs only when the
    // parser's limit has moved.
    int m_lastDeepest;
};

const PassdownDeepCase kPassdownDeepCases[] = {
    {"FROM list",
     [](int in_levels)
     {
         std::string text = "SELECT T0.ID FROM PEOPLE T0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += ", PEOPLE T" + std::to_string(i);
         }
         return text + " WHERE T0.ID > 1";
     },
     // The parser takes a FROM list of any length (it is flat in the parse tree); the builders
     // turn it into one cross join per table.
     2000, 0},
    {"AND chain",
     [](int in_levels)
     {
         std::string text = "SELECT ID FROM PEOPLE WHERE ID > 0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += " AND ID <> " + std::to_string(i);
         }
         return text;
     },
     0, 494},
    {"parenthesized joins",
     [](int in_levels)
     {
         std::string text = "SELECT P.ID FROM ";
         for (int i = 0; i < in_levels; ++i)
         {
             text += "(";
         }
         text += "PEOPLE P";
         for (int i = 0; i < in_levels; ++i)
         {
             const std::string name = "D" + std::to_string(i);
             text += " JOIN DEPTS " + name + " ON " + name + ".DEPT_ID = P.DEPT_ID)";
         }
         return text;
     },
     0, 494},
    {"JOIN chain",
     [](int in_levels)
     {
         std::string text = "SELECT P.ID FROM PEOPLE P";
         for (int i = 0; i < in_levels; ++i)
         {
             const std::string name = "D" + std::to_string(i);
             text += " JOIN DEPTS " + name + " ON " + name + ".DEPT_ID = P.DEPT_ID";
         }
         return text;
     },
     0, 494},
    {"derived tables",
     [](int in_levels)
     {
         std::string text = "SELECT * FROM ";
         std::string close;
         for (int i = 0; i < in_levels; ++i)
         {
             text += "(SELECT * FROM ";
             close = " WHERE ID > " + std::to_string(i) + ") D" + std::to_string(i) + close;
         }
         return text + "PEOPLE" + close;
     },
     0, 164},
    {"IN sub-queries",
     [](int in_levels)
     {
         std::string text;
         std::string close;
         for (int i = 0; i < in_levels; ++i)
         {
             text += "SELECT ID FROM PEOPLE WHERE ID IN (";
             close += ")";
         }
         return text + "SELECT DEPT_ID FROM DEPTS" + close;
     },
     0, 164},
    {"UNION chain",
     [](int in_levels)
     {
         std::string text = "SELECT ID FROM PEOPLE";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += " UNION ALL SELECT DEPT_ID FROM DEPTS";
         }
         return text;
     },
     0, 494},
};

bool PassdownParses(const std::string& in_sql)
{
    AEBuildTest::AEBuildHarness harness(AEPassdownSeed());
    return std::string::npos == harness.Prepare(in_sql).find("error ParsingFailure ");
}

int PassdownDeepest(const PassdownDeepCase& in_case)
{
    if (0 < in_case.m_lastDeepest && PassdownParses(in_case.m_make(in_case.m_lastDeepest)) &&
        !PassdownParses(in_case.m_make(in_case.m_lastDeepest + 1)))
    {
        return in_case.m_lastDeepest;
    }
    return AETreeTableDeepest(in_case.m_name, in_case.m_make, PassdownParses);
}

TEST(AEPassdownTreeTableTest, TheDeepestStatementsPassDownOnASmallStack)
{
    for (const PassdownDeepCase& c : kPassdownDeepCases)
    {
        const int deepest = (0 == c.m_levels) ? PassdownDeepest(c) : c.m_levels;
        const std::string sql = c.m_make(deepest);
        for (const char* mode : {"all", "none", "clauses"})
        {
            SCOPED_TRACE(std::string(c.m_name) + " of " + std::to_string(deepest) + " levels, " + mode);
            AEPassdownRun run;
            const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
            const std::string thrown =
                AEAlgebraTest::RunAlgebraOnSmallStack([&]() { run = AEPassdownRunSql(sql, mode); });
            const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
            EXPECT_EQ("", thrown);
            EXPECT_EQ("", run.m_problems);
            EXPECT_TRUE(run.m_error.empty() ||
                        (0 == run.m_error.find("error StatementNestedTooDeeply 42000")))
                << run.m_error;
            // The time is shown, not held to a limit: a busy or slow machine stretches it, and a
            // pass-down whose work grew out of bounds ends at the test's time-out.
            std::printf("[ pass-down ] %s, %d levels, %s: %lld ms (prepare and pass-down)%s\n", c.m_name,
                        deepest, mode, elapsed,
                        run.m_error.empty()    ? ""
                        : run.m_before.empty() ? " (refused while preparing as nested too deeply)"
                                               : " (pass-down refused as nested too deeply)");
        }
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
