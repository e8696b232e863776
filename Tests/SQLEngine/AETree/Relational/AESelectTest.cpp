/*
 * Checks how an AESelect node treats its two children, the input relation in slot 0 and the
 * condition in slot 1. One helper builds a select over the sample table with a TRUE condition; the
 * tests then take the condition out, put another in, clone the node, and compare raw pointers to
 * see who owns what. Nodes are owned through AutoPtr, so a raw pointer is read before its owner is
 * moved away and is used while the tree still holds the node. The remaining tests follow indexes
 * and cache marks between the select and the relation below it.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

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
using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESelect;

AutoPtr<AEBooleanExpr> SelectTestTrue()
{
    return AutoPtr<AEBooleanExpr>(new SQLEngine::AEBooleanTrue());
}

// Detach gives up the table's raw pointer so that it can be wrapped again as the base type the
// constructor takes; the select owns it from then on.
AutoPtr<AESelect> SelectTestOverSample()
{
    return AutoPtr<AESelect>(
        new AESelect(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), SelectTestTrue()));
}

TEST(AESelectTest, ItsConditionIsTakenOutAndPutBack)
{
    AutoPtr<AESelect> select = SelectTestOverSample();
    AEBooleanExpr* condition = select->GetSelectCond();
    ASSERT_NE(nullptr, condition);
    EXPECT_EQ(condition, select->GetChild(1));
    EXPECT_EQ(select.Get(), condition->GetParent());

    // Filling a full slot fails and leaves the condition there.
    AutoPtr<AEBooleanExpr> other = SelectTestTrue();
    const AETest::ThrownError full =
        AETest::CatchThrownError([&] { select->SetSelectCond(std::move(other)); });
    EXPECT_EQ("InvalidOperation", full.m_key);
    EXPECT_EQ("SetSelectCond", full.m_params.at(0));
    EXPECT_EQ(condition, select->GetSelectCond());

    AutoPtr<AEBooleanExpr> taken = select->TakeSelectCond();
    EXPECT_EQ(condition, taken.Get());
    EXPECT_EQ(nullptr, select->GetSelectCond());
    EXPECT_EQ(nullptr, select->GetChild(1));
    // The count is of slots, not of filled ones, so it stays 2 while slot 1 holds null.
    EXPECT_EQ(2u, select->GetChildCount());
    const AETest::ThrownError empty = AETest::CatchThrownError([&] { select->TakeSelectCond(); });
    EXPECT_EQ("TakeSelectCond", empty.m_params.at(0));
    EXPECT_THROW(select->SetSelectCond(AutoPtr<AEBooleanExpr>()), SQLEngine::SEInvalidArgumentException);

    // A tree walk and a clone pass over the empty slot.
    size_t seen = 0;
    // With the condition out, the walk meets the select and its table, hence 2.
    for (SQLEngine::AETreeWalker walker(select.Get()); walker.HasMore(); walker.GetNext())
    {
        ++seen;
    }
    EXPECT_EQ(2u, seen);
    AutoPtr<AENode> bare(select->Clone());
    EXPECT_EQ(nullptr, bare->GetChild(1));

    // The condition taken out goes back under a NOT, which is how one is rewritten in place: take,
    // wrap, set. Setting first would fail on the full slot.
    AutoPtr<AEBooleanExpr> rewritten(new SQLEngine::AENot(std::move(taken)));
    AEBooleanExpr* rewrittenRaw = rewritten.Get();
    select->SetSelectCond(std::move(rewritten));
    EXPECT_EQ(rewrittenRaw, select->GetSelectCond());
    EXPECT_EQ(select.Get(), rewrittenRaw->GetParent());
}

TEST(AESelectTest, ANullConditionIsRefused)
{
    EXPECT_THROW(AESelect(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), AutoPtr<AEBooleanExpr>()),
                 SQLEngine::SEInvalidArgumentException);
}

TEST(AESelectTest, AClonesConditionAndInputAreItsOwn)
{
    AutoPtr<AESelect> select = SelectTestOverSample();
    AutoPtr<AENode> clone(select->Clone());
    AESelect* copy = clone->GetAsRelationalExpr()->GetAsSelect();
    // The clone remembers the node it came from; this is compared before that node is freed below.
    EXPECT_EQ(select.Get(), copy->GetOrigin());
    ASSERT_NE(nullptr, copy->GetSelectCond());
    EXPECT_NE(select->GetSelectCond(), copy->GetSelectCond());
    EXPECT_EQ(copy, copy->GetSelectCond()->GetParent());
    EXPECT_NE(select->GetOperand(), copy->GetOperand());
    EXPECT_EQ(copy, copy->GetOperand()->GetParent());
    // With the source gone, the copy still has to report three columns from its own input.
    select.Clear();
    EXPECT_EQ(3u, copy->GetColumnCount());
}

TEST(AESelectTest, IndexesAreTheInputsAndAreAnInvalidTreeWithoutOne)
{
    SharedPtr<SQLEngine::DSIExtResultSet> data(new FakeTable("K", "S", "T", {4, 12}));
    static_cast<FakeTable*>(data.Get())->AddIndex("IX", {0}, true, false);
    AutoPtr<AESelect> select(
        new AESelect(AutoPtr<AERelationalExpr>(new SQLEngine::AETable(data)), SelectTestTrue()));
    EXPECT_EQ(data->GetIndexes(), select->GetIndexes());
    EXPECT_EQ(1u, select->GetIndexes()->GetIndexCount());
    // The input moves into a local, which leaves the operand slot empty and GetIndexes with no
    // relation to ask.
    AutoPtr<AERelationalExpr> input = select->TakeOperand();
    EXPECT_THROW(select->GetIndexes(), SQLEngine::AEInvalidAetException);
}

// Caching marks reach the relations below a selection, not those inside its condition.
TEST(AESelectTest, CachingMarksStopAtTheCondition)
{
    AutoPtr<SQLEngine::AESubQuery> inner(new SQLEngine::AESubQuery(
        AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), varav_wstring("i"), false, true));
    // Read before Detach empties the owner; the mark is checked on this node at the end.
    SQLEngine::AESubQuery* innerRaw = inner.Get();
    AutoPtr<AEBooleanExpr> exists(
        new SQLEngine::AEExistsPredicate(AutoPtr<AERelationalExpr>(inner.Detach())));
    AutoPtr<AESelect> select(
        new AESelect(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), std::move(exists)));
    select->SetCanUseCache(true);
    EXPECT_TRUE(select->CanUseCache());
    EXPECT_TRUE(select->GetOperand()->CanUseCache());
    EXPECT_FALSE(innerRaw->CanUseCache());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
