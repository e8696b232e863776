// Joins: which ON conjuncts each operand is offered, what remains of the condition when the
// operands take them over, and the operand order of each join node.
#include "ETRelationalTestSupport.h"

#include "SQLEngine/Materializer/ETJoinMaterializer.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETJoinMaterializerTestCases
{

struct JoinCase
{
    const char* m_sql;
    bool m_takeAll;
    const char* m_shape;
    // Filters offered to PEOPLE and to DEPTS.
    size_t m_people;
    size_t m_depts;
};

const JoinCase JOIN_CASES[] = {
    // Inner join: conjuncts on the inner side (and on both sides) go to the inner operand, the
    // others to the outer one; everything taken makes a cross join.
    {"SELECT P.ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID", false,
     "ETProject(ETInnerJoin(ETTable, ETTable))", 0, 1},
    {"SELECT P.ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID", true,
     "ETProject(ETCrossJoin(ETTable, ETTable))", 0, 1},
    {"SELECT P.ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30", false,
     "ETProject(ETInnerJoin(ETTable, ETTable))", 1, 1},
    {"SELECT P.ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30", true,
     "ETProject(ETCrossJoin(ETTable, ETTable))", 1, 1},
    // Left outer join: only conjuncts on the null-supplying side are offered (to it); one on the
    // preserved side stays in the condition; everything taken keeps a join (always true).
    {"SELECT P.ID FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30", true,
     "ETProject(ETLeftOuterJoin(ETTable, ETTable))", 0, 1},
    {"SELECT P.ID FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID", true,
     "ETProject(ETLeftOuterJoin(ETTable, ETTable))", 0, 1},
    // Right outer join: the left operand supplies the nulls.
    {"SELECT P.ID FROM STORE.PEOPLE P RIGHT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 100",
     false, "ETProject(ETRightOuterJoin(ETTable, ETTable))", 1, 0},
    // Full outer join: nothing is offered.
    {"SELECT P.ID FROM STORE.PEOPLE P FULL OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND P.AGE > 30", true,
     "ETProject(ETFullOuterJoin(ETTable, ETTable))", 0, 0},
    // Cross joins offer nothing of their own.
    {"SELECT P.ID FROM STORE.PEOPLE P CROSS JOIN STORE.DEPTS D", true, "ETProject(ETCrossJoin(ETTable, ETTable))", 0,
     0},
};

class ETJoinMaterializerTest : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(ETJoinMaterializerTest, HandsTheConditionToTheOperands)
{
    const JoinCase& c = GetParam();
    // The plain joins: index joins off (their shapes are ETIndexUtilsTest's).
    ETRelStore store({{"engine.3", "N"}, {"engine.1", "N"}});
    EXPECT_EQ(std::string(c.m_shape), store.Shape(c.m_sql, c.m_takeAll)) << c.m_sql;
    EXPECT_EQ(c.m_people, store.m_offered["PEOPLE"]) << c.m_sql;
    EXPECT_EQ(c.m_depts, store.m_offered["DEPTS"]) << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Joins, ETJoinMaterializerTest, ::testing::ValuesIn(JOIN_CASES));

// The SQL left operand is given first to every join node (a right outer join then drives from
// its right operand, which it keeps as child 0).
TEST(ETJoinMaterializerOrderTest, TheLeftOperandComesFirst)
{
    const char* const joins[] = {"INNER", "LEFT OUTER", "RIGHT OUTER", "FULL OUTER"};
    for (const char* join : joins)
    {
        ETRelStore store({{"engine.3", "N"}, {"engine.1", "N"}});
        store.Prepare(std::string("SELECT P.ID FROM STORE.PEOPLE P ") + join +
                      " JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND D.BUDGET > P.AGE");
        ETRelRecordingMaterializer materializer(store.Context(), false);
        AutoPtr<ETRelationalExpr> tree = store.Materialize(materializer);
        ETNode* node = tree->GetChild(0);
        // A right outer join keeps its driving (right) operand as child 0.
        const bool isRight = (std::string("RIGHT OUTER") == join);
        EXPECT_NE(std::string::npos, node->GetChild(0)->GetLogString().GetAsUTF8().find(isRight ? "DEPTS" : "PEOPLE"))
            << join;
        EXPECT_NE(std::string::npos, node->GetChild(1)->GetLogString().GetAsUTF8().find(isRight ? "PEOPLE" : "DEPTS"))
            << join;
    }
}

TEST(ETJoinMaterializerOrderTest, ANullMaterializerIsRefused)
{
    CaughtError caught = CatchError([] { ETJoinMaterializer materializer(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETJoinMaterializerTestCases
