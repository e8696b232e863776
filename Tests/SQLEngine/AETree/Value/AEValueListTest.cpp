/*
 * Checks the list that holds value nodes: comparing, replacing and cloning, with attention to who
 * owns an element and which parent it names. Comparison has two depths, since IsEqual looks at the
 * list itself while IsEquivalent also goes into the elements. DistinctValue supplies an element
 * that differs from the usual test value, which makes the two answers come apart.
 */
#include "AETree/AEAlgebraTestSupport.h"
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

using SQLEngine::AENode;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

TEST(AEValueListTest, EmptyListsAreEqualAndCloneToEmptyLists)
{
    AEValueList first;
    AEValueList second;
    EXPECT_EQ(0u, first.GetChildCount());
    EXPECT_TRUE(first.IsEquivalent(&second));
    EXPECT_FALSE(first.HasDynamicParameterExpr());
    AutoPtr<AENode> clone(first.Clone());
    EXPECT_EQ(0u, clone->GetChildCount());
    EXPECT_EQ(&first, first.GetAsValueList());
    EXPECT_EQ("AEValueList", first.GetLogString().GetAsUTF8());
}

// Values of the test kind are equal only as the same object.
class DistinctValue final : public SQLEngine::AETerminalExprT<AEValueExpr>
{
public:
    DistinctValue() {}
    DistinctValue(const DistinctValue& in_other) : SQLEngine::AETerminalExprT<AEValueExpr>(in_other) {}
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    // Goes through the copy constructor, as a clone must be a new object of the same class.
    AENode* Clone() const override { return new DistinctValue(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_NULL; }
    varav_wstring GetLogString() const override { return varav_wstring("DistinctValue"); }
};

TEST(AEValueListTest, ListsOfEqualLengthAreEqualButNotEquivalentWithDifferentElements)
{
    AEValueList first;
    AEValueList second;
    first.AddNode(Value("a"));
    second.AddNode(SharedPtr<AEValueExpr>(new DistinctValue()));
    // Both lists have one element, and that is all this comparison needs.
    EXPECT_TRUE(first.IsEqual(&second));
    EXPECT_FALSE(first.IsEquivalent(&second));
}

TEST(AEValueListTest, ReplaceNodeHandsTheOldElementOut)
{
    AEValueList list;
    list.AddNode(Value("a"));
    SharedPtr<AEValueExpr> replaced = list.ReplaceNode(0, Value("b"));
    EXPECT_EQ("a", NameOf(replaced.Get()));
    // The one remaining reference is the local handle, so the list has let go of the element.
    EXPECT_EQ(1, replaced->GetRefCount());
    // Replacing does not reset the parent link: the element handed out still names the list,
    // although it is no longer among its children.
    EXPECT_EQ(&list, replaced->GetParent());
    EXPECT_EQ("b", NameOf(list.GetElement(0)));
    // With one element, index 0 is the only valid one. Replacing at the end position is refused
    // and does not append.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { list.ReplaceNode(1, Value("c")); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { list.GetChild(1); }).m_key);
}

TEST(AEValueListTest, ACloneHasNewElementsOfItsOwn)
{
    AEValueList list;
    list.AddNode(Value("a"));
    list.AddNode(Value("b"));
    list.AddNode(Value("c"));
    AutoPtr<AENode> clone(list.Clone());
    AEValueList* copy = clone->GetAsValueList();
    // An ASSERT, so the loop does not read past the end of a shorter copy.
    ASSERT_EQ(3u, copy->GetChildCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(list.GetElement(i), copy->GetElement(i));
        EXPECT_EQ(copy, copy->GetElement(i)->GetParent());
        // The copy of the list is the sole holder of its elements; they are neither shared with
        // the source nor left with an extra reference.
        EXPECT_EQ(1, copy->GetElement(i)->GetRefCount());
        EXPECT_EQ(NameOf(list.GetElement(i)), NameOf(copy->GetElement(i)));
    }
    EXPECT_TRUE(list.IsEquivalent(copy));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
