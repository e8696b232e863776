/*
 * Finds by bisection how deeply each of seven statement shapes can nest before the parser refuses
 * it, and checks that this bound does not fall below a set minimum. At the bound it then parses,
 * clones, walks and logs the tree on a thread with a small stack, where recursion that grows with
 * the nesting could run out of room. One level deeper must give an ordinary parse error. The count
 * of live nodes is compared around that run, so neither the success nor the failure may leave
 * nodes behind.
 */
#include "ParserTestFixture.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/Parser/PSParseTreeLog.h"
#include "SQLEngine/Parser/PSTreeWalker.h"

#include <pthread.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// Runs the call on a thread with a 256 KiB stack, as a host application's worker might have.
void RunOnSmallStack(const std::function<void()>& in_call)
{
    // Shared by the two threads. It lives on the caller's stack, which works because the caller
    // joins the thread before it leaves.
    struct Work
    {
        const std::function<void()>* m_call;
        std::string m_failure;
    } work{&in_call, ""};
    pthread_attr_t attributes;
    ASSERT_EQ(0, pthread_attr_init(&attributes));
    // The size takes effect only if it is set before pthread_create reads the attributes.
    ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 256 * 1024));
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(
                     &thread, &attributes,
                     [](void* in_work) -> void*
                     {
                         Work* w = static_cast<Work*>(in_work);
                         // An exception that left the thread function would end the whole process,
                         // so it is kept as text and reported after the join.
                         try
                         {
                             (*w->m_call)();
                         }
                         catch (...)
                         {
                             w->m_failure = "exception on the small stack";
                         }
                         return nullptr;
                     },
                     &work));
    // Must come before m_failure is read: the join ends the other thread's use of work and makes
    // its write visible here.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ("", work.m_failure);
}

// A count of 0 gives an empty string. The count must not be negative, because it is cast to size_t
// for the reservation.
std::string Repeat(const std::string& in_text, int in_count)
{
    std::string text;
    text.reserve(in_text.size() * static_cast<size_t>(in_count));
    for (int i = 0; i < in_count; ++i)
    {
        text += in_text;
    }
    return text;
}

struct NestingCase
{
    const char* m_name;
    // Builds the statement for a given depth; 2 gives SELECT -(-(1)) for the unary minus. The
    // bisection relies on a deeper statement failing whenever a shallower one does.
    std::function<std::string(int)> m_statement;
    // The nesting that must still parse.
    int m_atLeast;
};

const NestingCase kNestingCases[] = {
    {"parentheses", [](int n) { return "SELECT " + Repeat("(", n) + "1" + Repeat(")", n); }, 9000},
    {"unary minus", [](int n) { return "SELECT " + Repeat("-(", n) + "1" + Repeat(")", n); }, 450},
    {"NOT", [](int n) { return "SELECT * FROM t WHERE " + Repeat("NOT (", n) + "a = 1" + Repeat(")", n); },
     450},
    {"CASE", [](int n) { return "SELECT " + Repeat("CASE WHEN a = 1 THEN ", n) + "1" + Repeat(" END", n); },
     150},
    {"subqueries",
     [](int n)
     {
         return "SELECT * FROM t WHERE a IN " + Repeat("(SELECT b FROM u WHERE c IN ", n) + "(1)" +
                Repeat(")", n);
     },
     80},
    {"function arguments", [](int n) { return "SELECT " + Repeat("f(1, ", n) + "1" + Repeat(")", n); }, 150},
    {"OR chain", [](int n) { return "SELECT * FROM t WHERE a = 0" + Repeat(" OR a = 1", n); }, 450},
};

class PSDeepNestingTest : public ParserTest
{
protected:
    bool Parses(const std::string& in_statement) { return "ERROR" != Tree(in_statement).substr(0, 5); }

    // The deepest nesting that parses, below a nesting that does not.
    int FindBound(const NestingCase& in_case)
    {
        int good = 1;
        int bad = 12000;
        EXPECT_TRUE(Parses(in_case.m_statement(good)));
        EXPECT_FALSE(Parses(in_case.m_statement(bad)));
        // good parses and bad does not, and each step keeps it so until the two are neighbours.
        // The first middle is 1 + 11999 / 2 = 6000; if that parses, the next is 9000. About 14
        // steps are enough.
        while (bad - good > 1)
        {
            const int middle = good + (bad - good) / 2;
            (Parses(in_case.m_statement(middle)) ? good : bad) = middle;
        }
        return good;
    }
};

TEST_F(PSDeepNestingTest, JustBelowTheBoundParsesCopiesWalksAndLogsAndJustAboveFailsCleanly)
{
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    for (const NestingCase& c : kNestingCases)
    {
        SCOPED_TRACE(c.m_name);
        const int bound = FindBound(c);
        EXPECT_GE(bound, c.m_atLeast);
        const std::string below = c.m_statement(bound);
        const std::string above = c.m_statement(bound + 1);
        // Taken after FindBound, so that only the nodes made by the run below are measured.
        const long before = PSParseNode::GetLiveNodeCount();
        RunOnSmallStack(
            [&]
            {
                std::unique_ptr<PSRootParseNode> root(
                    PSParser::Parse(&m_connection, Support::varav_wstring(below), false));
                PSParseNode* copy = root->GetRootNode()->Clone();
                std::vector<PSParseNode*> copied;
                // The nodes of a clone belong to no root, and deleting one leaves its children.
                // They are therefore collected first and deleted after the walk, as the walker
                // still needs them while it moves on.
                for (PSTreeWalker walker(copy); walker.HasMore();)
                {
                    copied.push_back(walker.GetNext());
                }
                EXPECT_EQ(TreeText(root->GetRootNode()), TreeText(copy));
                for (PSParseNode* node : copied)
                {
                    delete node;
                }
                PSParseTreeLog log(directory.File("ParseTree.log").c_str(), Support::LOG_TRACE);
                log.DumpParseTreeToLog(root->GetRootNode());

                ParserError error = CatchParserError(
                    [&] { delete PSParser::Parse(&m_connection, Support::varav_wstring(above), false); });
                EXPECT_EQ("42000", error.m_sqlState);
                EXPECT_EQ("ParsingFailure", error.m_key);
                // The parameter is indexed next, so a wrong count has to stop here. The assertion
                // leaves only the lambda, and the node count below is still checked.
                ASSERT_EQ(2u, error.m_params.size());
                EXPECT_EQ("memory exhausted", error.m_params[0]);
            });
        EXPECT_EQ(before, PSParseNode::GetLiveNodeCount());
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
