// The scan a table of a query becomes: cached only when the data engine asks for caching scans
// with exactly "Y" and the table allows it (the inner side of a join); with push-down on, read
// through the store's indexes, the filters they enforce exactly taken over. Each query also
// runs, and answers as it does with push-down off.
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
    // Caching wins over push-down on the table it caches; the other one is read by its index.
    {{{"engine.2", "Y"}, {"engine.9", "Y"}}, TABLE_CROSS_JOIN, "ETProject(ETCrossJoin(ETIndexedTable(ETIndex), ETCachedTable))", TABLE_CROSS_JOIN_ROWS},
    // A table the query reads once is not cached.
    {{{"engine.2", "Y"}}, "SELECT ID FROM PEOPLE WHERE ID < 3", "ETProject(ETSelect(ETTable))", "1\n2\n"},
    // Without push-down the filter stays in a selection above the scan.
    {{{"engine.9", "N"}}, "SELECT ID FROM PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))", "3\n"},
    {{{"engine.9", "y"}}, "SELECT ID FROM PEOPLE WHERE ID = 3", "ETProject(ETSelect(ETTable))", "3\n"},
    // An equality an index enforces: the table is read by the index's bookmarks, no selection.
    {{{"engine.9", "Y"}}, "SELECT ID FROM PEOPLE WHERE ID = 3", "ETProject(ETIndexedTable(ETIndex))", "3\n"},
    {{{"engine.9", "Y"}}, "SELECT NAME FROM PEOPLE WHERE ID = 3", "ETProject(ETIndexedTable(ETIndex))", "Cid\n"},
    // An index that delivers every needed column is read alone, also without a filter when
    // covering alone qualifies.
    {{{"engine.9", "Y"}, {"engine.10", "Y"}}, "SELECT ID FROM PEOPLE", "ETProject(ETIndex)", "1\n2\n3\n4\n5\n6\n7\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM PEOPLE", "ETProject(ETTable)", "1\n2\n3\n4\n5\n6\n7\n"},
    {{{"engine.9", "Y"}, {"engine.10", "Y"}}, "SELECT I FROM NUMBERS WHERE I > 0", "ETProject(ETSelect(ETIndex))", "2147483647\n7\n"},
    // The primary key delivers every column and is preferred: with covering alone enough it is
    // read whole, the filter above.
    {{{"engine.9", "Y"}, {"engine.10", "Y"}}, "SELECT ID FROM NUMBERS WHERE I = 7", "ETProject(ETSelect(ETIndex))", "5\n"},
    // A value that does not convert exactly to the key: the seek finds nothing or rounds, and
    // the filter stays above; a range whose bounds both narrow is not sought (the store's
    // indexes take no condition that would let it). A literal counts by its digits.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 7.5", "ETProject(ETSelect(ETIndexedTable(ETIndex)))", ""},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 7.0", "ETProject(ETIndexedTable(ETIndex))", "5\n"},
    // Integer literals are judged by their digits, not by their type (256 is typed INTEGER
    // UNSIGNED): the seek enforces them; a literal beyond the key's range leaves the filter above (a
    // range with no other bound is then no seek at all).
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I >= 256", "ETProject(ETIndexedTable(ETIndex))", "2\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 65535", "ETProject(ETIndexedTable(ETIndex))", ""},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I < 2147483648", "ETProject(ETSelect(ETTable))", "1\n2\n3\n5\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I > 6.5 AND I < 7.5", "ETProject(ETSelect(ETTable))", "5\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE NUM = 7.5", "ETProject(ETIndexedTable(ETIndex))", "5\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE NUM = 7.5001", "ETProject(ETSelect(ETIndexedTable(ETIndex)))", ""},
    // Two indexes that each serve an equality: the intersection of their bookmarks.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 7 AND BI = 7", "ETProject(ETIndexedTable(ETIndex, ETIndex))", "5\n"},
    // A composite key: the equality prefix and a range on the next column.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE BI = 7 AND SI > 0", "ETProject(ETIndexedTable(ETIndex))", "5\n"},
    // An OR over two indexes: the union of their bookmarks, the OR above, each row once.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 7 OR BI = 0", "ETProject(ETSelect(ETIndexedTable(ETIndex, ETIndex)))", "3\n5\n"},
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I = 7 OR R = 0", "ETProject(ETSelect(ETTable))", "3\n5\n"},
    // IN lists with NULLs and duplicates.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT ID FROM NUMBERS WHERE I IN (7, NULL, 0, 7)", "ETProject(ETSelect(ETIndexedTable(ETIndex)))", "3\n5\n"},
    // A seek value from the outer table of a join that does not always convert exactly (the
    // first outer rows fall outside NUMERIC(10,3)): the inner rows depend on the outer row, so
    // the join does not read them once for all.
    {{{"engine.9", "Y"}, {"engine.10", "N"}}, "SELECT A.ID, B.ID FROM NUMBERS A INNER JOIN NUMBERS B ON A.I = B.NUM",
     "ETProject(ETInnerJoin(ETTable, ETIndexedTable(ETIndex)))", "3|3\n"},
    // A seek value from the outer table of a join.
    {{{"engine.9", "Y"}}, "SELECT P.ID, D.TITLE FROM PEOPLE P JOIN DEPTS D ON D.DEPT_ID = P.DEPT_ID WHERE P.ID < 3",
     "ETProject(ETCrossJoin(ETIndexedTable(ETIndex), ETIndexedTable(ETIndex)))", "1|Sales\n2|Research\n"},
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
    // The same rows with push-down off.
    std::map<std::string, std::string> plain = c.m_settings;
    plain["engine.9"] = "N";
    ETQueryOptions plainOptions;
    plainOptions.m_engineSettings = plain;
    ETQueryHarness plainHarness(plainOptions);
    EXPECT_EQ(plainHarness.RunText(c.m_sql), harness.RunText(c.m_sql)) << c.m_sql;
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
