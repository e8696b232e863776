/*
 * Builds CASE and negation trees as deep as the parser allows and twenty times deeper, and checks
 * on a small stack that they can be typed, copied, compared and freed, where recursion per level
 * could run out of room. Two helpers wrap a leaf in a loop, from the inside out. The tests run
 * their bodies through RunAlgebraOnSmallStack and expect an empty failure text. Each body makes
 * its own InferenceStore first, because columns point to its tables and markers are registered
 * with its context.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Value/AEInferenceTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEInferenceTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// As deep as the parser allows, and twenty times deeper.
const uint32_t kInferenceDepths[] = {SQLEngine::PS_MAX_PARSE_TREE_DEPTH,
                                     20 * SQLEngine::PS_MAX_PARSE_TREE_DEPTH};

// CASE WHEN TRUE THEN (CASE WHEN TRUE THEN ... ? ... ELSE 'x' END) ELSE 'yy' END, the
// innermost THEN a marker.
SharedPtr<AEValueExpr> NestedSearchedCase(InferenceStore& io_store, uint32_t in_depth)
{
    // Starting at the leaf means each constructor gets a finished operand, so the building loop
    // adds no recursion of its own. Depth 2 gives CASE WHEN TRUE THEN (CASE WHEN TRUE THEN ? ELSE
    // 'x' END) ELSE 'yy' END.
    SharedPtr<AEValueExpr> inner = io_store.Param(1);
    for (uint32_t i = 0; i < in_depth; ++i)
    {
        AutoPtr<AEValueList> clauses(new AEValueList());
        clauses->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AESearchedWhenClause(
            AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue()), inner)));
        // Only the first pass, which holds the marker itself, gets the one-character ELSE; the
        // levels around it get a longer string.
        inner = SharedPtr<AEValueExpr>(new SQLEngine::AESearchedCase(
            std::move(clauses), InferenceStore::Str((0 == i) ? "x" : "yy"), io_store.Handler()));
    }
    return inner;
}

// CASE (CASE (... PEOPLE.AGE ... ) WHEN 1 THEN 1 END) WHEN 1 THEN 1 END: the operand nests.
SharedPtr<AEValueExpr> NestedSimpleCase(InferenceStore& io_store, uint32_t in_depth)
{
    SharedPtr<AEValueExpr> inner = io_store.Col("PEOPLE.AGE");
    for (uint32_t i = 0; i < in_depth; ++i)
    {
        AutoPtr<AEValueList> clauses(new AEValueList());
        clauses->AddNode(SharedPtr<AEValueExpr>(
            new SQLEngine::AESimpleWhenClause(InferenceStore::Num("1"), InferenceStore::Num("1"))));
        // The empty third argument is the absent ELSE. The previous tree goes in as the operand,
        // so the depth lies along child 0 and not in the WHEN clauses.
        inner = SharedPtr<AEValueExpr>(new SQLEngine::AESimpleCase(
            inner, std::move(clauses), SharedPtr<AEValueExpr>(), io_store.Handler()));
    }
    return inner;
}

TEST(AEInferenceDeepTest, NestedCasesAreTypedCopiedComparedAndFreedOnASmallStack)
{
    for (uint32_t depth : kInferenceDepths)
    {
        SCOPED_TRACE(depth);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [depth]
            {
                // Declared first and so destroyed last, after the trees whose columns point to the
                // tables it owns.
                InferenceStore store(AETestSourceDir());
                {
                    SharedPtr<AEValueExpr> searched = NestedSearchedCase(store, depth);
                    // The marker takes the 4000 that the store sets as its character literal
                    // limit, not the length 1 of the 'x' beside it.
                    EXPECT_EQ("SQL_CHAR(4000) octets 4000",
                              TypeText(store.Context()->GetParameters()[0]->GetMetadata()));
                    EXPECT_EQ(SQL_LONGVARCHAR, searched->GetMetadata()->GetSqlType());
                    AutoPtr<AENode> copy(searched->Clone());
                    EXPECT_TRUE(searched->IsEquivalent(copy.Get()));
                    // The original is let go before the copy is asked for its type, so the copy
                    // has to answer from its own nodes.
                    searched.Clear();
                    EXPECT_EQ(SQL_LONGVARCHAR, copy->GetAsValueExpr()->GetMetadata()->GetSqlType());
                }
                SharedPtr<AEValueExpr> simple = NestedSimpleCase(store, depth);
                EXPECT_EQ(SQL_SMALLINT, simple->GetMetadata()->GetSqlType());
                AutoPtr<AENode> copy(simple->Clone());
                simple.Clear();
                // The innermost CASE of the copy still finds its comparison type.
                AENode* node = copy.Get();
                // Child 0 of a simple CASE is its operand. The walk stops at the CASE whose
                // operand is the column instead of another CASE, and it is a loop so that the test
                // itself uses no stack per level.
                while (SQLEngine::AE_NT_SIMPLE_CASE == node->GetChild(0)->GetNodeType())
                {
                    node = node->GetChild(0);
                }
                SQLEngine::AESimpleCase* innermost = node->GetAsValueExpr()->GetAsSimpleCase();
                EXPECT_EQ("SQL_INTEGER", TypeText(innermost->GetWhenClauseList()
                                                      ->GetElement(0)
                                                      ->GetAsSimpleWhenClause()
                                                      ->GetComparisonMetadata()));
            });
        // The helper reports a failure as text, so the empty string is the passing result.
        EXPECT_EQ("", failure);
    }
}

TEST(AEInferenceDeepTest, AMarkerUnderALongChainOfNegationsFindsItsTypeOnASmallStack)
{
    for (uint32_t depth : kInferenceDepths)
    {
        SCOPED_TRACE(depth);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [depth]
            {
                InferenceStore store(AETestSourceDir());
                SharedPtr<AEValueExpr> chain = store.Param(1);
                for (uint32_t i = 0; i < depth; ++i)
                {
                    // Each pass puts one more minus in front, so a depth of 3 gives - - - ?.
                    chain = SharedPtr<AEValueExpr>(new SQLEngine::AENegate(chain));
                }
                // - - ... - ? = DEPTS.BUDGET: the marker is typed when the comparison is.
                SQLEngine::AEComparison comparison(store.Context(), SQLEngine::SE_COMP_EQUAL,
                                                   InferenceStore::List({chain}),
                                                   InferenceStore::List({store.Col("DEPTS.BUDGET")}));
                // The comparison's operand list still holds the chain. With the local handle gone,
                // the deep tree is freed along with the comparison, inside the small-stack body.
                chain.Clear();
                // The type of the right-hand column has to travel down through all the negations
                // to reach the marker at the bottom.
                EXPECT_EQ("SQL_DECIMAL(12,2)", TypeText(store.Context()->GetParameters()[0]->GetMetadata()));
            });
        EXPECT_EQ("", failure);
    }
}

} // namespace
} // namespace AEInferenceTest
} // namespace Tests
} // namespace Varav
