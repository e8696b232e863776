// The engine's materializer for calls of the data engine's own scalar functions: the node such a
// call becomes (ETCustomFn over the converted arguments, an empty argument list without
// arguments), the values it gives row by row, and a store function that shadows a built-in one.
#include "Executor/ETQueryHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETVaravMaterializerCustomFnTest
{

// A statement, its rows, and the projected values as the end of the execution-tree dump shows
// them.
struct CustomFnCase
{
    const char* m_sql;
    std::vector<ETQueryParameterSet> m_sets;
    const char* m_rows;
    const char* m_projected;
};

TEST(ETVaravMaterializerCustomFnTest, ACallRunsTheDataEnginesFunctionOverItsConvertedArguments)
{
    const CustomFnCase cases[] = {
        // An integer argument reaches TWICE as the BIGINT it asks for.
        {"SELECT TWICE(AGE) FROM STORE.PEOPLE WHERE ID IN (1, 3, 7)", {}, "68\nNULL\n38\n",
         "\n        ETValueList\n            ETCustomFn: TWICE\n                ETConvert\n"
         "                    ETColumnRef: STORE.PEOPLE.AGE"},
        {"SELECT TWICE(TWICE(ID)) FROM STORE.PEOPLE WHERE ID = 2", {}, "8\n",
         "\n        ETValueList\n            ETCustomFn: TWICE\n                ETCustomFn: TWICE\n"
         "                    ETConvert\n                        ETColumnRef: STORE.PEOPLE.ID"},
        // Without arguments: an empty argument list, and one run of the function per row.
        {"SELECT CALLS() FROM STORE.DEPTS", {}, "1\n2\n3\n4\n", "\n        ETValueList\n            ETCustomFn: CALLS"},
        {"SELECT ID, CALLS() FROM STORE.PEOPLE WHERE ID > 5", {}, "6|1\n7|2\n",
         "\n            ETColumnRef: STORE.PEOPLE.ID\n            ETCustomFn: CALLS"},
    };
    for (const CustomFnCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        EXPECT_EQ(c.m_rows, harness.RunText(c.m_sql, c.m_sets));
        const std::string tree = harness.ExecutionTreeLog();
        const std::string projected(c.m_projected);
        ASSERT_GE(tree.size(), projected.size()) << tree;
        EXPECT_EQ(projected, tree.substr(tree.size() - projected.size())) << tree;
    }
}

TEST(ETVaravMaterializerCustomFnTest, TheFunctionsErrorsReachTheCaller)
{
    ETQueryHarness harness;
    // TWICE of the largest BIGINT is out of range.
    const ETQueryOutcome outcome = harness.Run("SELECT TWICE(BI) FROM STORE.NUMBERS WHERE ID = 2");
    EXPECT_TRUE(outcome.m_isError);
    EXPECT_EQ("22003", outcome.m_state);
    EXPECT_EQ("ScalarFnRangeError", outcome.m_key);
}

TEST(ETVaravMaterializerCustomFnTest, TheStoresFunctionWinsOverTheBuiltInOfTheSameName)
{
    // The store's ABS answers a DOUBLE whatever its argument; the built-in keeps SMALLINT.
    ETQueryOptions options;
    options.m_engineSettings["engine.shadowbuiltins"] = "Y";
    ETQueryHarness shadowed(options);
    ETQueryHarness builtIn;
    const std::string sql = "SELECT ABS(AGE - 40) FROM STORE.PEOPLE WHERE ID IN (1, 3)";
    const std::string shadowedRows = shadowed.RunText(sql);
    EXPECT_TRUE(("6\nNULL\n" == shadowedRows) || ("6.0\nNULL\n" == shadowedRows)) << shadowedRows;
    const std::string tree = shadowed.ExecutionTreeLog();
    EXPECT_NE(std::string::npos, tree.find("ETCustomFn: ABS")) << tree;
    EXPECT_EQ(std::string::npos, tree.find("ETAbsFn")) << tree;
    ASSERT_EQ("6\nNULL\n", builtIn.RunText(sql));
    const std::string builtInTree = builtIn.ExecutionTreeLog();
    EXPECT_EQ(std::string::npos, builtInTree.find("ETCustomFn")) << builtInTree;
    EXPECT_NE(std::string::npos, builtInTree.find("ETAbsFn")) << builtInTree;
}

} // namespace ETVaravMaterializerCustomFnTest
} // namespace Tests
} // namespace Varav
