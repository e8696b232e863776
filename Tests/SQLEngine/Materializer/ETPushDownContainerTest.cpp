// How push-down containers record outer references, and what they refuse; the filters' mark.
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETPushDownFilter.h"
#include "SQLEngine/Materializer/ETPushDownSort.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace ETPushDownContainerTest
{

using namespace SQLEngine;

// Checks how push-down containers track relations that a subtree reads from outside itself, and
// how they hold filters and a sort. Containers form a chain through parent pointers: a relation a
// container does not own is recorded there and passed up, until the container owning it stops the
// climb. Refusals are compared by message key, which KeyOf takes from the thrown ErrorException;
// it returns "" when the call succeeds and lets exceptions of other types escape.
std::string KeyOf(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    return "";
}

TEST(ETPushDownContainerTest, ALocalRelationStaysInsideAndAnOuterOneClimbsOnce)
{
    AEDummyTable local;
    AEDummyTable outer;
    // The second argument lists the relations a container owns. Parents are passed as raw
    // pointers, so the chain is declared from the top down and each parent outlives its children.
    ETPushDownContainer top(nullptr, {&outer});
    ETPushDownContainer middle(&top);
    ETPushDownContainer bottom(&middle, {&local});

    bottom.AddSubtreeDependency(&local);
    EXPECT_TRUE(bottom.GetSubTreeDependencies().empty());
    EXPECT_TRUE(middle.GetSubTreeDependencies().empty());

    // The bottom container does not own outer, so it records it and tells the middle one, which
    // does the same. The repeated call must leave both sets with a single entry.
    bottom.AddSubtreeDependency(&outer);
    bottom.AddSubtreeDependency(&outer);
    EXPECT_EQ(IPushDownContainer::RelationSet({&outer}), bottom.GetSubTreeDependencies());
    EXPECT_EQ(IPushDownContainer::RelationSet({&outer}), middle.GetSubTreeDependencies());
    // The top one serves the subtree that holds the relation.
    EXPECT_TRUE(top.GetSubTreeDependencies().empty());
}

// Counts what reaches it, to show a relation is forwarded only once.
class CountingContainer : public IPushDownContainer
{
public:
    void AddSubtreeDependency(AERelationalExpr* in_relation) override
    {
        // The set would hide a repeated relation, so the calls themselves are counted.
        ++m_calls;
        m_dependencies.insert(in_relation);
    }
    const FilterList& GetFilters() const override { return m_filters; }
    IPushDownSort* GetSort() const override { return nullptr; }
    const RelationSet& GetSubTreeDependencies() const override { return m_dependencies; }

    int m_calls = 0;
    FilterList m_filters;
    RelationSet m_dependencies;
};

TEST(ETPushDownContainerTest, TheSameOuterRelationReachesTheParentOnce)
{
    AEDummyTable outer;
    CountingContainer parent;
    ETPushDownContainer child(&parent);
    child.AddSubtreeDependency(&outer);
    child.AddSubtreeDependency(&outer);
    EXPECT_EQ(1, parent.m_calls);
}

TEST(ETPushDownContainerTest, FiltersKeepTheirOrderAndTheSortIsSetOnce)
{
    AEBooleanTrue first;
    AEBooleanTrue second;
    ETPushDownFilter a(&first);
    ETPushDownFilter b(&second);
    ETPushDownContainer container(nullptr);
    container.AddFilter(&a);
    container.AddFilter(&b);
    // Adding the same filter again is allowed: the list keeps duplicates in the order of the
    // calls, here a, b, a.
    container.AddFilter(&a);
    EXPECT_EQ(IPushDownContainer::FilterList({&a, &b, &a}), container.GetFilters());

    EXPECT_EQ(nullptr, container.GetSort());
    ETPushDownSort sort({SESortSpec(0, true)}, false, false);
    container.SetSort(&sort);
    EXPECT_EQ(&sort, container.GetSort());
    ETPushDownSort other({SESortSpec(1, true)}, false, false);
    EXPECT_EQ("InvalidOperation", KeyOf([&] { container.SetSort(&other); }));
    // The refused second call must leave the first sort in place.
    EXPECT_EQ(&sort, container.GetSort());
}

TEST(ETPushDownContainerTest, NullArgumentsAreRefusedAndChangeNothing)
{
    ETPushDownContainer container(nullptr);
    EXPECT_EQ("InvalidArgument", KeyOf([&] { container.AddFilter(nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { container.SetSort(nullptr); }));
    EXPECT_EQ("InvalidArgument", KeyOf([&] { container.AddSubtreeDependency(nullptr); }));
    // A refused null must not leave an entry behind, so all three getters still answer as on a new
    // container.
    EXPECT_TRUE(container.GetFilters().empty());
    EXPECT_EQ(nullptr, container.GetSort());
    EXPECT_TRUE(container.GetSubTreeDependencies().empty());
    // Here the constructor itself refuses the null, so no filter object comes into being.
    EXPECT_EQ("InvalidArgument", KeyOf([] { ETPushDownFilter filter(nullptr); }));
}

TEST(ETPushDownContainerTest, AFilterKeepsItsConjunctAndItsMark)
{
    AEBooleanTrue conjunct;
    ETPushDownFilter filter(&conjunct);
    EXPECT_EQ(&conjunct, filter.GetFilter());
    EXPECT_FALSE(filter.WasPushedDown());
    filter.SetIsPushedDown();
    EXPECT_TRUE(filter.WasPushedDown());
}

} // namespace ETPushDownContainerTest
} // namespace Tests
} // namespace Varav
