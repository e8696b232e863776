// The in-process query harness: what it reports for refusals, how it describes, and how it
// passes data-engine properties and bound parameters to the engine.
#include "Executor/ETQueryHarness.h"

#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav;
using namespace Varav::Tests;

// Refusals at prepare come back as the outcome, with their state, key and parameters.
TEST(ETQueryHarnessTest, RefusalsComeBackAsTheOutcome)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expectedPrefix;
    };
    const Case kCases[] = {
        {"SELEC 1", "error 42000 "},
        {"SELECT NOPE FROM STORE.PEOPLE", "error 42S22 "},
        {"SELECT * FROM STORE.NOSUCHTABLE", "error 42S02 "},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        const ETQueryOutcome outcome = harness.Run(c.m_sql);
        EXPECT_TRUE(outcome.m_isError);
        EXPECT_EQ(0u, outcome.Text().find(c.m_expectedPrefix)) << outcome.Text();
    }
}

// A data-engine property the engine lacks fails the statement with InvalidDataEngineProp and
// the property's number, as soon as the engine reads it.
TEST(ETQueryHarnessTest, AMissingDataEnginePropertyIsNamedByNumber)
{
    struct Case
    {
        int m_missing;
        const char* m_expected;
    };
    const Case kCases[] = {
        {SQLEngine::DSIEXT_DE_REORDER_JOINS, "error HY000 InvalidDataEngineProp: 3"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_missing);
        ETQueryOptions options;
        options.m_missingProperties.insert(c.m_missing);
        ETQueryHarness harness(options);
        EXPECT_EQ(c.m_expected, harness.RunText("SELECT ID FROM STORE.PEOPLE WHERE ID = 1"));
    }
}

// Describing works before any execution; the tree log needs an execution.
TEST(ETQueryHarnessTest, DescribesBeforeExecution)
{
    ETQueryHarness harness;
    harness.Prepare("SELECT ID, NAME FROM STORE.PEOPLE");
    EXPECT_EQ(std::vector<std::string>({"ID INTEGER(10) NOT NULL", "NAME VARCHAR(20)"}),
              harness.DescribeColumns());
    EXPECT_THROW(harness.ExecutionTreeLog(), Support::ErrorException);
}
