// The analysis of a join condition into probe values of the outer operand, key values of the
// inner operand and a seek type, over joins of the seeded store's PEOPLE and DEPTS; the seek type
// table of an index join condition; and the refusal of a value without its execution node.
#include "ETRelationalTestSupport.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/Executor/ETree/Relational/ETProject.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETIndexUtils.h"
#include "SQLEngine/Materializer/ETJoinMaterializer.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETIndexUtilsTestCases
{

// "TABLE.COLUMN" for a column, "expr" for any other value.
std::string Describe(const std::vector<AEValueExpr*>& in_values)
{
    std::string text;
    for (AEValueExpr* value : in_values)
    {
        if (!text.empty())
        {
            text += ",";
        }
        if (AE_NT_COLUMN != value->GetNodeType())
        {
            text += "expr";
            continue;
        }
        varav_wstring table;
        varav_wstring name;
        value->GetAsColumn()->GetTableName(table);
        value->GetAsColumn()->GetName(name);
        text += table.GetAsUTF8() + "." + name.GetAsUTF8();
    }
    return text;
}

AEJoin* FindJoin(AENode* in_root)
{
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        if (AE_NT_JOIN == node->GetNodeType())
        {
            return node->GetAsRelationalExpr()->GetAsJoin();
        }
    }
    return nullptr;
}

struct AnalysisCase
{
    const char* m_on;
    // The join's keyword: "INNER", "LEFT OUTER" or "RIGHT OUTER".
    const char* m_join;
    bool m_indexed;
    const char* m_outer;
    const char* m_inner;
    DSIExtSeekType m_seekType;
};

const AnalysisCase ANALYSIS_CASES[] = {
    // One equality: PEOPLE drives, DEPTS is probed.
    {"P.DEPT_ID = D.DEPT_ID", "INNER", true, "PEOPLE.DEPT_ID", "DEPTS.DEPT_ID", DSIEXT_SEEK_EQUAL},
    // Written the other way round, the same.
    {"D.DEPT_ID = P.DEPT_ID", "INNER", true, "PEOPLE.DEPT_ID", "DEPTS.DEPT_ID", DSIEXT_SEEK_EQUAL},
    // Two equalities, each value once, in the order found.
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE = D.BUDGET", "INNER", true, "PEOPLE.DEPT_ID,PEOPLE.AGE",
     "DEPTS.DEPT_ID,DEPTS.BUDGET", DSIEXT_SEEK_EQUAL},
    // An equality and a range: the range part last; inner greater than outer seeks greater.
    {"P.DEPT_ID = D.DEPT_ID AND D.BUDGET > P.AGE", "INNER", true, "PEOPLE.DEPT_ID,PEOPLE.AGE",
     "DEPTS.DEPT_ID,DEPTS.BUDGET", DSIEXT_SEEK_GREATER},
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE < D.BUDGET", "INNER", true, "PEOPLE.DEPT_ID,PEOPLE.AGE",
     "DEPTS.DEPT_ID,DEPTS.BUDGET", DSIEXT_SEEK_GREATER},
    {"D.BUDGET > P.AGE AND P.DEPT_ID = D.DEPT_ID", "INNER", true, "PEOPLE.DEPT_ID,PEOPLE.AGE",
     "DEPTS.DEPT_ID,DEPTS.BUDGET", DSIEXT_SEEK_GREATER},
    {"P.AGE <= D.BUDGET", "INNER", true, "PEOPLE.AGE", "DEPTS.BUDGET", DSIEXT_SEEK_GREATER_OR_EQUAL},
    // Inner less than outer: from the first non-NULL key, the bound left to the condition.
    {"D.BUDGET <= P.AGE", "INNER", true, "PEOPLE.AGE", "DEPTS.BUDGET", DSIEXT_SEEK_FIRST_NOT_NULL},
    {"P.AGE > D.BUDGET", "LEFT OUTER", true, "PEOPLE.AGE", "DEPTS.BUDGET", DSIEXT_SEEK_FIRST_NOT_NULL},
    // Not equal drives no seek.
    {"P.DEPT_ID <> D.DEPT_ID", "INNER", false, "", "", DSIEXT_SEEK_EQUAL},
    // OR, IN, LIKE, IS NULL, EXISTS and quantified comparisons keep the index away.
    {"P.DEPT_ID = D.DEPT_ID OR P.AGE = D.BUDGET", "INNER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE IN (1, 2)", "LEFT OUTER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND P.NAME LIKE 'A%'", "LEFT OUTER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE IS NULL", "LEFT OUTER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND EXISTS (SELECT * FROM STORE.NUMBERS)", "LEFT OUTER", false, "", "",
     DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE > ALL (SELECT TI FROM STORE.NUMBERS)", "LEFT OUTER", false, "", "",
     DSIEXT_SEEK_EQUAL},
    // A value that reads neither side, or both.
    {"P.DEPT_ID = D.DEPT_ID AND D.DEPT_ID = 5", "INNER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"D.DEPT_ID = P.ID + D.BUDGET", "INNER", false, "", "", DSIEXT_SEEK_EQUAL},
    // Two ranges.
    {"D.BUDGET > P.AGE AND D.BUDGET < P.ID", "INNER", false, "", "", DSIEXT_SEEK_EQUAL},
    // A right outer join probes its SQL left operand.
    {"P.DEPT_ID = D.DEPT_ID", "RIGHT OUTER", true, "DEPTS.DEPT_ID", "PEOPLE.DEPT_ID", DSIEXT_SEEK_EQUAL},
    {"P.AGE > D.BUDGET", "RIGHT OUTER", true, "DEPTS.BUDGET", "PEOPLE.AGE", DSIEXT_SEEK_GREATER},
    {"P.AGE >= D.BUDGET", "RIGHT OUTER", true, "DEPTS.BUDGET", "PEOPLE.AGE", DSIEXT_SEEK_GREATER_OR_EQUAL},
    {"D.BUDGET >= P.AGE", "RIGHT OUTER", true, "DEPTS.BUDGET", "PEOPLE.AGE", DSIEXT_SEEK_FIRST_NOT_NULL},
    {"P.AGE < D.BUDGET", "RIGHT OUTER", true, "DEPTS.BUDGET", "PEOPLE.AGE", DSIEXT_SEEK_FIRST_NOT_NULL},
    // A comparison under NOT is no key: alone it leaves nothing to probe with, beside an
    // equality it stays in the condition only.
    {"NOT (P.DEPT_ID = D.DEPT_ID)", "LEFT OUTER", false, "", "", DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND NOT (P.ID = D.DEPT_ID)", "LEFT OUTER", true, "PEOPLE.DEPT_ID", "DEPTS.DEPT_ID",
     DSIEXT_SEEK_EQUAL},
    {"P.DEPT_ID = D.DEPT_ID AND NOT (P.ID = D.DEPT_ID OR P.AGE = 3)", "LEFT OUTER", true, "PEOPLE.DEPT_ID",
     "DEPTS.DEPT_ID", DSIEXT_SEEK_EQUAL},
    // A comparison within one side is no key either: it stays in the condition.
    {"P.DEPT_ID = D.DEPT_ID AND P.AGE = P.ID", "LEFT OUTER", true, "PEOPLE.DEPT_ID", "DEPTS.DEPT_ID",
     DSIEXT_SEEK_EQUAL},
    {"P.AGE < P.ID AND D.BUDGET > P.AGE", "LEFT OUTER", true, "PEOPLE.AGE", "DEPTS.BUDGET", DSIEXT_SEEK_GREATER},
    {"P.AGE = P.ID", "LEFT OUTER", false, "", "", DSIEXT_SEEK_EQUAL},
    // Expressions over one side are values of that side.
    {"P.AGE + 1 = D.DEPT_ID", "INNER", true, "expr", "DEPTS.DEPT_ID", DSIEXT_SEEK_EQUAL},
};

class ETIndexUtilsAnalysisTest : public ::testing::TestWithParam<AnalysisCase>
{
};

TEST_P(ETIndexUtilsAnalysisTest, FindsProbeAndKeyValues)
{
    const AnalysisCase& c = GetParam();
    const std::string sql = std::string("SELECT P.ID FROM STORE.PEOPLE P ") + c.m_join +
                            " JOIN STORE.DEPTS D ON " + c.m_on;
    SCOPED_TRACE(sql);
    ETRelStore store({{"engine.3", "N"}});
    store.Prepare(sql);
    AEJoin* join = FindJoin(store.Root());
    ASSERT_NE(nullptr, join);
    const bool reversed = (AE_RIGHT_OUTER_JOIN == join->GetJoinType());
    AERelationalExpr* outer = reversed ? join->GetRightOperand() : join->GetLeftOperand();
    AERelationalExpr* inner = reversed ? join->GetLeftOperand() : join->GetRightOperand();

    std::vector<AEValueExpr*> outerValues;
    std::vector<AEValueExpr*> innerValues;
    DSIExtSeekType seekType = DSIEXT_SEEK_EQUAL;
    const bool indexed = ETIndexUtils::CreateIndexMetadata(outer, inner, join->GetJoinCond(), reversed,
                                                           outerValues, innerValues, seekType);
    EXPECT_EQ(c.m_indexed, indexed);
    EXPECT_EQ(std::string(c.m_outer), Describe(outerValues));
    EXPECT_EQ(std::string(c.m_inner), Describe(innerValues));
    if (c.m_indexed)
    {
        EXPECT_EQ(c.m_seekType, seekType);
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, ETIndexUtilsAnalysisTest, ::testing::ValuesIn(ANALYSIS_CASES));

// The seek type of "indexed column op probe" (indexed on the left) and "probe op indexed
// column"; not equal refuses, equality keeps the seek type it finds.
TEST(ETIndexUtilsSeekTypeTest, FollowsTheOperatorAndTheIndexedSide)
{
    struct Case
    {
        SEComparisonType m_operator;
        bool m_indexedOnLeft;
        bool m_result;
        DSIExtSeekType m_seekType;
    };
    const Case kCases[] = {
        {SE_COMP_EQUAL, true, true, DSIEXT_SEEK_LAST},
        {SE_COMP_EQUAL, false, true, DSIEXT_SEEK_LAST},
        {SE_COMP_NOT_EQUAL, true, false, DSIEXT_SEEK_LAST},
        {SE_COMP_NOT_EQUAL, false, false, DSIEXT_SEEK_LAST},
        {SE_COMP_GT, true, true, DSIEXT_SEEK_GREATER},
        {SE_COMP_GT, false, true, DSIEXT_SEEK_FIRST_NOT_NULL},
        {SE_COMP_GE, true, true, DSIEXT_SEEK_GREATER_OR_EQUAL},
        {SE_COMP_GE, false, true, DSIEXT_SEEK_FIRST_NOT_NULL},
        {SE_COMP_LT, true, true, DSIEXT_SEEK_FIRST_NOT_NULL},
        {SE_COMP_LT, false, true, DSIEXT_SEEK_GREATER},
        {SE_COMP_LE, true, true, DSIEXT_SEEK_FIRST_NOT_NULL},
        {SE_COMP_LE, false, true, DSIEXT_SEEK_GREATER_OR_EQUAL},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_operator) * 10 + (c.m_indexedOnLeft ? 1 : 0));
        // A seek type no comparison produces shows what was left unchanged.
        DSIExtSeekType seekType = DSIEXT_SEEK_LAST;
        EXPECT_EQ(c.m_result, ETJoinMaterializer::SetSeekType(c.m_operator, c.m_indexedOnLeft, seekType));
        EXPECT_EQ(c.m_seekType, seekType);
    }
}

TEST(ETIndexUtilsSeekTypeTest, FlipMirrorsOrderingOperatorsOnly)
{
    const SEComparisonType from[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_GT, SE_COMP_GE, SE_COMP_LT, SE_COMP_LE};
    const SEComparisonType to[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_LT, SE_COMP_LE, SE_COMP_GT, SE_COMP_GE};
    for (size_t i = 0; i < sizeof(from) / sizeof(from[0]); ++i)
    {
        SEComparisonType op = from[i];
        ETJoinMaterializer::FlipOperator(op);
        EXPECT_EQ(to[i], op) << i;
    }
}

// Before the condition is materialized its values have no execution node.
TEST(ETIndexUtilsValuesTest, AValueWithoutExecutionNodeIsRefused)
{
    ETRelStore store({{"engine.3", "N"}});
    store.Prepare("SELECT P.ID FROM STORE.PEOPLE P INNER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID");
    AEJoin* join = FindJoin(store.Root());
    ASSERT_NE(nullptr, join);
    std::vector<AEValueExpr*> outerValues;
    std::vector<AEValueExpr*> innerValues;
    DSIExtSeekType seekType = DSIEXT_SEEK_EQUAL;
    ASSERT_TRUE(ETIndexUtils::CreateIndexMetadata(join->GetLeftOperand(), join->GetRightOperand(),
                                                  join->GetJoinCond(), false, outerValues, innerValues, seekType));
    std::vector<ETValueExpr*> exprs;
    std::vector<SqlTypeMetadata*> types;
    std::vector<DSI::DSIColumnMetadata*> columns;
    CaughtError caught = CatchError([&] { ETIndexUtils::GetValueExprsAndMetadata(outerValues, exprs, types, columns); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_LE(2u, caught.m_params.size());
    EXPECT_EQ("GetValueExprsAndMetadata", caught.m_params[0]);
    EXPECT_EQ("Materializer/ETIndexUtils", caught.m_params[1]);
    // What was appended before the failure stays: the comparison's type and column attributes.
    EXPECT_EQ(1u, types.size());
    EXPECT_EQ(1u, columns.size());
    EXPECT_TRUE(exprs.empty());
}

// The join materializer's index branch: the indexed join of each type over an indexed result of
// the inner operand (a right outer join keeps its driving operand as child 0), and the plain
// join where no index is tried.
TEST(ETIndexUtilsJoinShapeTest, IndexJoinsReplaceThePlainJoins)
{
    struct Case
    {
        const char* m_join;
        const char* m_on;
        const char* m_property;
        const char* m_shape;
    };
    const Case kCases[] = {
        {"INNER", "P.DEPT_ID = D.DEPT_ID", "Y", "ETProject(ETIndexedInnerJoin(ETTable, ETIndexedResult(ETTable)))"},
        {"LEFT OUTER", "P.DEPT_ID = D.DEPT_ID", "Y",
         "ETProject(ETIndexedLeftOuterJoin(ETTable, ETIndexedResult(ETTable)))"},
        {"RIGHT OUTER", "P.DEPT_ID = D.DEPT_ID", "Y",
         "ETProject(ETIndexedRightOuterJoin(ETTable, ETIndexedResult(ETTable)))"},
        {"FULL OUTER", "P.DEPT_ID = D.DEPT_ID", "Y", "ETProject(ETFullOuterJoin(ETTable, ETTable))"},
        {"INNER", "P.DEPT_ID = D.DEPT_ID", "y", "ETProject(ETInnerJoin(ETTable, ETTable))"},
        {"INNER", "P.DEPT_ID = D.DEPT_ID", "N", "ETProject(ETInnerJoin(ETTable, ETTable))"},
        {"LEFT OUTER", "P.DEPT_ID <> D.DEPT_ID", "Y", "ETProject(ETLeftOuterJoin(ETTable, ETTable))"},
    };
    for (const Case& c : kCases)
    {
        const std::string sql = std::string("SELECT P.ID FROM STORE.PEOPLE P ") + c.m_join +
                                " JOIN STORE.DEPTS D ON " + c.m_on;
        SCOPED_TRACE(sql + " with property 1 " + c.m_property);
        ETRelStore store({{"engine.3", "N"}, {"engine.1", c.m_property}});
        EXPECT_EQ(std::string(c.m_shape), store.Shape(sql));
    }
}

// A projection over an indexed join reads the join, which answers NULL for the padded side.
TEST(ETIndexUtilsJoinShapeTest, AProjectionOverAnIndexedJoinReadsTheJoin)
{
    ETRelStore store;
    store.Prepare("SELECT P.NAME, D.TITLE FROM STORE.PEOPLE P LEFT OUTER JOIN STORE.DEPTS D ON P.DEPT_ID = D.DEPT_ID");
    ETRelRecordingMaterializer materializer(store.Context(), false);
    AutoPtr<ETRelationalExpr> tree = store.Materialize(materializer);
    ASSERT_EQ("ETProject(ETIndexedLeftOuterJoin(ETTable, ETIndexedResult(ETTable)))", ETRelShape(tree.Get()));
    ETProject* project = static_cast<ETProject*>(tree.Get());
    ETValueList* list = project->GetProjectList();
    ASSERT_EQ(2u, list->GetChildCount());
    const uint16_t expected[] = {1, 6};
    for (uint32_t i = 0; i < 2; ++i)
    {
        ETColumnRef* reference = list->GetItem(i)->GetAsColumnRef();
        ASSERT_NE(nullptr, reference);
        EXPECT_EQ(project->GetChild(0), static_cast<ETNode*>(reference->GetOperator()));
        EXPECT_EQ(expected[i], reference->GetColumnNumber());
    }
}

} // namespace ETIndexUtilsTestCases
