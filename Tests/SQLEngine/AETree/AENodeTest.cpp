/*
 * Exercises the tree nodes of the SQL engine through small test classes: parent links, cloning,
 * equivalence, validation, casts, type numbers, and the handing over of operands and list
 * elements. A table of tree shapes drives the structural tests, which build a fresh tree per row
 * and walk it with two helpers. Tests of refused calls mostly catch the error as a value and
 * compare its key and parameters. The fixture counts live nodes around each test, so ownership
 * mistakes surface even where a test has no expectation about them.
 */
#include "AETestNodes.h"

#include "SQLEngine/AETree/AENodeIterator.h"
#include "SQLEngine/AETree/AENodeType.h"

namespace Varav
{
namespace Tests
{
namespace
{

using namespace AETest;
using namespace SQLEngine;

// Turns each test into a leak check. TearDown runs after the test body has returned, so trees held
// by local pointers are already released when the count is taken.
class AENodeTest : public ::testing::Test
{
protected:
    // The count is compared with this baseline, not with zero, so nodes that were alive before the
    // test do not matter.
    void SetUp() override { m_liveAtStart = LiveNodes(); }
    // A count above the baseline means that a node was not released; one below it means that a
    // node was released more than once.
    void TearDown() override { EXPECT_EQ(m_liveAtStart, LiveNodes()) << "nodes leaked or freed twice"; }

    int m_liveAtStart = 0;
};

// Every node below the root has its holder as parent; the root has none.
void ExpectParentLinks(AENode* in_root)
{
    EXPECT_EQ(nullptr, in_root->GetParent());
    // An explicit stack replaces recursion. The visiting order has no effect, because each child
    // is checked against its own holder and the common root.
    std::vector<AENode*> pending{in_root};
    while (!pending.empty())
    {
        AENode* node = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        {
            AENode* child = node->GetChild(i);
            // A slot inside the child count can hold null, as it does after an operand has been
            // taken out.
            if (nullptr != child)
            {
                EXPECT_EQ(node, child->GetParent());
                EXPECT_EQ(in_root, child->GetRoot());
                pending.push_back(child);
            }
        }
    }
}

// No node of one tree is a node of the other.
void ExpectNothingShared(const AENode* in_left, const AENode* in_right)
{
    std::vector<const AENode*> leftNodes{in_left};
    std::vector<const AENode*> rightNodes{in_right};
    // Each list starts with its root and grows while it is walked, until it holds the whole tree.
    for (std::vector<const AENode*>* nodes : {&leftNodes, &rightNodes})
    {
        // The loop goes by index because push_back may reallocate the vector, which would
        // invalidate iterators. The node pointer is copied out first for the same reason.
        for (size_t i = 0; i < nodes->size(); ++i)
        {
            const AENode* node = (*nodes)[i];
            for (uint32_t c = 0; c < node->GetChildCount(); ++c)
            {
                if (nullptr != node->GetChild(c))
                {
                    nodes->push_back(node->GetChild(c));
                }
            }
        }
    }
    // One direction is enough: if no left node occurs on the right, no right node occurs on the
    // left. Addresses are compared, not contents.
    for (const AENode* node : leftNodes)
    {
        EXPECT_EQ(rightNodes.end(), std::find(rightNodes.begin(), rightNodes.end(), node));
    }
}

// One row of the shape table. The maker is a function, so each call yields a separate tree that
// the calling test owns.
struct ShapeCase
{
    const char* m_name;
    std::function<AutoPtr<TestExpr>()> m_make;
    // Counts direct children, not the whole tree: the "binary" row builds four nodes (b, l, u, r)
    // and expects 2.
    uint32_t m_childCount;
};

AutoPtr<TestExpr> MakeValueList()
{
    TestValueList* list = new TestValueList("list");
    // The list is owned from here on, so an exception in a later AddNode still releases it. The
    // raw pointer remains for calls that need the list type.
    AutoPtr<TestExpr> held(list);
    list->AddNode(SharedPtr<TestValue>(new TestValue("v1")));
    list->AddNode(SharedPtr<TestValue>(new TestValue("v2")));
    list->AddNode(SharedPtr<TestValue>(new TestValue("v3")));
    return held;
}

AutoPtr<TestExpr> MakeOwnedList()
{
    TestOwnedList* list = new TestOwnedList("owned");
    AutoPtr<TestExpr> held(list);
    list->AddNode(MakeLeaf("a"));
    list->AddNode(MakeBinary("b", MakeLeaf("c"), MakeLeaf("d")));
    return held;
}

// The table is static but holds functions instead of trees, so it keeps no node alive that would
// disturb the fixture's count.
const ShapeCase kShapes[] = {
    {"terminal", [] { return MakeLeaf("x"); }, 0},
    {"unary", [] { return MakeUnary("u", MakeLeaf("x")); }, 1},
    {"binary", [] { return MakeBinary("b", MakeLeaf("l"), MakeUnary("u", MakeLeaf("r"))); }, 2},
    {"shared binary",
     []
     {
         return AutoPtr<TestExpr>(new TestSharedBinary("like", SharedPtr<TestValue>(new TestValue("l")),
                                                       SharedPtr<TestValue>(new TestValue("r"))));
     },
     2},
    {"ternary",
     [] { return AutoPtr<TestExpr>(new TestTernary("t", MakeLeaf("1"), MakeLeaf("2"), MakeLeaf("3"))); }, 3},
    {"value list", MakeValueList, 3},
    {"owned list", MakeOwnedList, 2},
};

TEST_F(AENodeTest, EveryShapeLinksParentsAndClonesIntoAnEquivalentTreeThatSharesNoNode)
{
    for (const ShapeCase& c : kShapes)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<TestExpr> tree = c.m_make();
        EXPECT_EQ(c.m_childCount, tree->GetChildCount());
        ExpectParentLinks(tree.Get());
        // Clone hands back a raw pointer that the caller must own.
        AutoPtr<AENode> copy(tree->Clone());
        EXPECT_EQ(c.m_childCount, copy->GetChildCount());
        ExpectParentLinks(copy.Get());
        // Both directions are asked because the receiver decides the answer, and a clone must give
        // the same one as its source.
        EXPECT_TRUE(tree->IsEquivalent(copy.Get()));
        EXPECT_TRUE(copy->IsEquivalent(tree.Get()));
        ExpectNothingShared(tree.Get(), copy.Get());
        // A clone of an inner node is a root of its own.
        if (0 != c.m_childCount)
        {
            // Cloning a child must neither carry over its parent link nor detach the original
            // child from the tree. The terminal row is left out, as GetChild(0) would throw there.
            AutoPtr<AENode> inner(tree->GetChild(0)->Clone());
            EXPECT_EQ(nullptr, inner->GetParent());
            EXPECT_EQ(tree.Get(), tree->GetChild(0)->GetParent());
        }
    }
}

TEST_F(AENodeTest, GetChildPastTheShapeFailsWithInvalidArgument)
{
    for (const ShapeCase& c : kShapes)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<TestExpr> tree = c.m_make();
        const AENode* constTree = tree.Get();
        // The first index is the smallest invalid one: for "ternary" the three are 3, 4 and the
        // largest uint32_t. The last would expose a bounds check that adds to the index and wraps
        // to 0.
        for (uint32_t index : {c.m_childCount, c.m_childCount + 1, UINT32_MAX})
        {
            const ThrownError thrown = CatchThrownError([&] { tree->GetChild(index); });
            EXPECT_EQ("InvalidArgument", thrown.m_key);
            // An assertion, not an expectation, because the next line reads element 1.
            ASSERT_EQ(3u, thrown.m_params.size());
            // A find result of 0 means the text starts with this prefix. The rest of the path may
            // differ between shapes.
            EXPECT_EQ(0u, thrown.m_params[1].find("Include/SQLEngine/AETree/AE")) << thrown.m_params[1];
            EXPECT_EQ("InvalidArgument", CatchThrownError([&] { constTree->GetChild(index); }).m_key);
        }
    }
}

TEST_F(AENodeTest, GetRootFollowsTheParentLinks)
{
    AutoPtr<TestExpr> tree = MakeBinary("top", MakeUnary("u", MakeLeaf("deep")), MakeLeaf("right"));
    EXPECT_EQ(tree.Get(), tree->GetRoot());
    EXPECT_EQ(tree.Get(), tree->GetChild(0)->GetChild(0)->GetRoot());
    EXPECT_EQ(tree->GetChild(0), tree->GetChild(0)->GetChild(0)->GetParent());
}

TEST_F(AENodeTest, EquivalenceComparesNodesAndChildrenInOrder)
{
    struct Case
    {
        const char* m_name;
        std::function<AutoPtr<TestExpr>()> m_other;
        bool m_isEquivalent;
    };
    // Serves both as the reference tree and as the "same tree" row, so that row compares two
    // separately built trees, not one with itself.
    const auto make = [] { return MakeBinary("and", MakeLeaf("a"), MakeUnary("not", MakeLeaf("b"))); };
    const Case kCases[] = {
        {"same tree", make, true},
        {"other root name", [] { return MakeBinary("or", MakeLeaf("a"), MakeUnary("not", MakeLeaf("b"))); },
         false},
        {"operands swapped", [] { return MakeBinary("and", MakeUnary("not", MakeLeaf("b")), MakeLeaf("a")); },
         false},
        {"deep leaf differs",
         [] { return MakeBinary("and", MakeLeaf("a"), MakeUnary("not", MakeLeaf("c"))); }, false},
        {"other shape", [] { return MakeBinary("and", MakeLeaf("a"), MakeLeaf("b")); }, false},
    };
    AutoPtr<TestExpr> tree = make();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<TestExpr> other = c.m_other();
        EXPECT_EQ(c.m_isEquivalent, tree->IsEquivalent(other.Get()));
        EXPECT_EQ(c.m_isEquivalent, other->IsEquivalent(tree.Get()));
    }
    // A null argument gives the answer false instead of an error.
    EXPECT_FALSE(tree->IsEquivalent(nullptr));
    // Two roots alike over different operands are equal but not equivalent.
    AutoPtr<TestExpr> other = MakeBinary("and", MakeLeaf("x"), MakeLeaf("y"));
    // IsEqual looks at the node itself, here "and" against "and", while IsEquivalent also descends
    // into the operands, where a differs from x.
    EXPECT_TRUE(tree->IsEqual(other.Get()));
    EXPECT_FALSE(tree->IsEquivalent(other.Get()));
}

// The shorter list is a prefix of the longer one, so v1 and v2 match and the length alone must
// decide. Asking from both sides catches a comparison that stops at the end of the receiver's own
// children.
TEST_F(AENodeTest, ListsOfDifferentLengthsAreNotEquivalent)
{
    AutoPtr<TestExpr> three = MakeValueList();
    AutoPtr<TestExpr> two(new TestValueList("list"));
    static_cast<TestValueList*>(two.Get())->AddNode(SharedPtr<TestValue>(new TestValue("v1")));
    static_cast<TestValueList*>(two.Get())->AddNode(SharedPtr<TestValue>(new TestValue("v2")));
    EXPECT_FALSE(three->IsEquivalent(two.Get()));
    EXPECT_FALSE(two->IsEquivalent(three.Get()));
}

// The "neg" parent uses the default comparison, which has to call the child's own override. With
// operands a and u(b), the swapped order u(b) and a still matches, but u(c) and a does not.
TEST_F(AENodeTest, AnOverridingClassAnswersForItselfBelowADefaultNode)
{
    AutoPtr<TestExpr> left = MakeUnary(
        "neg", AutoPtr<TestExpr>(new CommutativeNode(MakeLeaf("a"), MakeUnary("u", MakeLeaf("b")))));
    AutoPtr<TestExpr> swapped = MakeUnary(
        "neg", AutoPtr<TestExpr>(new CommutativeNode(MakeUnary("u", MakeLeaf("b")), MakeLeaf("a"))));
    AutoPtr<TestExpr> different = MakeUnary(
        "neg", AutoPtr<TestExpr>(new CommutativeNode(MakeUnary("u", MakeLeaf("c")), MakeLeaf("a"))));
    EXPECT_TRUE(left->IsEquivalent(swapped.Get()));
    EXPECT_FALSE(left->IsEquivalent(different.Get()));
}

TEST_F(AENodeTest, ValidateReachesEveryOverridingNodeInPreOrder)
{
    // The checked nodes write their names here during validation. It is declared before the trees
    // so that it outlives them.
    std::vector<std::string> log;
    // The plain nodes "and" and "u" log nothing but must pass the walk on: "inner" is reached
    // through "u", and before "second".
    AutoPtr<TestExpr> tree = MakeBinary(
        "and",
        AutoPtr<TestExpr>(new CheckedNode(
            "first", MakeUnary("u", AutoPtr<TestExpr>(new CheckedNode("inner", MakeLeaf("x"), log))), log)),
        AutoPtr<TestExpr>(new CheckedNode("second", MakeLeaf("y"), log)));
    tree->Validate();
    EXPECT_EQ((std::vector<std::string>{"first", "inner", "second"}), log);

    log.clear();
    AutoPtr<TestExpr> failing = MakeUnary("u", AutoPtr<TestExpr>(new CheckedNode("bad", MakeLeaf("x"), log)));
    // The exception from the checked node has to come out through its plain parent.
    EXPECT_THROW(failing->Validate(), std::runtime_error);
    // The walk's state is left clean: the next validation runs in full.
    log.clear();
    tree->Validate();
    EXPECT_EQ((std::vector<std::string>{"first", "inner", "second"}), log);
}

TEST_F(AENodeTest, DefaultCastsFailWithInvalidOperationNamingTheCast)
{
    AutoPtr<TestExpr> node = MakeLeaf("x");
    const AENode* constNode = node.Get();
    struct Case
    {
        const char* m_operation;
        std::function<void()> m_call;
        std::function<void()> m_constCall;
    };
    // Each row calls the mutable and the const overload, since either could report a wrong name.
    const Case kCases[] = {
        {"GetAsBooleanExpr", [&] { node->GetAsBooleanExpr(); }, [&] { constNode->GetAsBooleanExpr(); }},
        {"GetAsQueryOperation", [&] { node->GetAsQueryOperation(); },
         [&] { constNode->GetAsQueryOperation(); }},
        {"GetAsRelationalExpr", [&] { node->GetAsRelationalExpr(); },
         [&] { constNode->GetAsRelationalExpr(); }},
        {"GetAsSetClause", [&] { node->GetAsSetClause(); }, [&] { constNode->GetAsSetClause(); }},
        {"GetAsSetClauseList", [&] { node->GetAsSetClauseList(); }, [&] { constNode->GetAsSetClauseList(); }},
        {"GetAsStatement", [&] { node->GetAsStatement(); }, [&] { constNode->GetAsStatement(); }},
        {"GetAsValueExpr", [&] { node->GetAsValueExpr(); }, [&] { constNode->GetAsValueExpr(); }},
        {"GetAsValueList", [&] { node->GetAsValueList(); }, [&] { constNode->GetAsValueList(); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_operation);
        for (const std::function<void()>& call : {c.m_call, c.m_constCall})
        {
            const ThrownError thrown = CatchThrownError(call);
            EXPECT_EQ("InvalidOperation", thrown.m_key);
            EXPECT_EQ(3, thrown.m_component);
            EXPECT_EQ(63, thrown.m_diagState);
            // Stops the test before the parameters are indexed if there are not three of them.
            ASSERT_EQ(3u, thrown.m_params.size());
            EXPECT_EQ(c.m_operation, thrown.m_params[0]);
            EXPECT_EQ("AETree/AENode", thrown.m_params[1]);
        }
    }
    // The matching questions answer false instead of throwing, so a caller can ask before casting.
    EXPECT_FALSE(node->IsBooleanExpr());
    EXPECT_FALSE(node->IsQueryOperation());
    EXPECT_FALSE(node->IsRelationalExpr());
    EXPECT_FALSE(node->IsStatement());
    EXPECT_FALSE(node->IsValueExpr());
}

// The numbers are written out as literals, so inserting or reordering an enumerator makes the
// shifted rows fail. A new type therefore belongs after the existing ones, with a row of its own.
TEST_F(AENodeTest, NodeTypeNumbersAreFixed)
{
    struct Case
    {
        AENodeType m_type;
        int m_number;
    };
    const Case kCases[] = {
        {AE_NT_AND, 0},
        {AE_NT_BOOLEAN_TRUE, 2},
        {AE_NT_COMPARISON, 3},
        {AE_NT_EXISTS_PREDICATE, 4},
        {AE_NT_IN_PREDICATE, 5},
        {AE_NT_LIKE_PREDICATE, 6},
        {AE_NT_NOT, 7},
        {AE_NT_NULL_PREDICATE, 8},
        {AE_NT_OR, 9},
        {AE_NT_QUANTIFIED_COMPARISON, 10},
        {AE_NT_AGGREGATE, 11},
        {AE_NT_CROSS_JOIN, 12},
        {AE_NT_DISTINCT, 13},
        {AE_NT_DUMMY_TABLE, 14},
        {AE_NT_EXCEPT, 15},
        {AE_NT_INTERSECT, 16},
        {AE_NT_JOIN, 17},
        {AE_NT_PROCEDURE, 18},
        {AE_NT_PROJECT, 19},
        {AE_NT_SELECT, 20},
        {AE_NT_SUB_QUERY, 21},
        {AE_NT_TABLE, 22},
        {AE_NT_TABLE_CONSTRUCTOR, 23},
        {AE_NT_TOP, 24},
        {AE_NT_UNION, 25},
        {AE_NT_INSERTION_TABLE, 26},
        {AE_NT_ADD, 27},
        {AE_NT_AGGR_FUNCTION, 28},
        {AE_NT_COLUMN, 29},
        {AE_NT_COUNT_STAR_AGGR_FUNCTION, 30},
        {AE_NT_CUSTOM_AGGREGATE_FN, 31},
        {AE_NT_CUSTOM_SCALAR_FN, 32},
        {AE_NT_DEFAULT, 33},
        {AE_NT_DIVIDE, 34},
        {AE_NT_INTERVAL_LITERAL, 35},
        {AE_NT_LITERAL, 36},
        {AE_NT_MULTIPLY, 37},
        {AE_NT_NEGATE, 38},
        {AE_NT_NULL, 39},
        {AE_NT_PARAMETER, 40},
        {AE_NT_PROXY_COLUMN, 41},
        {AE_NT_RENAME, 42},
        {AE_NT_SCALAR_FN, 43},
        {AE_NT_SEARCHED_CASE, 44},
        {AE_NT_SEARCHED_WHEN_CLAUSE, 45},
        {AE_NT_SIMPLE_CASE, 46},
        {AE_NT_SIMPLE_WHEN_CLAUSE, 47},
        {AE_NT_VALUE_SUB_QUERY, 48},
        {AE_NT_SUBTRACT, 49},
        {AE_NT_VALUE_LIST, 50},
        {AE_NT_SORT, 51},
        {AE_NT_SET_CLAUSE, 52},
        {AE_NT_SET_CLAUSE_LIST, 53},
        {AE_NT_TOP_N_SORT, 54},
        {AE_NT_ALTER_TABLE, 55},
        {AE_NT_CREATE_INDEX, 56},
        {AE_NT_CREATE_TABLE, 57},
        {AE_NT_CREATE_VIEW, 58},
        {AE_NT_DROP_INDEX, 59},
        {AE_NT_DROP_TABLE, 60},
        {AE_NT_DROP_VIEW, 61},
        {AE_NT_GRANT, 62},
        {AE_NT_INSERT, 63},
        {AE_NT_INSERT_DEFAULTS, 64},
        {AE_NT_PROCEDURE_CALL, 65},
        {AE_NT_QUERY, 66},
        {AE_NT_REVOKE, 67},
        {AE_NT_SEARCHED_DELETE, 68},
        {AE_NT_SEARCHED_UPDATE, 69},
        {AE_NT_SET_CATALOG, 70},
        {AE_NT_SET_SCHEMA, 71},
        {AE_NT_COALESCE, 72},
        {AE_NT_NULLIF, 73},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.m_number, static_cast<int>(c.m_type));
    }
}

TEST_F(AENodeTest, OperandsAreTakenAndSetBackWithTheirParentLinks)
{
    AutoPtr<TestExpr> tree = MakeBinary("b", MakeLeaf("l"), MakeLeaf("r"));
    TestBinary* binary = static_cast<TestBinary*>(tree.Get());
    AutoPtr<TestExpr> left = binary->TakeLeftOperand();
    EXPECT_EQ(nullptr, binary->GetLeftOperand());
    // An emptied slot still counts as a child: index 0 stays valid and yields null, unlike an
    // index past the shape, which throws.
    EXPECT_EQ(nullptr, binary->GetChild(0));
    EXPECT_EQ(2u, binary->GetChildCount());
    // Taking from an empty slot is an error, not a null result.
    EXPECT_EQ("InvalidOperation", CatchThrownError([&] { binary->TakeLeftOperand(); }).m_key);
    // An occupied slot refuses and leaves the offered operand with its holder.
    AutoPtr<TestExpr> other = MakeLeaf("o");
    const ThrownError full = CatchThrownError([&] { binary->SetRightOperand(other); });
    EXPECT_EQ("InvalidOperation", full.m_key);
    EXPECT_EQ("SetRightOperand", full.m_params.at(0));
    EXPECT_FALSE(other.IsNull());
    // The left slot is free at this point, so the refusal can come only from the null operand and
    // not from an occupied slot.
    AutoPtr<TestExpr> empty;
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { binary->SetLeftOperand(empty); }).m_key);
    // On success the operand moves into the node: the caller's pointer becomes null and the parent
    // link is set.
    binary->SetLeftOperand(other);
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(binary, binary->GetLeftOperand()->GetParent());
    EXPECT_EQ("o", binary->GetLeftOperand()->GetName());

    // A shared operand stays with the caller as well.
    SharedPtr<TestValue> shared(new TestValue("s"));
    TestSharedBinary like("like", shared, SharedPtr<TestValue>(new TestValue("p")));
    // The two references are the local pointer and the node's left slot.
    EXPECT_EQ(2, shared->GetRefCount());
    SharedPtr<TestValue> taken = like.TakeLeftOperand();
    // Taking moves the slot's reference to the result, so the count stays at 2.
    EXPECT_EQ(2, shared->GetRefCount());
    like.SetLeftOperand(taken);
    // Setting copies the pointer: the two locals and the slot now make 3.
    EXPECT_EQ(3, shared->GetRefCount());
}

TEST_F(AENodeTest, AConstructorGivenANullOperandReleasesTheOthers)
{
    // The leaf "l" already exists when the constructor throws. Its release is verified by the live
    // count in TearDown.
    const ThrownError thrown = CatchThrownError([] { TestBinary("b", MakeLeaf("l"), AutoPtr<TestExpr>()); });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
    EXPECT_EQ("Include/SQLEngine/AETree/AEBinaryExprT", thrown.m_params.at(1));
    EXPECT_EQ("InvalidArgument", CatchThrownError([] { TestUnary("u", AutoPtr<TestExpr>()); }).m_key);
}

TEST_F(AENodeTest, ListReplacementHandsOutTheOldElementAndAdoptsTheNewOne)
{
    TestValueList list("list");
    list.AddNode(SharedPtr<TestValue>(new TestValue("a")));
    list.AddNode(SharedPtr<TestValue>(new TestValue("b")));
    // Made while the list has two elements; the third is added afterwards, yet the loop below has
    // to visit 3.
    AENodeIterator children = list.GetChildren();
    list.AddNode(SharedPtr<TestValue>(new TestValue("c")));
    uint32_t seen = 0;
    while (children.HasMore())
    {
        children.GetNext();
        ++seen;
    }
    EXPECT_EQ(3u, seen) << "an iterator sees elements added after it was made";
    // Past the end GetNext throws, so HasMore must be asked first.
    EXPECT_EQ("InvalidOperation", CatchThrownError([&] { children.GetNext(); }).m_key);

    // The old element is returned to the caller, and the new one takes over its position and gets
    // the list as parent.
    SharedPtr<TestValue> replaced = list.ReplaceNode(1, SharedPtr<TestValue>(new TestValue("B")));
    EXPECT_EQ("b", replaced->GetName());
    EXPECT_EQ("B", list.GetElement(1)->GetName());
    EXPECT_EQ(&list, list.GetElement(1)->GetParent());
    // The list has three elements, so 3 is the first index out of range; replacing cannot append.
    EXPECT_EQ("InvalidArgument",
              CatchThrownError([&] { list.ReplaceNode(3, SharedPtr<TestValue>(new TestValue("x"))); }).m_key);
    SharedPtr<TestValue> none;
    // Index 0 is valid, which leaves the null element as the reason for the refusal.
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { list.ReplaceNode(0, none); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { list.AddNode(none); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchThrownError([] { AENodeIterator(nullptr); }).m_key);
}

} // namespace
} // namespace Tests
} // namespace Varav
