// Indexed inner, left and right outer joins run end to end over the seeded store: the same rows
// with index joins on (the default) and off, the indexed node in the execution tree where the
// condition allows one, and the plain join where it does not. The rows are worked out by hand
// from Store.seed.
#include "DSI/CaughtError.h"
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"
#include "Executor/ETree/ETTestConditions.h"
#include "Executor/ETree/ETTreeFixture.h"

#include "SQLEngine/Executor/ETree/Relational/ETIndexedInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedRightOuterJoin.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav;
using namespace Varav::Tests;

namespace ETIndexedJoinTestCases
{

class ETIndexedJoinTest : public SwapStorageFixture
{
};

struct JoinCase
{
    const char* m_sql;
    // The join node the execution tree shows with index joins on.
    const char* m_node;
    const char* m_expected;
};

const JoinCase JOIN_CASES[] = {
    {"SELECT P.ID, D.TITLE FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID ORDER BY P.ID",
     "ETIndexedInnerJoin", "1|Sales\n2|Research\n3|Sales\n4|Support\n6|Research\n"},
    // NULL keys (person 5) and keys without a match (person 7) come out padded.
    {"SELECT P.ID, D.TITLE FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID "
     "ORDER BY P.ID",
     "ETIndexedLeftOuterJoin", "1|Sales\n2|Research\n3|Sales\n4|Support\n5|NULL\n6|Research\n7|NULL\n"},
    // The SQL left operand is indexed; duplicate keys (10 and 20) give one row each.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P RIGHT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID "
     "ORDER BY D.DEPT_ID, P.ID",
     "ETIndexedRightOuterJoin", "1|10\n3|10\n2|20\n6|20\n4|30\nNULL|50\n"},
    // Duplicate keys on both sides.
    {"SELECT A.ID, B.ID FROM STORE.PEOPLE A INNER JOIN STORE.PEOPLE B ON A.DEPT_ID = B.DEPT_ID ORDER BY A.ID, B.ID",
     "ETIndexedInnerJoin", "1|1\n1|3\n2|2\n2|6\n3|1\n3|3\n4|4\n6|2\n6|6\n7|7\n"},
    // An equality and an upper bound on the inner side: the candidates of each probe are the
    // rows of its department, not the rows from the start of the index up to the first failure.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND "
     "D.BUDGET <= P.AGE * 100 ORDER BY P.ID",
     "ETIndexedInnerJoin", "1|10\n6|20\n"},
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND "
     "D.BUDGET <= P.AGE * 100 ORDER BY P.ID",
     "ETIndexedLeftOuterJoin", "1|10\n2|NULL\n3|NULL\n4|NULL\n5|NULL\n6|20\n7|NULL\n"},
    // An equality and a lower bound.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND "
     "D.BUDGET > P.AGE * 100 ORDER BY P.ID",
     "ETIndexedInnerJoin", "2|20\n"},
    // Ranges alone: greater than the probe, and below it (from the first non-NULL key).
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON D.BUDGET > P.AGE * 100 "
     "ORDER BY P.ID, D.DEPT_ID",
     "ETIndexedInnerJoin", "1|20\n2|20\n4|20\n5|20\n7|20\n"},
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON D.BUDGET < P.AGE * 10 "
     "ORDER BY P.ID, D.DEPT_ID",
     "ETIndexedInnerJoin", "1|50\n2|50\n4|50\n5|50\n6|50\n7|50\n"},
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P RIGHT OUTER JOIN STORE.DEPTS D ON P.AGE * 100 > D.BUDGET "
     "ORDER BY D.DEPT_ID, P.ID",
     "ETIndexedRightOuterJoin", "1|10\n2|10\n4|10\n5|10\n6|10\n7|10\n6|20\nNULL|30\n1|50\n2|50\n4|50\n5|50\n"
                                "6|50\n7|50\n"},
    // A comparison under NOT is no probe: the join is not indexed and pads person 5 only.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON NOT (P.DEPT_ID = D.DEPT_ID) "
     "ORDER BY P.ID, D.DEPT_ID",
     "ETLeftOuterJoin",
     "1|20\n1|30\n1|50\n2|10\n2|30\n2|50\n3|20\n3|30\n3|50\n4|10\n4|20\n4|50\n5|NULL\n6|10\n6|30\n6|50\n"
     "7|10\n7|20\n7|30\n7|50\n"},
    // Beside an equality a NOT stays in the condition, which each candidate row is tested with.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID AND "
     "NOT (D.TITLE LIKE 'R%') ORDER BY P.ID",
     "ETIndexedLeftOuterJoin", "1|10\n2|NULL\n3|10\n4|30\n5|NULL\n6|NULL\n7|NULL\n"},
    // An empty inner side.
    {"SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P LEFT OUTER JOIN (SELECT * FROM STORE.DEPTS WHERE DEPT_ID > 1000) "
     "D ON P.DEPT_ID = D.DEPT_ID ORDER BY P.ID",
     "ETIndexedLeftOuterJoin", "1|NULL\n2|NULL\n3|NULL\n4|NULL\n5|NULL\n6|NULL\n7|NULL\n"},
    {"SELECT P.ID FROM STORE.PEOPLE P INNER JOIN (SELECT * FROM STORE.DEPTS WHERE DEPT_ID > 1000) D ON "
     "P.DEPT_ID = D.DEPT_ID",
     "ETIndexedInnerJoin", ""},
    // Indexed joins inside the NULL-supplying side of an outer join: padded rows read NULL from
    // the indexed result, also when it was never sought (no outer row) or stands past its key range.
    {"SELECT D.DEPT_ID, Q.ID FROM (STORE.PEOPLE P INNER JOIN STORE.PEOPLE Q ON P.DEPT_ID = Q.DEPT_ID AND P.ID > 100) "
     "FULL OUTER JOIN STORE.DEPTS D ON Q.DEPT_ID = D.DEPT_ID ORDER BY D.DEPT_ID",
     "ETIndexedInnerJoin", "10|NULL\n20|NULL\n30|NULL\n50|NULL\n"},
    {"SELECT P.ID, Q.ID FROM STORE.PEOPLE P LEFT OUTER JOIN (STORE.DEPTS D INNER JOIN STORE.PEOPLE Q ON "
     "Q.DEPT_ID = D.DEPT_ID) ON P.DEPT_ID = D.DEPT_ID AND P.ID <> Q.ID WHERE Q.ID IS NULL ORDER BY P.ID",
     "ETIndexedInnerJoin", "4|NULL\n5|NULL\n7|NULL\n"},
    // Mixed types: the key is the comparison's type, so 7 does not meet 7.5.
    {"SELECT A.ID, B.ID FROM STORE.NUMBERS A INNER JOIN STORE.NUMBERS B ON A.I = B.NUM ORDER BY A.ID",
     "ETIndexedInnerJoin", "3|3\n"},
    {"SELECT A.ID, B.ID FROM STORE.NUMBERS A INNER JOIN STORE.NUMBERS B ON A.I = B.D ORDER BY A.ID",
     "ETIndexedInnerJoin", "3|3\n"},
    {"SELECT A.ID, B.ID FROM STORE.NUMBERS A LEFT OUTER JOIN STORE.NUMBERS B ON A.D = B.SI ORDER BY A.ID",
     "ETIndexedLeftOuterJoin", "1|NULL\n2|NULL\n3|3\n4|NULL\n5|NULL\n"},
    {"SELECT A.ID, B.ID FROM STORE.NUMBERS A INNER JOIN STORE.NUMBERS B ON A.UTI = B.NUM ORDER BY A.ID",
     "ETIndexedInnerJoin", "1|3\n"},
};

TEST_F(ETIndexedJoinTest, GivesTheSameRowsWithAndWithoutIndexJoins)
{
    for (const JoinCase& c : JOIN_CASES)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness indexed;
        EXPECT_EQ(std::string(c.m_expected), indexed.RunText(c.m_sql));
        const std::string log = indexed.ExecutionTreeLog();
        EXPECT_NE(std::string::npos, log.find(c.m_node)) << log;
        if (std::string("ETLeftOuterJoin") == c.m_node)
        {
            EXPECT_EQ(std::string::npos, log.find("ETIndexed")) << log;
        }

        ETQueryOptions options;
        options.m_engineSettings["engine.1"] = "N";
        ETQueryHarness plain(options);
        EXPECT_EQ(std::string(c.m_expected), plain.RunText(c.m_sql));
        EXPECT_EQ(std::string::npos, plain.ExecutionTreeLog().find("ETIndexed"));
    }
}

// Only the exact text "Y" switches index joins on; a full outer join never uses one.
TEST_F(ETIndexedJoinTest, PropertyOneAndFullOuterJoinsKeepThePlainJoin)
{
    const char* const sql =
        "SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID ORDER BY P.ID";
    ETQueryOptions options;
    options.m_engineSettings["engine.1"] = "y";
    ETQueryHarness lower(options);
    EXPECT_EQ("1|10\n2|20\n3|10\n4|30\n6|20\n", lower.RunText(sql));
    EXPECT_EQ(std::string::npos, lower.ExecutionTreeLog().find("ETIndexed"));

    ETQueryHarness full;
    EXPECT_EQ("NULL|50\n1|10\n2|20\n3|10\n4|30\n5|NULL\n6|20\n7|NULL\n",
              full.RunText("SELECT P.ID, D.DEPT_ID FROM STORE.PEOPLE P FULL OUTER JOIN STORE.DEPTS D ON "
                           "P.DEPT_ID = D.DEPT_ID ORDER BY P.ID, D.DEPT_ID"));
    const std::string log = full.ExecutionTreeLog();
    EXPECT_NE(std::string::npos, log.find("ETFullOuterJoin")) << log;
    EXPECT_EQ(std::string::npos, log.find("ETIndexed")) << log;
}

// A correlated sub-query runs its indexed join again for every outer row; TOP stops each run
// early, before the indexed result has read all of its input.
TEST_F(ETIndexedJoinTest, AnIndexedJoinRunsAgainInsideACorrelatedSubQuery)
{
    ETQueryHarness harness;
    // The people of a department, in table order: 1 (10), 2 (20), 3 (10), 4 (30), 6 (20).
    const std::string expected = "1|10\n2|10\n3|10\n4|20\n5|10\n6|30\n7|20\n";
    const char* const sql = "SELECT Q.ID, (SELECT TOP 1 D.DEPT_ID FROM STORE.PEOPLE A INNER JOIN STORE.DEPTS D ON "
                            "A.DEPT_ID = D.DEPT_ID WHERE A.ID >= Q.ID - 2) FROM STORE.PEOPLE Q ORDER BY Q.ID";
    EXPECT_EQ(expected, harness.RunText(sql));
    EXPECT_NE(std::string::npos, harness.ExecutionTreeLog().find("ETIndexedInnerJoin"));
    // Run again on the same statement: the indexed results are read anew.
    harness.Prepare(sql);
    ETQueryOutcome again = harness.Execute();
    EXPECT_EQ(expected, again.Text());
}

} // namespace ETIndexedJoinTestCases

// Built by hand: an indexed join's probed operand must be an indexed result.
namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{

class ETIndexedJoinBuildTest : public ETTreeFixture
{
};

TEST_F(ETIndexedJoinBuildTest, AProbedOperandOtherThanAnIndexedResultIsRefused)
{
    using namespace Varav::SQLEngine;
    using Support::AutoPtr;
    const std::vector<ETValueExpr*> noKeys;
    const std::vector<Support::SqlTypeMetadata*> noTypes;
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        CaughtError caught = CatchError([&] {
            AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
            AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS");
            AutoPtr<ETBooleanExpr> condition(new ETConstantCondition(ET_TRUE));
            if (0 == kind)
            {
                ETIndexedInnerJoin join(std::move(people), std::move(depts), std::move(condition), noKeys, noTypes,
                                        DSIEXT_SEEK_EQUAL);
            }
            else if (1 == kind)
            {
                ETIndexedLeftOuterJoin join(std::move(people), std::move(depts), std::move(condition), noKeys,
                                            noTypes, DSIEXT_SEEK_EQUAL);
            }
            else
            {
                ETIndexedRightOuterJoin join(std::move(people), std::move(depts), std::move(condition), noKeys,
                                             noTypes, DSIEXT_SEEK_EQUAL);
            }
        });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("InvalidArgument", caught.m_key);
    }
}

} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
