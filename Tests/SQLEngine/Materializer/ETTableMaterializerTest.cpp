// The scan a table of a query becomes: cached only when the data engine asks for caching scans
// with exactly "Y" and the table allows it (the inner side of a join); filters stay above the
// scan whatever the push-down setting. Each query also runs, and answers the same either way.
#include "ETRelationalTestSupport.h"
#include "Executor/ETQueryHarness.h"

#include "SQLEngine/Materializer/ETTableMaterializer.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETTableMaterializerTestCases
{

const char* const TABLE_CROSS_JOIN = "SELECT P.ID, D.DEPT_ID FROM PEOPLE P CROSS JOIN DEPTS D WHERE P.ID = 1";
const char* const TABLE_CROSS_JOIN_ROWS = "1|10\n1|20\n1|30\n1|50\n";

struct TableCase
{
    std::map<std::string, std::string> m_settings;
    const char* m_sql;
    const char* m_shape;
    const char* m_rows;
};

const TableCase TABLE_CASES[] = {
    {{{"engine.2", "Y"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETSelect(ETTable), ETCachedTable))", TABLE_CROSS_JOIN_ROWS},
    {{{"engine.2", "y"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETSelect(ETTable), ETTable))", TABLE_CROSS_JOIN_ROWS},
    {{{"engine.2", "Yes"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETSelect(ETTable), ETTable))", TABLE_CROSS_JOIN_ROWS},
    {{{"engine.2", "N"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETSelect(ETTable), ETTable))", TABLE_CROSS_JOIN_ROWS},
    // Caching wins over push-down.
    {{{"engine.2", "Y"}, {"engine.9", "Y"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETSelect(ETTable), ETCachedTable))", TABLE_CROSS_JOIN_ROWS},
    // A table the query reads once is not cached.
    {{{"engine.2", "Y"}}, "SELECT ID FROM PEOPLE WHERE ID < 3", "ETProject(ETSelect(ETTable))", "1\n2\n"},
    // Push-down chooses no index yet: the filter stays in a selection above the scan.
    {{{"engine.9", "Y"}}, "SELECT ID FROM PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))", "3\n"},
    {{{"engine.9", "N"}}, "SELECT ID FROM PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))", "3\n"},
};

class ETTableMaterializerTest : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(ETTableMaterializerTest, ChoosesTheScan)
{
    const TableCase& c = GetParam();
    ETQueryOptions options;
    options.m_engineSettings = c.m_settings;
    ETQueryHarness harness(options);
    EXPECT_EQ(std::string(c.m_rows), harness.RunText(c.m_sql)) << c.m_sql;
    ETRelStore store(c.m_settings);
    EXPECT_EQ(std::string(c.m_shape), store.Shape(c.m_sql, false, true)) << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Scans, ETTableMaterializerTest, ::testing::ValuesIn(TABLE_CASES));

// The tables of a join on the null-supplying side of an outer join answer NULL for the rows
// that join made up, read from above the join.
TEST(ETTableMaterializerNullTest, TablesInsideANullSuppliedJoinAnswerNull)
{
    ETQueryHarness harness;
    EXPECT_EQ("4|NULL|NULL\n5|NULL|NULL\n7|NULL|NULL\n",
              harness.RunText("SELECT P.ID, Q.ID, D.TITLE FROM PEOPLE P LEFT JOIN (DEPTS D JOIN PEOPLE Q ON "
                              "Q.DEPT_ID = D.DEPT_ID) ON P.DEPT_ID = D.DEPT_ID AND P.ID <> Q.ID WHERE Q.ID IS NULL "
                              "ORDER BY P.ID"));
}

TEST(ETTableMaterializerNullTest, ANullMaterializerIsRefused)
{
    CaughtError caught = CatchError([] { ETTableMaterializer materializer(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETTableMaterializerTestCases
