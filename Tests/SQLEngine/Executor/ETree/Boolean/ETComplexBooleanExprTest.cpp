/*
 * Tests the base class of the sub-query predicates through a small subclass that answers value =
 * ANY (rows). The subclass takes both operands from the base, rewinds the rows, and compares
 * column 0 of each row with the left value until one is equal. The test keeps raw pointers to its
 * operand nodes, so it can change the value between evaluations and read the relation's counters.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETComplexBooleanExpr.h"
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

// value = ANY (sub-query) over INTEGER values, the way the sub-query predicates build on the
// base: the tested value on the left, column 0 of each row on the right.
class TestAnyEqual : public ETComplexBooleanExpr
{
public:
    TestAnyEqual(SqlTypeMetadata* in_type, SharedPtr<ETValueExpr> in_left,
                 AutoPtr<ETRelationalExpr> in_subQuery)
        : ETComplexBooleanExpr(in_type, in_left, std::move(in_subQuery))
    {
    }
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_QUANTIFIED_COMPARISON; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TestAnyEqual"); }
    ETBoolean Evaluate() override
    {
        ResetCache();
        GetLeftOperand()->RetrieveData(m_leftData);
        // An evaluation that returned at a match leaves the rows part-way, so they are rewound
        // before the loop.
        GetRightOperand()->Reset();
        while (GetRightOperand()->Move(ETMoveRequest()))
        {
            FillRightData();
            // Both buffers are read directly as int32_t, so the operands must hold non-NULL
            // INTEGER values.
            if (*static_cast<int32_t*>(m_leftData.GetSqlData()->GetBuffer()) ==
                *static_cast<int32_t*>(m_rightData.GetSqlData()->GetBuffer()))
            {
                return ET_TRUE;
            }
        }
        return ET_FALSE;
    }
};

TEST(ETComplexBooleanExprTest, TheSubQueryOpensForwardOnlyAndGivesColumnZeroOfEachRow)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    TestValue* value = new TestValue(TestCell::Int(3));
    // Column 1 holds 3 and 9 as decoys. The value 3 must match in row two, after two moves, and
    // not in row one; the value 9 must not match at all.
    TestRelation* rows = new TestRelation({SQL_INTEGER, SQL_INTEGER}, {{TestCell::Int(1), TestCell::Int(3)},
                                                                       {TestCell::Int(3), TestCell::Int(9)}});
    TestAnyEqual predicate(type.Get(), SharedPtr<ETValueExpr>(value), AutoPtr<ETRelationalExpr>(rows));
    EXPECT_FALSE(predicate.IsOpen());
    predicate.Open();
    EXPECT_TRUE(predicate.IsOpen());
    EXPECT_EQ(1, rows->m_opens);
    EXPECT_TRUE(predicate.Evaluate().IsTrue());
    EXPECT_EQ(2, rows->m_moves);
    value->Set(TestCell::Int(9));
    EXPECT_TRUE(predicate.Evaluate().IsFalse());
    EXPECT_EQ(2u, predicate.GetChildCount());
    EXPECT_EQ(rows, predicate.GetChild(1));
    predicate.Close();
    EXPECT_FALSE(rows->IsOpen());
    // A missing sub-query is refused by the constructor itself, before anything is opened.
    EXPECT_EQ("InvalidArgument", CatchETError(
                                     [&] {
                                         TestAnyEqual missing(type.Get(),
                                                              SharedPtr<ETValueExpr>(new TestValue()),
                                                              AutoPtr<ETRelationalExpr>());
                                     })
                                     .m_key);
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
