// Reordering and filter placement over every statement the builders' tree tables and the SQL
// corpus prepare, with the reorder-joins property "Y" and "N": after each pass the tree is well
// formed and keeps every filter conjunct exactly once; with "N" nothing changes. And the deepest
// statements the parser accepts are optimized on a small stack in bounded time.
#include "AEOptimizerPassHarness.h"

#include "AETreeTableStatements.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Tests::AEOptimizerTest;
using Varav::Tests::AETreeValidator;

namespace
{

// The statements of the corpus files over the store's seed: the text of every "statement" and
// "query" record.
std::vector<std::string> OptimizerCorpusStatements()
{
    const std::string folder = std::string(Varav::Tests::AETestSourceDir()) + "/Tests/SQLEngine/Corpus";
    std::vector<std::string> files;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name(entry->d_name);
            if ((name.size() > 5) && (0 == name.compare(name.size() - 5, 5, ".test")))
            {
                files.push_back(folder + "/" + name);
            }
        }
        closedir(directory);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> statements;
    for (const std::string& path : files)
    {
        std::ifstream file(path);
        std::string line;
        std::string sql;
        bool isRecord = false;
        bool isStoreSeed = false;
        const auto finish = [&]()
        {
            if (isRecord && isStoreSeed && !sql.empty())
            {
                statements.push_back(sql);
            }
            isRecord = false;
            sql.clear();
        };
        while (std::getline(file, line))
        {
            if (0 == line.rfind("seed ", 0))
            {
                isStoreSeed = ("seed Store.seed" == line);
            }
            else if (line.empty())
            {
                finish();
            }
            else if (0 == line.rfind("----", 0))
            {
                finish();
            }
            else if ((0 == line.rfind("query ", 0)) || (0 == line.rfind("statement ", 0)))
            {
                finish();
                isRecord = true;
            }
            else if (isRecord && ('#' != line[0]))
            {
                sql += (sql.empty() ? "" : " ") + line;
            }
        }
        finish();
    }
    return statements;
}

// Prepares the statement with the reorder-joins property as given; runs reordering and filter
// placement ("Y", validated after each pass) or the driver ("N", which must change nothing).
// Returns what went wrong, or "".
std::string OptimizerCheckStatement(const std::string& in_sql, const char* in_setting, const char* in_reorder)
{
    Varav::Tests::AEBuildTest::AEBuildOptions options = Varav::Tests::AEBuildTest::AEBuildOptionsWith(in_setting);
    options.m_engineSettings["engine.3"] = in_reorder;
    AEOptimizerPassHarness harness(options);
    try
    {
        harness.Prepare(in_sql);
    }
    catch (const Support::ErrorException&)
    {
        // A statement the builders refuse has no tree to optimize.
        return std::string();
    }
    try
    {
        if (std::string("Y") == in_reorder)
        {
            return harness.Run(PASS_REORDER_AND_FILTER);
        }
        const std::string before = harness.Dump();
        DSIExtExecutorContext context(harness.Builder().Engine().GetContext(), nullptr);
        AEVaravOptimizer(&context, 1).Optimize(harness.Statement());
        const std::string problems = AETreeValidator::Text(AETreeValidator::Check(harness.Statement()));
        if (!problems.empty())
        {
            return problems;
        }
        return (before == harness.Dump()) ? std::string() : "changed with reordering off";
    }
    catch (const Support::ErrorException& e)
    {
        return "error " + Varav::Tests::AEBuildTest::AEBuildErrorOf(e).Text();
    }
}

TEST(AEOptimizerTreeTableTest, EveryTableStatementStaysWellFormed)
{
    for (const Varav::Tests::AETreeTableStatement& statement : Varav::Tests::AETreeTableStatements())
    {
        for (const char* reorder : {"Y", "N"})
        {
            SCOPED_TRACE(statement.first + " / engine.3=" + reorder);
            EXPECT_EQ("", OptimizerCheckStatement(statement.first, statement.second, reorder));
        }
    }
}

TEST(AEOptimizerTreeTableTest, EveryCorpusStatementStaysWellFormed)
{
    const std::vector<std::string> statements = OptimizerCorpusStatements();
    EXPECT_FALSE(statements.empty());
    for (const std::string& sql : statements)
    {
        for (const char* reorder : {"Y", "N"})
        {
            SCOPED_TRACE(sql + " / engine.3=" + reorder);
            EXPECT_EQ("", OptimizerCheckStatement(sql, nullptr, reorder));
        }
    }
}

// A statement nesting or repeating one construct in_levels times.
struct OptimizerDeepCase
{
    const char* m_name;
    std::function<std::string(int)> m_make;
    // Levels to try, or with m_isDeepest the most the parser accepts as last measured (checked,
    // and searched for again when the parser's limit has moved).
    int m_levels;
    bool m_isDeepest;
};

const OptimizerDeepCase kOptimizerDeepCases[] = {
    // The parser takes a FROM list of any length; the builders make one cross join per table.
    // The first 320 tables have a filter of their own and every other one of them is linked to
    // the first, so reordering has pairs to place: 481 conjuncts, about the most the parser takes
    // in one AND chain.
    {"FROM list",
     [](int in_levels)
     {
         std::string from = "PEOPLE T0";
         std::string where = "T0.ID > 1";
         for (int i = 1; i <= in_levels; ++i)
         {
             const std::string name = "T" + std::to_string(i);
             from += ", PEOPLE " + name;
             if (i > 320)
             {
                 continue;
             }
             where += " AND " + name + ".AGE > " + std::to_string(i);
             if (0 == (i % 2))
             {
                 where += " AND T0.ID = " + name + ".ID";
             }
         }
         return "SELECT T0.ID FROM " + from + " WHERE " + where;
     },
     2000, false},
    {"AND chain over a cross join",
     [](int in_levels)
     {
         std::string text = "SELECT A.ID FROM PEOPLE A, DEPTS B WHERE A.ID > 0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += (0 == (i % 2)) ? " AND A.ID <> " + std::to_string(i) : " AND B.DEPT_ID <> " + std::to_string(i);
         }
         return text;
     },
     494, true},
    {"OR chain",
     [](int in_levels)
     {
         std::string text = "SELECT A.ID FROM PEOPLE A, DEPTS B WHERE A.ID = 0";
         for (int i = 1; i <= in_levels; ++i)
         {
             text += " OR A.ID = " + std::to_string(i);
         }
         return text;
     },
     494, true},
    {"LEFT JOIN chain",
     [](int in_levels)
     {
         std::string text = "SELECT P.ID FROM PEOPLE P";
         for (int i = 0; i < in_levels; ++i)
         {
             const std::string name = "D" + std::to_string(i);
             text += " LEFT JOIN DEPTS " + name + " ON " + name + ".DEPT_ID = P.DEPT_ID AND " + name + ".BUDGET > " +
                     std::to_string(i);
         }
         return text + " WHERE P.AGE > 3";
     },
     493, true},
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
         return text + " WHERE P.AGE > 3";
     },
     494, true},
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
     164, true},
    {"IN sub-queries",
     [](int in_levels)
     {
         std::string text;
         std::string close;
         for (int i = 0; i < in_levels; ++i)
         {
             text += "SELECT ID FROM PEOPLE WHERE AGE > 1 AND ID IN (";
             close += ")";
         }
         return text + "SELECT DEPT_ID FROM DEPTS" + close;
     },
     123, true},
    {"NOT chain",
     [](int in_levels)
     {
         std::string text = "SELECT A.ID FROM PEOPLE A, DEPTS B WHERE ";
         for (int i = 0; i < in_levels; ++i)
         {
             text += "NOT (";
         }
         text += "A.ID = B.DEPT_ID";
         for (int i = 0; i < in_levels; ++i)
         {
             text += ")";
         }
         return text;
     },
     494, true},
};

bool OptimizerParses(const std::string& in_sql)
{
    Varav::Tests::AEBuildTest::AEBuildHarness harness(OptimizerStoreSeed());
    return std::string::npos == harness.Prepare(in_sql).find("error ParsingFailure ");
}

int OptimizerDeepest(const OptimizerDeepCase& in_case)
{
    if (OptimizerParses(in_case.m_make(in_case.m_levels)) && !OptimizerParses(in_case.m_make(in_case.m_levels + 1)))
    {
        return in_case.m_levels;
    }
    return Varav::Tests::AETreeTableDeepest(in_case.m_name, in_case.m_make, OptimizerParses);
}

TEST(AEOptimizerTreeTableTest, TheDeepestStatementsAreOptimizedOnASmallStack)
{
    for (const OptimizerDeepCase& c : kOptimizerDeepCases)
    {
        const int deepest = c.m_isDeepest ? OptimizerDeepest(c) : c.m_levels;
        const std::string sql = c.m_make(deepest);
        SCOPED_TRACE(std::string(c.m_name) + " of " + std::to_string(deepest) + " levels");
        AEOptimizerPassHarness harness;
        std::string prepareError;
        try
        {
            harness.Prepare(sql);
        }
        catch (const Support::ErrorException& e)
        {
            prepareError = Varav::Tests::AEBuildTest::AEBuildErrorOf(e).Text();
        }
        if (!prepareError.empty())
        {
            // Refused while preparing; nothing to optimize.
            EXPECT_EQ(0u, prepareError.find("StatementNestedTooDeeply 42000")) << prepareError.substr(0, 200);
            std::printf("[ optimizer ] %s, %d levels: refused while preparing\n", c.m_name, deepest);
            continue;
        }
        std::string problems;
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const std::string thrown =
            Varav::Tests::AEAlgebraTest::RunAlgebraOnSmallStack([&]() { problems = harness.Run(PASS_REORDER_AND_FILTER); });
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ("", thrown);
        EXPECT_EQ("", problems);
        // The time is shown, not held to a limit: a busy or slow machine stretches it, and an
        // optimization whose work grew out of bounds ends at the test's time-out.
        std::printf("[ optimizer ] %s, %d levels: reordering, filter placement and validation %lld ms\n", c.m_name,
                    deepest, elapsed);
    }
}

} // namespace
