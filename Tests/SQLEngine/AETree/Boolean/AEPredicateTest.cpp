/*
 * Checks how the EXISTS and null-test predicate nodes take over their operands, report their kind
 * and metadata, and clone themselves. Each test hands an operand to a predicate through an
 * AutoPtr, then reads the tree back through raw pointers and compares it with a clone.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEColumn.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEBooleanExpr;
using SQLEngine::AEColumn;
using SQLEngine::AEExistsPredicate;
using SQLEngine::AENode;
using SQLEngine::AENot;
using SQLEngine::AENullPredicate;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

TEST(AEPredicateTest, ExistsHoldsItsSubQueryAsItsOnlyChild)
{
    // Detach gives up the AETable pointer so that it can be wrapped again as the AERelationalExpr
    // operand the subquery takes.
    AutoPtr<AERelationalExpr> subQuery(new AESubQuery(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()),
                                                      varav_wstring(""), false, false));
    AEExistsPredicate exists(std::move(subQuery));
    EXPECT_EQ(1u, exists.GetChildCount());
    EXPECT_EQ(&exists, exists.GetChild(0)->GetParent());
    // With one child, index 0 is the last valid one, so 1 is the first that must be refused.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { exists.GetChild(1); }).m_key);
    EXPECT_TRUE(exists.IsPredicate());
    EXPECT_EQ(&exists, exists.GetAsExistsPredicate());
    EXPECT_EQ("AEExistsPredicate", exists.GetLogString().GetAsUTF8());
    // Asking for the wrong predicate kind raises an error instead of returning null.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { exists.GetAsNullPredicate(); }).m_key);
    AutoPtr<AENode> copy(exists.Clone());
    EXPECT_TRUE(exists.IsEquivalent(copy.Get()));
    // Equivalence alone would also hold for a shared child; distinct addresses show that the
    // subquery was cloned too.
    EXPECT_NE(exists.GetChild(0), copy->GetChild(0));
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([] { AEExistsPredicate none{AutoPtr<AERelationalExpr>()}; }).m_key);
}

// IS NOT NULL is a negation over the predicate, which is typed by its value each time.
TEST(AEPredicateTest, IsNotNullIsANegationOverATestTypedByItsValue)
{
    // The column is built from a raw pointer to this table, so the table is declared first and
    // destroyed last.
    AutoPtr<AETable> table = MakeSampleTable();
    AutoPtr<AEValueList> tested(new AEValueList());
    tested->AddNode(SharedPtr<AEValueExpr>(new AEColumn(table.Get(), 1)));
    AutoPtr<AEBooleanExpr> isNull(new AENullPredicate(std::move(tested)));
    // Taken before the move below, which empties isNull; the pointer stays usable because the
    // negation then holds the same node.
    AENullPredicate* predicate = isNull->GetAsNullPredicate();
    AENot isNotNull(std::move(isNull));
    EXPECT_EQ(predicate, isNotNull.GetOperand());
    EXPECT_EQ(table->GetColumn(1)->GetMetadata(), predicate->GetMetadata());
    EXPECT_EQ(12, predicate->GetMetadata()->GetSqlType());
    EXPECT_EQ("AENullPredicate", predicate->GetLogString().GetAsUTF8());
    AutoPtr<AENode> copy(isNotNull.Clone());
    EXPECT_TRUE(isNotNull.IsEquivalent(copy.Get()));
    EXPECT_EQ(SQLEngine::AE_NT_NULL_PREDICATE, copy->GetChild(0)->GetNodeType());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
