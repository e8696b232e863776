// The scan a table of a query becomes: cached only when the data engine asks for caching scans
// with exactly "Y" and the table allows it (the inner side of a join); filters stay above the
// scan whatever the push-down setting.
#include "ETRelationalTestSupport.h"

#include "SQLEngine/Materializer/ETTableMaterializer.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETTableMaterializerTestCases
{

struct TableCase
{
    const char* m_key;
    const char* m_value;
    const char* m_sql;
    const char* m_shape;
};

const TableCase TABLE_CASES[] = {
    {"engine.2", "Y", "SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D",
     "ETProject(ETCrossJoin(ETTable, ETCachedTable))"},
    {"engine.2", "y", "SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D",
     "ETProject(ETCrossJoin(ETTable, ETTable))"},
    {"engine.2", "Yes", "SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D",
     "ETProject(ETCrossJoin(ETTable, ETTable))"},
    {"engine.2", "N", "SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D",
     "ETProject(ETCrossJoin(ETTable, ETTable))"},
    // A table the query reads once is not cached.
    {"engine.2", "Y", "SELECT ID FROM STORE.PEOPLE", "ETProject(ETTable)"},
    // Caching wins over push-down.
    {"engine.9", "Y", "SELECT ID FROM STORE.PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))"},
    {"engine.9", "N", "SELECT ID FROM STORE.PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))"},
};

class ETTableMaterializerTest : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(ETTableMaterializerTest, ChoosesTheScan)
{
    const TableCase& c = GetParam();
    ETRelStore store({{c.m_key, c.m_value}});
    EXPECT_EQ(std::string(c.m_shape), store.Shape(c.m_sql)) << c.m_key << "=" << c.m_value << ": " << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Scans, ETTableMaterializerTest, ::testing::ValuesIn(TABLE_CASES));

TEST(ETTableMaterializerCachingTest, CachingWinsOverPushDown)
{
    ETRelStore store({{"engine.2", "Y"}, {"engine.9", "Y"}});
    EXPECT_EQ("ETProject(ETSelect(ETCrossJoin(ETTable, ETCachedTable)))",
              store.Shape("SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D WHERE D.DEPT_ID = 10"));
}

TEST(ETTableMaterializerCachingTest, ANullMaterializerIsRefused)
{
    CaughtError caught = CatchError([] { ETTableMaterializer materializer(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETTableMaterializerTestCases
