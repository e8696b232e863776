// Conditions over the rows of the seeded PEOPLE table (ID, NAME, AGE, DEPT_ID), each checked
// against the rows SQLite keeps for the same WHERE clause (ExecutionPredicates.test).
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETExistsPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInVLPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <functional>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

// The values of a SQLite-checked corpus record in order, for comparison as a multiset.
std::vector<std::string> SortedRecordValues(const std::string& in_file, const std::string& in_name)
{
    // Sorts by text, as KeptIds does, so both sides of a comparison line up whatever order the
    // corpus lists them in.
    std::vector<std::string> values = ETTreeTest::ETReadCorpusRecord(in_file, in_name).values;
    std::sort(values.begin(), values.end());
    return values;
}

// Zero-based column positions, which must keep the order of the columns in PeopleRelation.
const uint16_t kPeopleId = 0;
const uint16_t kPeopleName = 1;
const uint16_t kPeopleAge = 2;
const uint16_t kPeopleDept = 3;

// STORE.PEOPLE of Store.seed.
AutoPtr<TestRelation> PeopleRelation()
{
    const TestCell N = TestCell::Null();
    // The rows hold the cases the conditions need: a NULL AGE in row 3, NULL NAME and DEPT_ID in
    // row 5, an empty NAME in row 7, and AGE 27 twice, in rows 2 and 5.
    return AutoPtr<TestRelation>(
        new TestRelation({SQL_INTEGER, SQL_VARCHAR, SQL_SMALLINT, SQL_INTEGER},
                         {
                             {TestCell::Int(1), TestCell::Text("Ann"), TestCell::Int(34), TestCell::Int(10)},
                             {TestCell::Int(2), TestCell::Text("Bob"), TestCell::Int(27), TestCell::Int(20)},
                             {TestCell::Int(3), TestCell::Text("Cid"), N, TestCell::Int(10)},
                             {TestCell::Int(4), TestCell::Text("Dee"), TestCell::Int(41), TestCell::Int(30)},
                             {TestCell::Int(5), N, TestCell::Int(27), N},
                             {TestCell::Int(6), TestCell::Text("Bob"), TestCell::Int(52), TestCell::Int(20)},
                             {TestCell::Int(7), TestCell::Text(""), TestCell::Int(19), TestCell::Int(40)},
                         }));
}

// The IDs of the rows on which the condition is TRUE, in text, sorted.
std::vector<std::string> KeptIds(TestRelation& io_people, ETBooleanExpr& io_condition)
{
    std::vector<std::string> ids;
    // The relation is opened before the condition and closed after it, since the condition's
    // column references read the relation's current row.
    io_people.Open(DSI::DSI_FORWARD_ONLY);
    io_condition.Open();
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    while (io_people.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)))
    {
        // UNKNOWN is dropped along with FALSE, as in a WHERE clause.
        if (io_condition.Evaluate().IsTrue())
        {
            io_people.RetrieveData(kPeopleId, request);
            ids.push_back(std::to_string(*static_cast<int32_t*>(request.GetSqlData()->GetBuffer())));
        }
    }
    io_condition.Close();
    io_people.Close();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The reference points at a relation it does not own, so the relation must outlive the condition;
// in the tests the relation is declared first and so destroyed last.
SharedPtr<ETValueExpr> Column(TestRelation& in_people, uint16_t in_column)
{
    return SharedPtr<ETValueExpr>(new ETColumnRef(&in_people, in_column, false));
}

SharedPtr<ETValueExpr> Literal(int16_t in_sqlType, const char* in_text)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    return SharedPtr<ETValueExpr>(ETLiteralFactory::MakeNewLiteral(varav_wstring(in_text), type.Get()));
}

AutoPtr<ETBooleanExpr> Compare(SEComparisonType in_type, int16_t in_sqlType, SharedPtr<ETValueExpr> in_left,
                               SharedPtr<ETValueExpr> in_right)
{
    // The type is gone when this function returns, so the node built here must not depend on this
    // pointer afterwards.
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    return ETComparisonFactory::MakeNewComparison(in_type, type.Get(), DSI::DSIColumnMetadata(), in_left,
                                                  in_right, nullptr, false);
}

AutoPtr<ETBooleanExpr> Not(AutoPtr<ETBooleanExpr> in_operand)
{
    return AutoPtr<ETBooleanExpr>(new ETNot(std::move(in_operand)));
}

AutoPtr<ETBooleanExpr> IsNull(int16_t in_sqlType, SharedPtr<ETValueExpr> in_operand,
                              bool in_isEmptyStringNull)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    return AutoPtr<ETBooleanExpr>(new ETNullPredicate(type.Get(), in_operand, in_isEmptyStringNull));
}

// A data engine's equality of two INTEGER values; NULLs never reach it from IN.
class IntegerEqualFunctor : public DSIExtBinaryBooleanFunctor
{
public:
    ETBoolean Evaluate() override
    {
        // No NULL check here: a NULL operand has to be settled by the predicate before the call.
        const int32_t left = *static_cast<int32_t*>(m_leftData->GetSqlData()->GetBuffer());
        const int32_t right = *static_cast<int32_t*>(m_rightData->GetSqlData()->GetBuffer());
        return (left == right) ? ET_TRUE : ET_FALSE;
    }
};

// A null pointer among the items becomes SQL NULL; the others are read as INTEGER literals, the
// type the functor's buffers assume.
AutoPtr<ETBooleanExpr> InList(SharedPtr<ETValueExpr> in_value, const std::vector<const char*>& in_items)
{
    AutoPtr<ETValueList> list(new ETValueList());
    for (const char* item : in_items)
    {
        list->AddNode((nullptr == item) ? SharedPtr<ETValueExpr>(new ETNull()) : Literal(SQL_INTEGER, item));
    }
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    return AutoPtr<ETBooleanExpr>(
        new ETInVLPredicate(type.Get(), in_value, std::move(list), new IntegerEqualFunctor()));
}

struct LogicCase
{
    // Names the corpus record that holds the expected IDs, and labels the case in a failure
    // message.
    const char* m_record;
    // Builds the condition on demand, because its column references need the relation created for
    // that run.
    std::function<AutoPtr<ETBooleanExpr>(TestRelation&)> m_condition;
};

const LogicCase kLogicCases[] = {
    {"AgeEqualsNull",
     [](TestRelation& p)
     {
         // A comparison with NULL is UNKNOWN on every row, even row 3 where AGE itself is NULL, so
         // no row is kept.
         return Compare(SE_COMP_EQUAL, SQL_SMALLINT, Column(p, kPeopleAge),
                        SharedPtr<ETValueExpr>(new ETNull()));
     }},
    {"NotAgeEquals27",
     [](TestRelation& p) {
         // NOT gives FALSE for rows 2 and 5, whose AGE is 27, and leaves row 3 UNKNOWN, so rows 1,
         // 4, 6 and 7 are kept.
         return Not(Compare(SE_COMP_EQUAL, SQL_SMALLINT, Column(p, kPeopleAge), Literal(SQL_SMALLINT, "27")));
     }},
    {"AgeNotEquals27",
     [](TestRelation& p) {
         // Must keep the same rows as the negated equality above: 1, 4, 6 and 7.
         return Compare(SE_COMP_NOT_EQUAL, SQL_SMALLINT, Column(p, kPeopleAge), Literal(SQL_SMALLINT, "27"));
     }},
    {"AgeGreaterThanOrEqual34", [](TestRelation& p)
     { return Compare(SE_COMP_GE, SQL_SMALLINT, Column(p, kPeopleAge), Literal(SQL_SMALLINT, "34")); }},
    {"NameIsNull", [](TestRelation& p) { return IsNull(SQL_VARCHAR, Column(p, kPeopleName), false); }},
    {"NameIsNotNull",
     [](TestRelation& p) { return Not(IsNull(SQL_VARCHAR, Column(p, kPeopleName), false)); }},
    {"InListWithNull",
     [](TestRelation&) {
         // 1 IN (NULL, 2) is UNKNOWN and reads no column, so the answer is the same for the seven
         // rows and none is kept.
         return InList(Literal(SQL_INTEGER, "1"), {nullptr, "2"});
     }},
    {"NotInListWithNull",
     [](TestRelation&) {
         // Tells UNKNOWN from FALSE, which the previous case cannot: a FALSE from the list would
         // be negated to TRUE and keep all seven rows.
         return Not(InList(Literal(SQL_INTEGER, "1"), {nullptr, "2"}));
     }},
    {"InListWithNullAndMatch",
     [](TestRelation& p) {
         // DEPT_ID 20 in rows 2 and 6 matches despite the NULL item; the other rows come out
         // UNKNOWN.
         return InList(Column(p, kPeopleDept), {nullptr, "20"});
     }},
};

TEST(ETPredicateLogicTest, ConditionsKeepTheRowsSQLiteKeeps)
{
    for (const LogicCase& c : kLogicCases)
    {
        SCOPED_TRACE(c.m_record);
        // A new relation for each case, so no cursor position or counter carries over.
        AutoPtr<TestRelation> people = PeopleRelation();
        AutoPtr<ETBooleanExpr> condition = c.m_condition(*people);
        EXPECT_EQ(SortedRecordValues("ExecutionPredicates.test", c.m_record), KeptIds(*people, *condition));
    }
}

// With empty strings stored as NULL, the empty name of row 7 counts as NULL too.
TEST(ETPredicateLogicTest, AnEmptyNameIsNullOnlyWhereEmptyStringsAreNull)
{
    AutoPtr<TestRelation> people = PeopleRelation();
    AutoPtr<ETBooleanExpr> condition = IsNull(SQL_VARCHAR, Column(*people, kPeopleName), true);
    EXPECT_EQ((std::vector<std::string>{"5", "7"}), KeptIds(*people, *condition));
}

// EXISTS over the one row of PEOPLE with ID 3, whose AGE is NULL: TRUE for every outer row,
// each evaluation reading one row of the sub-query.
TEST(ETPredicateLogicTest, ExistsOverAnAllNullRowIsTrueAndReadsOneRow)
{
    AutoPtr<TestRelation> people = PeopleRelation();
    // Kept as a raw pointer for the counters; the predicate owns the node, which outlives the
    // Close made by KeptIds.
    TestRelation* subQuery = new TestRelation({SQL_SMALLINT}, {{TestCell::Null()}});
    // Without the inner parentheses this would declare a function with a parameter named subQuery.
    ETExistsPredicate exists((AutoPtr<ETRelationalExpr>(subQuery)));
    EXPECT_EQ(SortedRecordValues("ExecutionPredicates.test", "ExistsAllNullRow"), KeptIds(*people, exists));
    // Seven outer rows give seven evaluations, each with one move and one reset, while the
    // sub-query is opened once for the whole run.
    EXPECT_EQ(7, subQuery->m_moves);
    EXPECT_EQ(7, subQuery->m_resets);
    EXPECT_EQ(1, subQuery->m_opens);

    AutoPtr<TestRelation> again = PeopleRelation();
    // An empty sub-query makes EXISTS FALSE for each outer row, so no ID is kept.
    ETExistsPredicate none(AutoPtr<ETRelationalExpr>(new TestRelation({SQL_SMALLINT}, {})));
    EXPECT_EQ(SortedRecordValues("ExecutionPredicates.test", "ExistsNoRow"), KeptIds(*again, none));
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
