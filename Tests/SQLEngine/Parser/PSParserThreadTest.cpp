/*
 * Parses a fixed set of statements on several threads at once and compares each tree, as text,
 * with the tree of a later parse on a single thread. One test does this in the current process;
 * the other starts the same program again, so that the very first parses of a process run in
 * parallel. An environment variable tells the second process which role it has.
 */
#include "ParserTestFixture.h"

#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// Mixes markers, escapes, subqueries, intervals and row limits, so that neighbouring threads are
// in different parts of the grammar.
const char* const kStatements[] = {
    "SELECT a, b FROM t WHERE a = ? AND b LIKE 'x%'",
    "SELECT TOP 3 * FROM t ORDER BY a",
    "SELECT COUNT(*) FROM t GROUP BY a HAVING SUM(b) > 1",
    "SELECT * FROM a, {oj b LEFT OUTER JOIN c ON b.x = c.x}",
    "{? = call p(?, , 'x')}",
    "SELECT CASE WHEN a = 1 THEN {fn UCASE(b)} END FROM t UNION SELECT 'z'",
    "SELECT INTERVAL '1 2:3' DAY TO MINUTE, {ts '2000-01-01 00:00:00'}",
    "SELECT a FROM t WHERE b IN (SELECT c FROM u LIMIT 1)",
};
const size_t kStatementCount = sizeof(kStatements) / sizeof(kStatements[0]);

// Several threads parse different statements at once; each keeps what it got.
std::vector<std::vector<std::string>> ParseOnThreads(FakeParserConnection& io_connection)
{
    const int threads = 8;
    const int rounds = 20;
    // Sized before any thread starts; each thread appends only to its own element, so no lock is
    // needed.
    std::vector<std::vector<std::string>> results(threads);
    std::atomic<int> ready(0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        // The thread number is captured by value because the loop goes on changing it.
        workers.emplace_back(
            [&, t]
            {
                ++ready;
                // Spins until all eight threads are running, so that the first parses overlap.
                while (ready.load() < threads)
                {
                }
                for (int r = 0; r < rounds; ++r)
                {
                    // Thread 3 in round 6 takes statement 9 % 8 = 1; within a round no two threads
                    // share a statement.
                    const char* statement = kStatements[static_cast<size_t>(t + r) % kStatementCount];
                    std::unique_ptr<PSRootParseNode> root(
                        PSParser::Parse(&io_connection, Support::varav_wstring(statement), false));
                    results[static_cast<size_t>(t)].push_back(TreeText(root->GetRootNode()));
                }
            });
    }
    for (std::thread& worker : workers)
    {
        // The threads use locals of this function by reference, so they must end before it
        // returns.
        worker.join();
    }
    return results;
}

void CheckResults(FakeParserConnection& io_connection,
                  const std::vector<std::vector<std::string>>& in_results)
{
    for (size_t t = 0; t < in_results.size(); ++t)
    {
        for (size_t r = 0; r < in_results[t].size(); ++r)
        {
            // Must be the same formula as in ParseOnThreads, or unrelated trees would be compared.
            const char* statement = kStatements[(t + r) % kStatementCount];
            std::unique_ptr<PSRootParseNode> root(
                PSParser::Parse(&io_connection, Support::varav_wstring(statement), false));
            EXPECT_EQ(TreeText(root->GetRootNode()), in_results[t][r]) << statement;
        }
    }
}

TEST(PSParserThreadTest, ThreadsParseAtOnce)
{
    FakeParserConnection connection;
    CheckResults(connection, ParseOnThreads(connection));
}

const char RACE_CHILD[] = "VARAV_PARSER_RACE_CHILD";

// The first parse of a process builds the node-type maps while other threads parse too. The
// maps are built once per process, so the race runs in a fresh process of this program.
TEST(PSParserThreadTest, FirstParsesRaceTheNodeTypeMaps)
{
    if (nullptr != std::getenv(RACE_CHILD))
    {
        // Proves that the race is still ahead: a node cannot be made until a parse has built the
        // maps.
        EXPECT_EQ("InvalidArgument", CatchParserError([] { PSNonTerminalParseNode node(PS_NT_AND); }).m_key)
            << "no node before the maps";
        FakeParserConnection connection;
        CheckResults(connection, ParseOnThreads(connection));
        return;
    }
    std::vector<std::string> environment;
    for (char** entry = environ; nullptr != *entry; ++entry)
    {
        // Drops settings that could change how the child runs its tests, and any earlier value of
        // the role variable.
        if ((0 != std::strncmp(*entry, "GTEST_", 6)) &&
            (0 != std::strncmp(*entry, RACE_CHILD, sizeof(RACE_CHILD) - 1)))
        {
            environment.push_back(*entry);
        }
    }
    environment.push_back(std::string(RACE_CHILD) + "=1");
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since a growing vector moves its strings.
    for (std::string& entry : environment)
    {
        envp.push_back(&entry[0]);
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    // Must name this very test, or the child would not run it.
    std::string filter = "--gtest_filter=PSParserThreadTest.FirstParsesRaceTheNodeTypeMaps";
    std::string brief = "--gtest_brief=1";
    char* argv[] = {&program[0], &filter[0], &brief[0], nullptr};
    pid_t child = 0;
    ASSERT_EQ(0, posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // A child killed by a signal fails here, before its exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

} // namespace
} // namespace Tests
} // namespace Varav
