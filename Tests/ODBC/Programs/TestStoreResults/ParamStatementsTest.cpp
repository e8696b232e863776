// The test store's statements with parameters: which texts name them, and what they take.
#include "TestStoreParamExecutor.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::TestStore;

namespace
{

// The number after ECHO is the count of parameters, from 1 up to 32767, the largest SQLSMALLINT.
// The number after FAILSET does not change the count: "FAILSET 2" and "failset 7 goon" both take
// one parameter.
TEST(ParamStatementsTest, TextsAndParameterCounts)
{
    struct Case
    {
        const char* text;
        bool isParsed;
        // From here on the fields are compared only when the text is parsed; otherwise they are
        // fillers.
        TestStoreParamVerb verb;
        uint16_t params;
        bool goesOn;
        bool hasResultSet;
    };
    const Case kCases[] = {
        {"ECHO 1", true, PARAM_ECHO, 1, false, true},
        {"  echo   100 ", true, PARAM_ECHO, 100, false, true},
        {"ECHO 0", false, PARAM_ECHO, 0, false, false},
        {"ECHO 32767", true, PARAM_ECHO, 32767, false, true},
        {"ECHO 32768", false, PARAM_ECHO, 0, false, false},
        {"ECHO", false, PARAM_ECHO, 0, false, false},
        {"ECHO 2 3", false, PARAM_ECHO, 0, false, false},
        {"ECHO -1", false, PARAM_ECHO, 0, false, false},
        {"OUTPUT", true, PARAM_OUTPUT, 3, false, false},
        {"output 1", false, PARAM_OUTPUT, 0, false, false},
        {"FAILSET 2", true, PARAM_FAILSET, 1, false, false},
        {"failset 7 goon", true, PARAM_FAILSET, 1, true, false},
        {"FAILSET 2 GO", false, PARAM_FAILSET, 0, false, false},
        {"FAILSET 0", false, PARAM_FAILSET, 0, false, false},
        {"FAILSET", false, PARAM_FAILSET, 0, false, false},
        {"ROWS 2", false, PARAM_ECHO, 0, false, false},
        {"", false, PARAM_ECHO, 0, false, false},
    };
    for (const Case& c : kCases)
    {
        // The quotes make blanks and the empty text visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        TestStoreParamQuery query;
        // Stops the test on a mismatch, because an executor built from a query that was not filled
        // in would say nothing useful.
        ASSERT_EQ(c.isParsed, TestStoreParamExecutor::Parse(c.text, query));
        if (!c.isParsed)
        {
            continue;
        }
        EXPECT_EQ(c.verb, query.verb);
        EXPECT_EQ(c.goesOn, query.goesOn);
        TestStoreParamExecutor executor(query);
        EXPECT_EQ(c.params, executor.GetNumParams());
        EXPECT_EQ(c.hasResultSet, executor.HasResultSet());
        // There are no results before a run, even for ECHO, which already announces a result set.
        EXPECT_EQ(nullptr, executor.GetResults());
    }
}

} // namespace
