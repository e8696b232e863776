/*
 * Checks the order, levels and limits of the tree walker, and the fallback of the node visitor.
 * WalkTree drives a walker to its end and records a name and level per node, optionally skipping
 * subtrees, so that a test can compare a whole walk with a list of steps. Other tests call the
 * walker directly for repeated skips, the end of the walk and misuse. The last test sends one node
 * through the visit methods of a recording visitor, then shows that a plain visitor throws.
 */
#include "AETestNodes.h"

#include "SQLEngine/AETree/AETreeWalker.h"

namespace Varav
{
namespace Tests
{
namespace
{

using namespace AETest;
using namespace SQLEngine;

// One node of a walk with its depth, where the root has level 0. Comparing a vector of these
// checks names, levels, order and length at once.
struct WalkStep
{
    std::string m_name;
    uint32_t m_level;

    bool operator==(const WalkStep& in_other) const
    {
        return (m_name == in_other.m_name) && (m_level == in_other.m_level);
    }
};

// googletest finds this operator through the namespace of WalkStep and uses it in failure
// messages, where the comparison node shows as "cmp@1".
std::ostream& operator<<(std::ostream& io_stream, const WalkStep& in_step)
{
    return io_stream << in_step.m_name << "@" << in_step.m_level;
}

// and(cmp(a, b), not(c)), as a condition might be.
AutoPtr<TestExpr> AndOfComparisonAndNot()
{
    // Gives six nodes on three levels: "and" at 0, "cmp" and "not" at 1, and the leaves a, b and c
    // at 2.
    return MakeBinary("and", MakeBinary("cmp", MakeLeaf("a"), MakeLeaf("b")),
                      MakeUnary("not", MakeLeaf("c")));
}

// The walk, with SkipCurSubTree called after the nodes named.
std::vector<WalkStep> WalkTree(AENode* in_root, const std::set<std::string>& in_skipAfter = {})
{
    std::vector<WalkStep> steps;
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        // The level must be read before GetNext, because it belongs to the node that is still to
        // come. Read afterwards, "and" would be paired with the 1 of "cmp", and the call after the
        // last node would throw.
        const uint32_t level = walker.GetNextLevel();
        AENode* node = walker.GetNext();
        // The cast holds only for trees built from TestExpr nodes, as the ones in these tests are.
        const std::string name = static_cast<TestExpr*>(node)->GetName();
        steps.push_back(WalkStep{name, level});
        if (in_skipAfter.count(name))
        {
            // Acts on the node GetNext has just returned, so it has to come after that call and
            // before the next one. The node itself is already recorded; what drops out is its
            // descendants.
            walker.SkipCurSubTree();
        }
    }
    return steps;
}

TEST(AETreeWalkerTest, WalksInPreOrderWithLevelsAndSkipsSubtrees)
{
    struct Case
    {
        const char* m_name;
        // Matched by name, so every node with a listed name has its subtree skipped.
        std::set<std::string> m_skipAfter;
        std::vector<WalkStep> m_steps;
    };
    // Skipping after "cmp" drops a and b, and the walk goes on with "not" at level 1. Skipping
    // after the leaf a must not drop its sibling b, and skipping after the root ends the walk with
    // one step.
    const Case kCases[] = {
        {"whole tree", {}, {{"and", 0}, {"cmp", 1}, {"a", 2}, {"b", 2}, {"not", 1}, {"c", 2}}},
        {"skip the comparison", {"cmp"}, {{"and", 0}, {"cmp", 1}, {"not", 1}, {"c", 2}}},
        {"skip after a leaf changes nothing",
         {"a"},
         {{"and", 0}, {"cmp", 1}, {"a", 2}, {"b", 2}, {"not", 1}, {"c", 2}}},
        {"skip the root", {"and"}, {{"and", 0}}},
        {"skip the last subtree", {"not"}, {{"and", 0}, {"cmp", 1}, {"a", 2}, {"b", 2}, {"not", 1}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<TestExpr> tree = AndOfComparisonAndNot();
        EXPECT_EQ(c.m_steps, WalkTree(tree.Get(), c.m_skipAfter));
    }
}

TEST(AETreeWalkerTest, ASecondSkipChangesNothing)
{
    AutoPtr<TestExpr> tree = AndOfComparisonAndNot();
    AETreeWalker walker(tree.Get());
    // Passes "and", so that the comparison becomes the current node with the next call.
    walker.GetNext();
    EXPECT_EQ("cmp", static_cast<TestExpr*>(walker.GetNext())->GetName());
    walker.SkipCurSubTree();
    // PeekNext does not advance, so the same node can be looked at again after the second skip.
    EXPECT_EQ("not", static_cast<TestExpr*>(walker.PeekNext())->GetName());
    // No GetNext came in between, so "cmp" is still the current node and its subtree is already
    // gone. The second call must not take "not" for part of it.
    walker.SkipCurSubTree();
    EXPECT_EQ("not", static_cast<TestExpr*>(walker.PeekNext())->GetName());
    // "not" is a child of the root, so its level is 1 even though the skipped nodes were at level
    // 2.
    EXPECT_EQ(1u, walker.GetNextLevel());
}

TEST(AETreeWalkerTest, OneNodeTreeAndTheEnd)
{
    AutoPtr<TestExpr> leaf = MakeLeaf("x");
    AETreeWalker walker(leaf.Get());
    // Before the first GetNext there is no current node to skip, so the call throws, with the
    // method name as first parameter. The checks that follow show that the walker still stands
    // before its first node.
    EXPECT_EQ("SkipCurSubTree", CatchThrownError([&] { walker.SkipCurSubTree(); }).m_params.at(0));
    EXPECT_TRUE(walker.HasMore());
    EXPECT_EQ(0u, walker.GetNextLevel());
    EXPECT_EQ(leaf.Get(), walker.GetNext());
    EXPECT_FALSE(walker.HasMore());
    // At the end PeekNext answers with null, while GetNext and GetNextLevel throw. A caller can
    // therefore probe with PeekNext or HasMore, but has to ask before it calls the other two.
    EXPECT_EQ(nullptr, walker.PeekNext());
    const ThrownError next = CatchThrownError([&] { walker.GetNext(); });
    EXPECT_EQ("InvalidOperation", next.m_key);
    // Just the first two parameters are compared, the method and the source name, which leaves
    // further ones open.
    EXPECT_EQ((std::vector<std::string>{"GetNext", "AETree/AETreeWalker"}),
              std::vector<std::string>(next.m_params.begin(), next.m_params.begin() + 2));
    EXPECT_EQ("GetNextLevel", CatchThrownError([&] { walker.GetNextLevel(); }).m_params.at(0));
    // A null root is refused in the constructor and is not treated as an empty tree.
    EXPECT_EQ("InvalidArgument", CatchThrownError([] { AETreeWalker(nullptr); }).m_key);
}

TEST(AETreeWalkerTest, NullChildrenArePassedOver)
{
    AutoPtr<TestExpr> tree =
        MakeBinary("top", MakeBinary("inner", MakeLeaf("gone"), MakeLeaf("kept")), MakeLeaf("last"));
    TestBinary* inner = static_cast<TestBinary*>(tree->GetChild(0));
    // The left slot of inner is now null and "kept" stays in the right one. The leaf lives on in
    // taken.
    AutoPtr<TestExpr> taken = inner->TakeLeftOperand();
    AENodeIterator children = inner->GetChildren();
    // The child iterator does hand out the null slot as its first result, so a null from it does
    // not mean that the children are at an end. Passing over nulls is the work of the walker.
    EXPECT_EQ(nullptr, children.GetNext());
    EXPECT_EQ(taken.Get() == nullptr, false);
    EXPECT_EQ((std::vector<WalkStep>{{"top", 0}, {"inner", 1}, {"kept", 2}, {"last", 1}}),
              WalkTree(tree.Get()));
    // A node whose children are all null has nothing to skip.
    AutoPtr<TestExpr> kept = inner->TakeRightOperand();
    // Both slots of inner are null now. A skip after inner must leave "last" in place, since it
    // belongs to the parent.
    EXPECT_EQ((std::vector<WalkStep>{{"top", 0}, {"inner", 1}, {"last", 1}}),
              WalkTree(tree.Get(), {"inner"}));
}

// A visitor that records the nodes that reach DefaultVisit.
class AERecordingVisitor : public AENodeVisitor
{
public:
    // Keeps the pointers in call order without owning the nodes, so the test can compare them by
    // address.
    void DefaultVisit(AENode* in_node) override { m_seen.push_back(in_node); }
    std::vector<AENode*> m_seen;
};

TEST(AENodeVisitorTest, EveryVisitFallsBackToDefaultVisit)
{
    AutoPtr<TestExpr> node = MakeLeaf("x");
    // The reinterpret_casts below work with classes that are merely declared, where a static_cast
    // from AENode would not compile. They leave the address unchanged.
    AENode* raw = node.Get();
    AERecordingVisitor recording;
    // The recording class overrides DefaultVisit alone, so a call through this reference runs the
    // visit method of the base, and the node is recorded when that method falls back.
    AENodeVisitor& v = recording;
    // The visits take their own classes, which the framework only declares; a test node stands
    // in for each (AENode is the first base of every node class).
    const std::vector<std::function<void()>> kVisits = {
        [&] { v.VisitAnd(reinterpret_cast<AEAnd*>(raw)); },
        [&] { v.VisitBooleanTrue(reinterpret_cast<AEBooleanTrue*>(raw)); },
        [&] { v.VisitComparison(reinterpret_cast<AEComparison*>(raw)); },
        [&] { v.VisitExistsPredicate(reinterpret_cast<AEExistsPredicate*>(raw)); },
        [&] { v.VisitInPredicate(reinterpret_cast<AEInPredicate*>(raw)); },
        [&] { v.VisitLikePredicate(reinterpret_cast<AELikePredicate*>(raw)); },
        [&] { v.VisitNot(reinterpret_cast<AENot*>(raw)); },
        [&] { v.VisitNullPredicate(reinterpret_cast<AENullPredicate*>(raw)); },
        [&] { v.VisitOr(reinterpret_cast<AEOr*>(raw)); },
        [&] { v.VisitQuantifiedComparison(reinterpret_cast<AEQuantifiedComparison*>(raw)); },
        [&] { v.VisitAggregate(reinterpret_cast<AEAggregate*>(raw)); },
        [&] { v.VisitCrossJoin(reinterpret_cast<AECrossJoin*>(raw)); },
        [&] { v.VisitDistinct(reinterpret_cast<AEDistinct*>(raw)); },
        [&] { v.VisitDummyTable(reinterpret_cast<AEDummyTable*>(raw)); },
        [&] { v.VisitExcept(reinterpret_cast<AEExcept*>(raw)); },
        [&] { v.VisitIntersect(reinterpret_cast<AEIntersect*>(raw)); },
        [&] { v.VisitJoin(reinterpret_cast<AEJoin*>(raw)); },
        [&] { v.VisitProject(reinterpret_cast<AEProject*>(raw)); },
        [&] { v.VisitSelect(reinterpret_cast<AESelect*>(raw)); },
        [&] { v.VisitSubQuery(reinterpret_cast<AESubQuery*>(raw)); },
        [&] { v.VisitTable(reinterpret_cast<AETable*>(raw)); },
        [&] { v.VisitTableConstructor(reinterpret_cast<AETableConstructor*>(raw)); },
        [&] { v.VisitTop(reinterpret_cast<AETop*>(raw)); },
        [&] { v.VisitTopNSort(reinterpret_cast<AETopNSort*>(raw)); },
        [&] { v.VisitUnion(reinterpret_cast<AEUnion*>(raw)); },
        [&] { v.VisitAlterTable(reinterpret_cast<AEAlterTable*>(raw)); },
        [&] { v.VisitCreateIndex(reinterpret_cast<AECreateIndex*>(raw)); },
        [&] { v.VisitCreateTable(reinterpret_cast<AECreateTable*>(raw)); },
        [&] { v.VisitCreateView(reinterpret_cast<AECreateView*>(raw)); },
        [&] { v.VisitDropIndex(reinterpret_cast<AEDropIndex*>(raw)); },
        [&] { v.VisitDropTable(reinterpret_cast<AEDropTable*>(raw)); },
        [&] { v.VisitDropView(reinterpret_cast<AEDropView*>(raw)); },
        [&] { v.VisitGrant(reinterpret_cast<AEGrant*>(raw)); },
        [&] { v.VisitInsert(reinterpret_cast<AEInsert*>(raw)); },
        [&] { v.VisitInsertDefaults(reinterpret_cast<AEInsertDefaults*>(raw)); },
        [&] { v.VisitProcedure(reinterpret_cast<AEProcedure*>(raw)); },
        [&] { v.VisitQuery(reinterpret_cast<AEQuery*>(raw)); },
        [&] { v.VisitRevoke(reinterpret_cast<AERevoke*>(raw)); },
        [&] { v.VisitSearchedDelete(reinterpret_cast<AESearchedDelete*>(raw)); },
        [&] { v.VisitSearchedUpdate(reinterpret_cast<AESearchedUpdate*>(raw)); },
        [&] { v.VisitSetClause(reinterpret_cast<AESetClause*>(raw)); },
        [&] { v.VisitSetClauseList(reinterpret_cast<AESetClauseList*>(raw)); },
        [&] { v.VisitSetCatalog(reinterpret_cast<AESetCatalog*>(raw)); },
        [&] { v.VisitSetSchema(reinterpret_cast<AESetSchema*>(raw)); },
        [&] { v.VisitAdd(reinterpret_cast<AEAdd*>(raw)); },
        [&] { v.VisitAggrFunction(reinterpret_cast<AEAggrFunction*>(raw)); },
        [&] { v.VisitColumn(reinterpret_cast<AEColumn*>(raw)); },
        [&] { v.VisitCountStarAggrFunction(reinterpret_cast<AECountStarAggrFunction*>(raw)); },
        [&] { v.VisitCustomAggregateFn(reinterpret_cast<AECustomAggregateFn*>(raw)); },
        [&] { v.VisitCustomScalarFn(reinterpret_cast<AECustomScalarFn*>(raw)); },
        [&] { v.VisitDefault(reinterpret_cast<AEDefault*>(raw)); },
        [&] { v.VisitDivide(reinterpret_cast<AEDivide*>(raw)); },
        [&] { v.VisitLiteral(reinterpret_cast<AELiteral*>(raw)); },
        [&] { v.VisitIntervalLiteral(reinterpret_cast<AEIntervalLiteral*>(raw)); },
        [&] { v.VisitMultiply(reinterpret_cast<AEMultiply*>(raw)); },
        [&] { v.VisitNegate(reinterpret_cast<AENegate*>(raw)); },
        [&] { v.VisitNull(reinterpret_cast<AENull*>(raw)); },
        [&] { v.VisitParameter(reinterpret_cast<AEParameter*>(raw)); },
        [&] { v.VisitProcedureCall(reinterpret_cast<AEProcedureCall*>(raw)); },
        [&] { v.VisitProxyColumn(reinterpret_cast<AEProxyColumn*>(raw)); },
        [&] { v.VisitRename(reinterpret_cast<AERename*>(raw)); },
        [&] { v.VisitScalarFn(reinterpret_cast<AEScalarFn*>(raw)); },
        [&] { v.VisitSearchedCase(reinterpret_cast<AESearchedCase*>(raw)); },
        [&] { v.VisitSearchedWhenClause(reinterpret_cast<AESearchedWhenClause*>(raw)); },
        [&] { v.VisitSimpleCase(reinterpret_cast<AESimpleCase*>(raw)); },
        [&] { v.VisitSimpleWhenClause(reinterpret_cast<AESimpleWhenClause*>(raw)); },
        [&] { v.VisitSubtract(reinterpret_cast<AESubtract*>(raw)); },
        [&] { v.VisitValueSubQuery(reinterpret_cast<AEValueSubQuery*>(raw)); },
        [&] { v.VisitValueList(reinterpret_cast<AEValueList*>(raw)); },
        [&] { v.VisitSort(reinterpret_cast<AESort*>(raw)); },
        [&] { v.VisitInsertionTable(reinterpret_cast<AEInsertionTable*>(raw)); },
    };
    // Pins the length of the list. A visit added above needs this number and the one in the
    // comparison below changed as well.
    ASSERT_EQ(71u, kVisits.size());
    for (const std::function<void()>& visit : kVisits)
    {
        visit();
    }
    // Expects 71 entries that all equal raw, so a visit that recorded nothing, recorded twice or
    // passed on another address would show up here.
    EXPECT_EQ(std::vector<AENode*>(71, raw), recording.m_seen);

    // A plain visitor refuses every node.
    AENodeVisitor plain;
    // Goes the usual way, from the node to the visitor, and the error names DefaultVisit, so that
    // is where the call ends when nothing is overridden. The direct call of VisitAnd below fails
    // with the same key.
    const ThrownError thrown = CatchThrownError([&] { node->AcceptVisitor(plain); });
    EXPECT_EQ("InvalidOperation", thrown.m_key);
    EXPECT_EQ("DefaultVisit", thrown.m_params.at(0));
    EXPECT_EQ("AETree/AENodeVisitor", thrown.m_params.at(1));
    EXPECT_EQ("InvalidOperation",
              CatchThrownError([&] { plain.VisitAnd(reinterpret_cast<AEAnd*>(raw)); }).m_key);
}

} // namespace
} // namespace Tests
} // namespace Varav
