// Every query of the parser's statement tables, of the generator's text tables and of the SELECT
// corpus is parsed, written in LIMIT and in TOP mode and parsed again: the second tree is the
// first one, node by node, and the text opens no comment outside literals and delimited names.
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "SQLEngine/Parser/GeneratorTestSupport.h"
#include "SQLEngine/Parser/GeneratorTextCases.h"
#include "SQLEngine/Parser/ParseTreeComparison.h"
#include "SQLEngine/Parser/RoundTripChecks.h"
#include "SQLEngine/Parser/RoundTripStatements.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using namespace RoundTripChecks;

// Runs each statement through both modes and reports differences without stopping, so one run
// lists all the failing statements.
void CheckRoundTrips(const std::vector<std::string>& in_statements)
{
    for (const std::string& sql : in_statements)
    {
        std::unique_ptr<PSRootParseNode> first;
        try
        {
            first.reset(ParseStatement(sql));
        }
        catch (const Support::ErrorException&)
        {
            // The statement tables hold errors too.
            continue;
        }
        // Statements that parse but are not queries are passed over silently, just like those that
        // fail to parse.
        if (!IsQuery(first->GetRootNode()))
        {
            continue;
        }
        SCOPED_TRACE(sql);
        // Both modes start from the same first tree, which the unique_ptr keeps alive; RoundTrip
        // only borrows it.
        for (bool limitMode : {true, false})
        {
            const std::string problem = RoundTrip(sql, first.get(), limitMode);
            if (!problem.empty())
            {
                // A non-empty problem is tolerated only if KnownDifference returns an entry for
                // this tree, mode and message. A null result fails the test and prints the
                // problem.
                EXPECT_NE(nullptr, KnownDifference(first->GetRootNode(), limitMode, problem))
                    << (limitMode ? "LIMIT mode: " : "TOP mode: ") << problem;
            }
        }
    }
}

// N is deduced from the array, so tables of different lengths can be appended to one list.
template <size_t N> void AddStatements(std::vector<std::string>& io_statements, const TextCase (&in_table)[N])
{
    for (const TextCase& c : in_table)
    {
        io_statements.push_back(c.m_sql);
    }
}

TEST(PSSql92GeneratorRoundTrip, ParserStatementTables)
{
    const std::vector<std::string> statements = ReadParserTableStatements();
    // An empty list would let CheckRoundTrips pass without checking anything.
    ASSERT_FALSE(statements.empty());
    CheckRoundTrips(statements);
}

TEST(PSSql92GeneratorRoundTrip, SelectCorpus)
{
    const std::vector<std::string> statements = ReadCorpusStatements();
    ASSERT_FALSE(statements.empty());
    CheckRoundTrips(statements);
}

TEST(PSSql92GeneratorRoundTrip, GeneratorTextTables)
{
    std::vector<std::string> statements;
    AddStatements(statements, kNamesAndClauses);
    AddStatements(statements, kLiterals);
    AddStatements(statements, kExpressions);
    AddStatements(statements, kFunctions);
    AddStatements(statements, kTablesAndQueries);
    AddStatements(statements, kRefused);
    CheckRoundTrips(statements);
}

std::string Repeat(const std::string& in_text, int in_count)
{
    std::string text;
    for (int i = 0; i < in_count; ++i)
    {
        text += in_text;
    }
    return text;
}

// ParseStatement hands over ownership, so the tree is deleted at once. Only an ErrorException
// counts as a refusal; other exceptions pass through to the test.
bool Parses(const std::string& in_sql)
{
    try
    {
        delete ParseStatement(in_sql);
        return true;
    }
    catch (const Support::ErrorException&)
    {
        return false;
    }
}

// The deepest nesting of the statement that the parser accepts.
int DeepestAccepted(const std::function<std::string(int)>& in_statement)
{
    // Bisection that takes depth 1 as accepted and 12000 as refused without trying either. It
    // relies on acceptance being monotonic: once a depth is refused, deeper ones are too. The
    // first try is 1 + 11999 / 2 = 6000; if that is refused the next is 3000. A parser that
    // accepts every try yields 11999.
    int good = 1;
    int bad = 12000;
    while (bad - good > 1)
    {
        const int middle = good + (bad - good) / 2;
        (Parses(in_statement(middle)) ? good : bad) = middle;
    }
    return good;
}

// The text of the statement in LIMIT mode on a thread with a 256 KiB stack, or "-" and the
// key of the error.
std::string GenerateOnSmallStack(PSRootParseNode* in_root)
{
    // A thread function takes one pointer, so the input and the result travel together in this
    // struct on the caller's stack.
    struct Work
    {
        PSRootParseNode* m_root;
        std::string m_result;
    } work{in_root, ""};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* in_work) -> void*
        {
            Work* w = static_cast<Work*>(in_work);
            // An exception leaving the thread function would terminate the process, so the error
            // becomes text, with "-" in front to tell it from SQL.
            try
            {
                PSSql92Generator generator(true, true);
                w->m_result = generator.GenerateSqlFragment(w->m_root->GetRootNode()).GetAsUTF8();
            }
            catch (const Support::ErrorException& e)
            {
                w->m_result = "-" + e.GetMessageKeyOrText().GetAsUTF8();
            }
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(0, created);
    // Joining is valid only for a thread that was created. The join also guarantees that the
    // result is written before it is read and that work outlives the thread.
    if (0 == created)
    {
        pthread_join(thread, nullptr);
    }
    return work.m_result;
}

// The deepest statements the parser accepts are written back whole on an ordinary stack, and on
// a small one either written or refused, never overflowing it.
TEST(PSSql92GeneratorRoundTrip, DeepestStatementsTheParserAccepts)
{
    struct Case
    {
        const char* m_name;
        std::function<std::string(int)> m_statement;
    };
    // Each entry builds its statement for a depth n: with n = 2 the first gives SELECT ((1)). The
    // OR chain and the concatenation add operators instead of brackets.
    const Case cases[] = {
        {"parentheses", [](int n) { return "SELECT " + Repeat("(", n) + "1" + Repeat(")", n); }},
        {"unary minus", [](int n) { return "SELECT " + Repeat("-(", n) + "a" + Repeat(")", n); }},
        {"NOT",
         [](int n) { return "SELECT * FROM t WHERE " + Repeat("NOT (", n) + "a = 1" + Repeat(")", n); }},
        {"CASE",
         [](int n) { return "SELECT " + Repeat("CASE WHEN a = 1 THEN ", n) + "1" + Repeat(" END", n); }},
        {"subqueries",
         [](int n)
         {
             return "SELECT * FROM t WHERE a IN " + Repeat("(SELECT b FROM u WHERE c IN ", n) + "(1)" +
                    Repeat(")", n);
         }},
        {"function arguments", [](int n) { return "SELECT " + Repeat("f(1, ", n) + "1" + Repeat(")", n); }},
        {"OR chain", [](int n) { return "SELECT * FROM t WHERE a = 0" + Repeat(" OR a = 1", n); }},
        {"concatenation", [](int n) { return "SELECT a" + Repeat(" || a", n) + " FROM t"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // The depth is measured for each shape at run time, so the test follows the parser's
        // limits when they change.
        const std::string sql = c.m_statement(DeepestAccepted(c.m_statement));
        std::unique_ptr<PSRootParseNode> root(ParseStatement(sql));
        for (bool limitMode : {true, false})
        {
            // Unlike CheckRoundTrips, no known difference is let through here.
            EXPECT_EQ("", RoundTrip(sql, root.get(), limitMode)) << (limitMode ? "LIMIT mode" : "TOP mode");
        }
        const std::string small = GenerateOnSmallStack(root.get());
        // This one refusal is acceptable on the small stack. Another error key would be compared
        // with the full text below and fail.
        if ("-FeatureNotSupported" != small)
        {
            // Takes the same arguments as the generator in the thread, so the two texts can be
            // compared directly.
            PSSql92Generator generator(true, true);
            EXPECT_EQ(generator.GenerateSqlFragment(root->GetRootNode()).GetAsUTF8(), small);
        }
    }
}

TEST(PSSql92GeneratorRoundTrip, CommentOpenersAreFoundOnlyOutsideQuotes)
{
    EXPECT_TRUE(OpensComment("SELECT --1"));
    EXPECT_TRUE(OpensComment("SELECT 1 /* x"));
    // In '''--' the doubled quote is an escaped one, so the dashes still lie inside the literal.
    EXPECT_FALSE(OpensComment("SELECT '--', \"/*\", '''--' FROM t"));
    // Here the last quote closes the literal after the doubled one, which leaves the dashes
    // outside.
    EXPECT_TRUE(OpensComment("SELECT 'a''' --"));
    // Two minus signs open a comment only when adjacent; the bracket in -(-1) keeps them apart.
    EXPECT_FALSE(OpensComment("SELECT -(-1), - 1"));
}

} // namespace
} // namespace Tests
} // namespace Varav
