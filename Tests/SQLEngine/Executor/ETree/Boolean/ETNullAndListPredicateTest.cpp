/*
 * Checks three conditions of the executor tree: the IS NULL test, IN over a list of values, and
 * the screening condition that reports when it is stale. Tables drive the first two: a row gives
 * the input, and the test builds a node around it, evaluates it and compares the three-valued
 * code. The IN tests also pass a comparison object that counts its calls, which shows how far the
 * list was read. The nodes own their operands, while the tests keep raw pointers to some of them
 * to change a cell or read a counter later.
 */
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInVLPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

struct NullCase
{
    const char* m_name;
    int16_t m_sqlType;
    TestCell m_value;
    bool m_isEmptyStringNull;
    ETBooleanCode m_expected;
};

// The flag matters for zero-length values alone: empty text is FALSE without it and TRUE with it,
// empty binary is TRUE with it, and integer 0 stays FALSE either way.
const NullCase kNullCases[] = {
    {"NULL", SQL_VARCHAR, TestCell::Null(), false, ET_TRUE},
    {"NULL, empty strings NULL", SQL_VARCHAR, TestCell::Null(), true, ET_TRUE},
    {"empty string", SQL_VARCHAR, TestCell::Text(""), false, ET_FALSE},
    {"empty string, empty strings NULL", SQL_VARCHAR, TestCell::Text(""), true, ET_TRUE},
    {"empty binary, empty strings NULL", SQL_VARBINARY, TestCell::Text(""), true, ET_TRUE},
    {"text", SQL_VARCHAR, TestCell::Text("a"), true, ET_FALSE},
    {"integer 0", SQL_INTEGER, TestCell::Int(0), false, ET_FALSE},
    {"integer 0, empty strings NULL", SQL_INTEGER, TestCell::Int(0), true, ET_FALSE},
};

TEST(ETNullPredicateTest, IsNullWithAndWithoutEmptyStringsAsNull)
{
    for (const NullCase& c : kNullCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType);
        // The predicate's shared pointer owns this node; the raw pointer stays valid while the
        // predicate lives and lets the test change the cell between two evaluations.
        TestValue* value = new TestValue(c.m_value);
        ETNullPredicate predicate(type.Get(), SharedPtr<ETValueExpr>(value), c.m_isEmptyStringNull);
        EXPECT_EQ(c.m_expected, predicate.Evaluate().GetCode());
        // The held value of the last row does not leak into the next evaluation.
        value->Set(TestCell::Int(1));
        // The new cell is a number, so the second evaluation is made for the INTEGER rows, whose
        // predicate asks for that type.
        if (c.m_sqlType == SQL_INTEGER)
        {
            EXPECT_EQ(ET_FALSE, predicate.Evaluate().GetCode());
        }
    }
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETNullPredicate predicate(type.Get(), SharedPtr<ETValueExpr>(new ETNull()), false);
    EXPECT_EQ(ET_NT_NULL_PREDICATE, predicate.GetNodeType());
    EXPECT_EQ("ETNullPredicate", predicate.GetLogString().GetAsUTF8());
    EXPECT_EQ(
        "InvalidArgument",
        CatchETError([&] { ETNullPredicate missing(type.Get(), SharedPtr<ETValueExpr>(), false); }).m_key);
}

// The data engine's equality of two INTEGER values, counting its calls.
class CountingIntegerEqual : public DSIExtBinaryBooleanFunctor
{
public:
    explicit CountingIntegerEqual(int* io_calls) : m_calls(io_calls) {}
    ETBoolean Evaluate() override
    {
        ++*m_calls;
        // Both buffers are read as 32-bit integers with no NULL check, so the predicate must hand
        // over non-NULL INTEGER data.
        const int32_t left = *static_cast<int32_t*>(m_leftData->GetSqlData()->GetBuffer());
        const int32_t right = *static_cast<int32_t*>(m_rightData->GetSqlData()->GetBuffer());
        return (left == right) ? ET_TRUE : ET_FALSE;
    }

private:
    // Points at the test's own counter, which must outlive the predicate that uses this functor.
    int* m_calls;
};

// A null text pointer stands for SQL NULL; other text becomes an INTEGER literal.
SharedPtr<ETValueExpr> ListItem(const char* in_text)
{
    if (nullptr == in_text)
    {
        return SharedPtr<ETValueExpr>(new ETNull());
    }
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    return SharedPtr<ETValueExpr>(ETLiteralFactory::MakeNewLiteral(varav_wstring(in_text), type.Get()));
}

struct InCase
{
    const char* m_name;
    const char* m_value;
    std::vector<const char*> m_items;
    ETBooleanCode m_expected;
    // The expected number of functor calls, which shows both that NULLs are not compared and that
    // a match ends the scan.
    int m_comparisons;
};

// For 1 IN (NULL, 2) the NULL item costs no call, 1 = 2 is the single comparison, and the NULL
// turns the FALSE into UNKNOWN. For 1 IN (1, 2) the first item matches, so the count stops at 1.
const InCase kInCases[] = {
    {"1 IN (NULL, 2)", "1", {nullptr, "2"}, ET_UNKNOWN, 1},
    // The NULL of the first item must not stay on the value read for the second.
    {"1 IN (NULL, 1)", "1", {nullptr, "1"}, ET_TRUE, 1},
    {"NULL IN (1, 2)", nullptr, {"1", "2"}, ET_UNKNOWN, 0},
    {"1 IN (2, 3)", "1", {"2", "3"}, ET_FALSE, 2},
    {"1 IN (1, 2)", "1", {"1", "2"}, ET_TRUE, 1},
    {"1 IN ()", "1", {}, ET_FALSE, 0},
};

TEST(ETInVLPredicateTest, InOverAListFollowsThreeValuedLogic)
{
    for (const InCase& c : kInCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<ETValueList> list(new ETValueList());
        for (const char* item : c.m_items)
        {
            list->AddNode(ListItem(item));
        }
        AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
        // Starts at zero for each row and is declared before the predicate, so it is still there
        // when the predicate is destroyed.
        int comparisons = 0;
        ETInVLPredicate predicate(type.Get(), ListItem(c.m_value), std::move(list),
                                  new CountingIntegerEqual(&comparisons));
        predicate.Open();
        EXPECT_EQ(c.m_expected, predicate.Evaluate().GetCode());
        EXPECT_EQ(c.m_comparisons, comparisons);
    }
}

TEST(ETInVLPredicateTest, ItemsAreReadOnlyUpToTheFirstMatch)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    TestValue* failing = new TestValue(TestCell::Int(9));
    failing->m_throws = true;
    TestValue* nullValue = new TestValue(TestCell::Null());
    TestValue* second = new TestValue(TestCell::Int(2));
    AutoPtr<ETValueList> list(new ETValueList());
    list->AddNode(ListItem("1"));
    // Stands behind an item equal to the value, so a read of this node would mean the scan went
    // past the match.
    list->AddNode(SharedPtr<ETValueExpr>(failing));
    int comparisons = 0;
    ETInVLPredicate first(type.Get(), ListItem("1"), std::move(list), new CountingIntegerEqual(&comparisons));
    EXPECT_EQ(ET_TRUE, first.Evaluate().GetCode());
    EXPECT_EQ(0, failing->m_reads);

    // A NULL value still reads every item.
    AutoPtr<ETValueList> items(new ETValueList());
    items->AddNode(ListItem("1"));
    items->AddNode(SharedPtr<ETValueExpr>(second));
    ETInVLPredicate nullIn(type.Get(), SharedPtr<ETValueExpr>(nullValue), std::move(items),
                           new CountingIntegerEqual(&comparisons));
    EXPECT_EQ(ET_UNKNOWN, nullIn.Evaluate().GetCode());
    EXPECT_EQ(1, second->m_reads);
    EXPECT_EQ(ET_NT_IN_VL_PREDICATE, nullIn.GetNodeType());
    EXPECT_EQ(2u, nullIn.GetChildCount());

    // Without the data engine's equality nothing could be compared.
    EXPECT_EQ("InvalidArgument", CatchETError(
                                     [&] {
                                         ETInVLPredicate none(type.Get(), ListItem("1"),
                                                              AutoPtr<ETValueList>(new ETValueList()),
                                                              nullptr);
                                     })
                                     .m_key);
}

TEST(ETScreeningPredicateTest, AScreeningConditionIsStaleUntilRebuiltAndAgainAfterAMove)
{
    AutoPtr<ETBooleanExpr> condition(new TestCondition(ET_TRUE));
    // Taken before the move, since the smart pointer gives the condition up to the predicate.
    ETBooleanExpr* held = condition.Get();
    ETScreeningPredicate screening(std::move(condition));
    EXPECT_TRUE(screening.IsInvalidated());
    EXPECT_EQ(held, screening.GetBooleanExpr());
    // Cleared by hand, so the TRUE expected further down has to come from the relation's notice to
    // its listener.
    screening.SetInvalidated(false);
    TestRelation rows({SQL_INTEGER}, {{TestCell::Int(1)}});
    rows.RegisterCacheInvalidationListener(&screening);
    rows.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(rows.Move(ETMoveRequest()));
    EXPECT_TRUE(screening.IsInvalidated());
    // The extra parentheses make the argument an expression; without them the line would declare a
    // function named none.
    EXPECT_EQ("InvalidArgument",
              CatchETError([] { ETScreeningPredicate none((AutoPtr<ETBooleanExpr>())); }).m_key);
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
