/*
 * Checks AETop, the node that limits its input to a count or a percentage of rows, and above all
 * who holds that count. The count is shared through a SharedPtr and points back to its TOP as
 * parent, yet it is not among the TOP's children. The tests follow reference counts and parent
 * links while holders are destroyed in different orders, then check cloning and equivalence.
 * TopTestCount stands in for a literal so that counts can be compared by number.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AETop;
using SQLEngine::AEValueExpr;

// A count that compares by its number, as a literal does.
class TopTestCount final : public SQLEngine::AETerminalExprT<AEValueExpr>
{
public:
    explicit TopTestCount(int in_count) : m_count(in_count) {}
    TopTestCount(const TopTestCount& in_other)
        : SQLEngine::AETerminalExprT<AEValueExpr>(in_other), m_count(in_other.m_count)
    {
    }
    // The visitor has no method for this test type, so it goes to the default one.
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new TopTestCount(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_LITERAL; }
    varav_wstring GetLogString() const override { return varav_wstring("TopTestCount"); }
    bool IsEqual(const AENode* in_other) const override
    {
        // The base comparison runs first and && stops on a mismatch, so the cast is reached only
        // after it passes. The cast itself requires the other node to be a TopTestCount.
        return AENode::IsEqual(in_other) && (m_count == static_cast<const TopTestCount*>(in_other)->m_count);
    }

private:
    int m_count;
};

SharedPtr<AEValueExpr> TopTestCountOf(int in_count)
{
    return SharedPtr<AEValueExpr>(new TopTestCount(in_count));
}

AutoPtr<AETop> TopTestOver(SharedPtr<AEValueExpr> in_count, bool in_isPercent)
{
    // The count is moved on, so the helper keeps no reference that would disturb the reference
    // counts checked below.
    return AutoPtr<AETop>(
        new AETop(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), std::move(in_count), in_isPercent));
}

TEST(AETopTest, TheCountIsNoChildButKnowsItsTop)
{
    SharedPtr<AEValueExpr> count = TopTestCountOf(5);
    AutoPtr<AETop> top = TopTestOver(count, true);
    EXPECT_EQ(count.Get(), top->GetValueExpr());
    // Constructing the TOP sets this link, even though the count is not a child.
    EXPECT_EQ(top.Get(), count->GetParent());
    EXPECT_TRUE(top->IsPercent());
    EXPECT_EQ(1u, top->GetChildCount());
    // Index 1 is refused here, whereas a top-N sort returns its row limit there.
    EXPECT_THROW(top->GetChild(1), SQLEngine::SEInvalidArgumentException);
    // The walk over the tree must not come across the count either.
    for (SQLEngine::AETreeWalker walker(top.Get()); walker.HasMore();)
    {
        EXPECT_NE(static_cast<AENode*>(count.Get()), walker.GetNext());
    }
    // A parameter marker standing as the count finds the percent flag through its parent.
    SharedPtr<AEValueExpr> marker(new SQLEngine::AEParameter(1, false, nullptr));
    AutoPtr<AETop> byMarker = TopTestOver(marker, false);
    EXPECT_FALSE(marker->GetParent()->GetAsRelationalExpr()->GetAsTop()->IsPercent());
}

TEST(AETopTest, ANullCountIsRefused)
{
    // The exception comes from the AETop constructor; the helper passes the null pointer through
    // unchecked.
    const AETest::ThrownError thrown =
        AETest::CatchThrownError([] { TopTestOver(SharedPtr<AEValueExpr>(), false); });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
}

// A TOP that takes a top-N sort's place shares its count; either can go first.
TEST(AETopTest, ACountSharedWithATopNSortOutlivesEitherHolder)
{
    for (bool topGoesFirst : {true, false})
    {
        SCOPED_TRACE(topGoesFirst);
        SharedPtr<AEValueExpr> count = TopTestCountOf(3);
        // Built before the TOP on purpose: the later holder takes over the count's parent link.
        AutoPtr<SQLEngine::AETopNSort> sort(new SQLEngine::AETopNSort(
            AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), count, false,
            AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(0, true)}),
            0));
        AutoPtr<AETop> top = TopTestOver(sort->GetValueExprSharedPtr(), false);
        // Kept for comparison only, because the TOP may be destroyed before the address is used.
        const AENode* topAddress = top.Get();
        EXPECT_EQ(sort->GetValueExpr(), top->GetValueExpr());
        EXPECT_EQ(topAddress, count->GetParent());
        // The three references are the local pointer, the sort and the TOP.
        EXPECT_EQ(3, count->GetRefCount());
        count.Clear();
        SharedPtr<AEValueExpr> kept = top->GetValueExprSharedPtr();
        // Still three: the local reference was dropped and this one taken in its place.
        EXPECT_EQ(3, kept->GetRefCount());
        if (topGoesFirst)
        {
            top.Clear();
            EXPECT_EQ(2, kept->GetRefCount());
            EXPECT_EQ(kept.Get(), sort->GetValueExpr());
            // The link named the TOP that is gone: it names nothing now.
            EXPECT_NE(topAddress, kept->GetParent());
            // The link does not go back to the sort, although the sort still holds the count.
            EXPECT_EQ(nullptr, kept->GetParent());
        }
        else
        {
            sort.Clear();
            EXPECT_EQ(2, kept->GetRefCount());
            EXPECT_EQ(kept.Get(), top->GetValueExpr());
            // Destroying the sort must leave the link alone, since it names the TOP and not the
            // sort.
            EXPECT_EQ(topAddress, kept->GetParent());
        }
    }
}

TEST(AETopTest, ACloneHasACountOfItsOwn)
{
    for (bool isPercent : {true, false})
    {
        SCOPED_TRACE(isPercent);
        SharedPtr<AEValueExpr> count = TopTestCountOf(7);
        AutoPtr<AETop> top = TopTestOver(count, isPercent);
        AutoPtr<AENode> clone(top->Clone());
        // A borrowed pointer; the AutoPtr above owns the clone.
        AETop* copy = clone->GetAsRelationalExpr()->GetAsTop();
        ASSERT_NE(nullptr, copy->GetValueExpr());
        EXPECT_NE(count.Get(), copy->GetValueExpr());
        // One reference means that only the clone holds its count.
        EXPECT_EQ(1, copy->GetValueExpr()->GetRefCount());
        EXPECT_EQ(copy, copy->GetValueExpr()->GetParent());
        // Cloning must not redirect the source's count to the clone.
        EXPECT_EQ(top.Get(), count->GetParent());
        EXPECT_EQ(isPercent, copy->IsPercent());
        // Has to be checked while the source is still alive.
        EXPECT_EQ(top.Get(), copy->GetOrigin());
        EXPECT_TRUE(top->IsEquivalent(copy));
        top.Clear();
        // Only the local pointer is left, so the clone held no reference to the source's count.
        EXPECT_EQ(1, count->GetRefCount());
        // The clone's input outlives the source too, and still shows the sample table's three
        // columns.
        EXPECT_EQ(3u, copy->GetColumnCount());
    }
}

// The count and the flag are what tells two TOPs over the same rows apart.
TEST(AETopTest, EquivalenceComparesTheCountAndTheFlag)
{
    struct Case
    {
        const char* m_name;
        int m_count;
        bool m_isPercent;
        bool m_isEquivalent;
    };
    // The last column is the expected result against TOP 5 without percent. The second case
    // differs from it only in the count, the third only in the flag.
    const Case kCases[] = {
        {"TOP 5", 5, false, true},
        {"TOP 10", 10, false, false},
        {"TOP 5 PERCENT", 5, true, false},
    };
    AutoPtr<AETop> top5 = TopTestOver(TopTestCountOf(5), false);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<AETop> other = TopTestOver(TopTestCountOf(c.m_count), c.m_isPercent);
        EXPECT_EQ(c.m_isEquivalent, top5->IsEquivalent(other.Get()));
        // Asked from the other side as well, because equivalence has to be symmetric.
        EXPECT_EQ(c.m_isEquivalent, other->IsEquivalent(top5.Get()));
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
