// The execution operators a query's relations become: selections, projections, sub-queries,
// sorts, DISTINCT, UNION, TOP, and the refusal of EXCEPT and INTERSECT.
#include "ETRelationalTestSupport.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/Executor/ETree/Relational/ETProject.h"
#include "SQLEngine/Executor/ETree/Relational/ETTop.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETVaravMaterializerRelationalTestCases
{

struct RelationalShapeCase
{
    const char* m_sql;
    // Whether the tables take over every filter they are offered.
    bool m_takeAll;
    const char* m_shape;
};

const RelationalShapeCase RELATIONAL_SHAPE_CASES[] = {
    // A selection keeps what no table took.
    {"SELECT ID FROM STORE.PEOPLE WHERE AGE > 30", false, "ETProject(ETSelect(ETTable))"},
    // A selection whose whole condition was taken leaves no ETSelect.
    {"SELECT ID FROM STORE.PEOPLE WHERE AGE > 30", true, "ETProject(ETTable)"},
    {"SELECT ID FROM STORE.PEOPLE WHERE AGE > 30 AND CITY = 'Oslo'", true, "ETProject(ETTable)"},
    // DISTINCT: a distinct move over a sort of every column.
    {"SELECT DISTINCT CITY FROM STORE.PEOPLE", false, "ETDistinctMove(ETSort(ETProject(ETTable)))"},
    // UNION ALL is one union; UNION sorts it and drops duplicates.
    {"SELECT ID FROM STORE.PEOPLE UNION ALL SELECT DEPT_ID FROM STORE.DEPTS", false,
     "ETUnionAll(ETProject(ETTable), ETProject(ETTable))"},
    {"SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS", false,
     "ETDistinctMove(ETSort(ETUnionAll(ETProject(ETTable), ETProject(ETTable))))"},
    // A SMALLINT branch under an INTEGER union column is converted.
    {"SELECT AGE FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS", false,
     "ETDistinctMove(ETSort(ETUnionAll(ETRelationalConvert(ETProject(ETTable)), ETProject(ETTable))))"},
    // A filter above a union is not offered to its branches.
    {"SELECT * FROM (SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS) U WHERE ID > 3", true,
     "ETProject(ETSelect(ETSubQuery(ETDistinctMove(ETSort(ETUnionAll(ETProject(ETTable), ETProject(ETTable)))))))"},
    // ORDER BY.
    {"SELECT ID FROM STORE.PEOPLE ORDER BY AGE", false, "ETSort(ETProject(ETTable))"},
    // TOP, and TOP with ORDER BY (the sort right below the TOP).
    {"SELECT TOP 2 ID FROM STORE.PEOPLE", false, "ETTop(ETProject(ETTable))"},
    {"SELECT TOP 2 ID FROM STORE.PEOPLE ORDER BY ID", false, "ETTop(ETSort(ETProject(ETTable)))"},
    // No filter passes below a TOP.
    {"SELECT * FROM (SELECT TOP 2 ID FROM STORE.PEOPLE) T WHERE ID > 1", true,
     "ETProject(ETSelect(ETSubQuery(ETTop(ETProject(ETTable)))))"},
    // A sub-query in FROM stays a sub-query; an uncorrelated one in a condition is cached.
    {"SELECT S.ID FROM (SELECT ID FROM STORE.PEOPLE) S", false, "ETProject(ETSubQuery(ETProject(ETTable)))"},
    {"SELECT ID FROM STORE.PEOPLE WHERE DEPT_ID IN (SELECT DEPT_ID FROM STORE.DEPTS)", false,
     "ETProject(ETSelect(ETTable, ETRelationalCache(ETProject(ETTable))))"},
    // A correlated one is evaluated per row; tied to the row by an equality, it seeks an index of
    // its operand built once.
    {"SELECT ID FROM STORE.PEOPLE P WHERE EXISTS (SELECT * FROM STORE.DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)", false,
     "ETProject(ETSelect(ETTable, ETSubQuery(ETProject(ETSelect(ETCorrelatedIndexScan(ETIndexedResult(ETTable)))))))"},
    // EXCEPT has no operator: refused as an unsupported feature.
    {"SELECT DEPT_ID FROM DEPTS EXCEPT SELECT DEPT_ID FROM PEOPLE", false, "error FeatureNotSupported HYC00"},
};

class ETVaravMaterializerRelationalTest : public ::testing::TestWithParam<RelationalShapeCase>
{
};

TEST_P(ETVaravMaterializerRelationalTest, BuildsTheOperatorsOfTheQuery)
{
    const RelationalShapeCase& c = GetParam();
    ETRelStore store;
    EXPECT_EQ(std::string(c.m_shape), store.Shape(c.m_sql, c.m_takeAll)) << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ETVaravMaterializerRelationalTest, ::testing::ValuesIn(RELATIONAL_SHAPE_CASES));

// Filters offered to the tables of a query (counted per table).
struct RelationalOfferCase
{
    const char* m_sql;
    const char* m_table;
    size_t m_offered;
};

const RelationalOfferCase RELATIONAL_OFFER_CASES[] = {
    // A select hands on its own conjuncts, and those of a select above it.
    {"SELECT ID FROM STORE.PEOPLE WHERE AGE > 30 AND CITY = 'Oslo'", "PEOPLE", 2},
    {"SELECT * FROM (SELECT * FROM STORE.PEOPLE WHERE AGE > 30) S WHERE S.CITY = 'Oslo'", "PEOPLE", 2},
    // Nothing passes into a union's branches or below a TOP.
    {"SELECT * FROM (SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS) U WHERE ID > 3", "PEOPLE", 0},
    {"SELECT * FROM (SELECT TOP 2 ID FROM STORE.PEOPLE) T WHERE ID > 1", "PEOPLE", 0},
};

class ETVaravMaterializerRelationalOfferTest : public ::testing::TestWithParam<RelationalOfferCase>
{
};

TEST_P(ETVaravMaterializerRelationalOfferTest, OffersFiltersWhereTheyCanBeTaken)
{
    const RelationalOfferCase& c = GetParam();
    ETRelStore store;
    const std::string shape = store.Shape(c.m_sql, false);
    ASSERT_EQ(std::string::npos, shape.find("error")) << shape;
    EXPECT_EQ(c.m_offered, store.m_offered[c.m_table]) << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Offers, ETVaravMaterializerRelationalOfferTest, ::testing::ValuesIn(RELATIONAL_OFFER_CASES));

// The selection's node is recorded as its materialized node, or the operand's when nothing
// remains of its condition.
TEST(ETVaravMaterializerRelationalLinkTest, ASelectWithNothingLeftRecordsItsOperandsNode)
{
    ETRelStore store;
    store.Prepare("SELECT ID FROM STORE.PEOPLE WHERE AGE > 30");
    ETRelRecordingMaterializer materializer(store.Context(), true);
    AutoPtr<ETRelationalExpr> tree = store.Materialize(materializer);

    AERelationalExpr* select = nullptr;
    AERelationalExpr* table = nullptr;
    for (AETreeWalker walker(store.Root()); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_SELECT == node->GetNodeType())
        {
            select = node->GetAsRelationalExpr();
        }
        else if (AE_NT_TABLE == node->GetNodeType())
        {
            table = node->GetAsRelationalExpr();
        }
    }
    ASSERT_NE(nullptr, select);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table->GetMaterializedExpr(), select->GetMaterializedExpr());
    EXPECT_EQ(tree->GetChild(0), static_cast<ETNode*>(table->GetMaterializedExpr()));
}

// EXCEPT and INTERSECT (which the parser does not take yet) are refused as features, not as
// internal errors.
TEST(ETVaravMaterializerRelationalLinkTest, SetDifferencesAreUnsupportedFeatures)
{
    ETRelStore store;
    store.Prepare("SELECT ID FROM STORE.PEOPLE");
    ETVaravMaterializer materializer(store.Context());
    const CaughtError except = CatchError([&] { materializer.MaterializeExcept(nullptr, nullptr); });
    const CaughtError intersect = CatchError([&] { materializer.MaterializeIntersect(nullptr, nullptr); });
    for (const CaughtError& caught : {except, intersect})
    {
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("FeatureNotSupported", caught.m_key);
        EXPECT_EQ(std::string("HYC00"), Support::SQLState(caught.m_state).c_str());
    }
}

// A projection over a join reads its columns from the join, shifted by the offset of the
// relation they come from: NAME is column 1 of PEOPLE (5 columns), TITLE column 1 of DEPTS.
TEST(ETVaravMaterializerRelationalLinkTest, AProjectionOverAJoinReadsTheJoin)
{
    // The plain join (index joins off); the indexed one is read the same way (ETIndexUtilsTest).
    ETRelStore store({{"engine.1", "N"}});
    store.Prepare("SELECT P.NAME, D.TITLE FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID");
    ETRelRecordingMaterializer materializer(store.Context(), false);
    AutoPtr<ETRelationalExpr> tree = store.Materialize(materializer);
    ASSERT_EQ("ETProject(ETLeftOuterJoin(ETTable, ETTable))", ETRelShape(tree.Get()));

    ETProject* project = static_cast<ETProject*>(tree.Get());
    ETNode* join = project->GetChild(0);
    ETValueList* list = project->GetProjectList();
    ASSERT_EQ(2u, list->GetChildCount());
    const uint16_t expected[] = {1, 6};
    for (uint32_t i = 0; i < 2; ++i)
    {
        ETColumnRef* reference = list->GetItem(i)->GetAsColumnRef();
        ASSERT_NE(nullptr, reference);
        EXPECT_EQ(join, static_cast<ETNode*>(reference->GetOperator()));
        EXPECT_EQ(expected[i], reference->GetColumnNumber());
    }
}

// The TOP count is delivered through a conversion to BIGINT (to DOUBLE for a percentage, which
// the parser does not take yet: the node is made by hand); a literal INTEGER count is converted
// in both cases.
TEST(ETVaravMaterializerRelationalLinkTest, TheTopCountIsConverted)
{
    for (bool isPercent : {false, true})
    {
        ETRelStore store;
        store.Prepare("SELECT TOP 2 ID FROM STORE.PEOPLE");
        AETop* parsed = nullptr;
        for (AETreeWalker walker(store.Root()); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_TOP == node->GetNodeType())
            {
                parsed = node->GetAsRelationalExpr()->GetAsTop();
            }
        }
        ASSERT_NE(nullptr, parsed);
        // The new node takes the parsed one's operand over, with the columns bound to it.
        AETop top(parsed->TakeOperand(), parsed->GetValueExprSharedPtr(), isPercent);

        ETRelRecordingMaterializer materializer(store.Context(), false);
        store.Context()->SetCurrentlyMaterializingStatement(store.Statement());
        AutoPtr<ETRelationalExpr> tree;
        const CaughtError caught = CatchError([&] { tree = materializer.MaterializeTop(&top, nullptr); });
        store.Context()->SetCurrentlyMaterializingStatement(nullptr);
        ASSERT_FALSE(caught.m_thrown) << isPercent << ": " << caught.m_key;
        ASSERT_EQ(ET_NT_TOP, tree->GetNodeType()) << isPercent;
        EXPECT_EQ(ET_NT_CONVERT, static_cast<ETTop*>(tree.Get())->GetValueExpr()->GetNodeType()) << isPercent;
        EXPECT_EQ(tree.Get(), top.GetMaterializedExpr());
    }
}

} // namespace ETVaravMaterializerRelationalTestCases
