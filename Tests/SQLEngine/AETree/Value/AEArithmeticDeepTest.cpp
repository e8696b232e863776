/*
 * Runs the tree operations of arithmetic nodes on very deep chains and on a small stack, where a
 * recursion with a frame per level would run out of room. For each shape and depth a chain is
 * built from the bottom up, its deepest operand changes type, and the types are refreshed through
 * the parent links. The chain is then cloned, compared with its copy and with a chain of swapped
 * operands, logged if it is shallow enough, and freed. The operands are a test class that compares
 * by name, which lets the test steer what counts as alike.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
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
using SQLEngine::AEValueExpr;

// A named operand of a chain; operands of the same name are alike.
class ArithmeticChainOperand final : public SQLEngine::AETerminalExprT<AEValueExpr>
{
public:
    ArithmeticChainOperand(const char* in_name, int16_t in_sqlType, uint32_t in_length)
    {
        SetName(varav_wstring(in_name));
        Retype(in_sqlType, in_length);
    }

    ArithmeticChainOperand(const ArithmeticChainOperand& in_other)
        : SQLEngine::AETerminalExprT<AEValueExpr>(in_other)
    {
    }

    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new ArithmeticChainOperand(*this); }
    // The operand passes for a column by node type, yet visitors receive it through DefaultVisit.
    // Code must not cast it to a concrete column class on the strength of this value.
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_COLUMN; }
    varav_wstring GetLogString() const override { return varav_wstring("ArithmeticChainOperand"); }

    // The name decides, not the type: the test retypes x0 in one chain and still expects it to
    // match the x0 of a chain that kept its first type. The other node must be a value expression,
    // since its name is read before the node types are compared. The casts are there because
    // GetName is called on a non-const object.
    bool IsEqual(const AENode* in_other) const override
    {
        varav_wstring mine;
        varav_wstring theirs;
        const_cast<ArithmeticChainOperand*>(this)->GetName(mine);
        const_cast<AEValueExpr*>(in_other->GetAsValueExpr())->GetName(theirs);
        return (in_other->GetNodeType() == GetNodeType()) && (mine == theirs);
    }

    // Replaces the type as a whole. A length of 0 keeps whatever the factory set for that type.
    // Nodes above are not told, so the caller has to refresh them through UpdateMetadata.
    void Retype(int16_t in_sqlType, uint32_t in_length)
    {
        AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        if (0 != in_length)
        {
            type->SetLengthOrIntervalPrecision(in_length);
        }
        // Read before the move below, which leaves type empty. The column length and the metadata
        // have to change together.
        ColumnMetadata().m_columnLength = type->GetLengthOrIntervalPrecision();
        SetMetadata(std::move(type));
    }
};

SharedPtr<AEValueExpr> ArithmeticChainLeaf(const char* in_name, int16_t in_sqlType, uint32_t in_length = 0)
{
    return SharedPtr<AEValueExpr>(new ArithmeticChainOperand(in_name, in_sqlType, in_length));
}

// Builds one operator node over the given operands. Any character other than the four binary
// operators yields a negation, which ignores in_right; the chain builder therefore passes an empty
// pointer for it.
SharedPtr<AEValueExpr> ArithmeticChainLevel(char in_operator, SharedPtr<AEValueExpr> in_left,
                                            SharedPtr<AEValueExpr> in_right)
{
    switch (in_operator)
    {
    case '+':
        return SharedPtr<AEValueExpr>(new SQLEngine::AEAdd(nullptr, in_left, in_right));
    case '-':
        return SharedPtr<AEValueExpr>(new SQLEngine::AESubtract(nullptr, in_left, in_right));
    case '*':
        return SharedPtr<AEValueExpr>(new SQLEngine::AEMultiply(nullptr, in_left, in_right));
    case '/':
        return SharedPtr<AEValueExpr>(new SQLEngine::AEDivide(nullptr, in_left, in_right));
    default:
        return SharedPtr<AEValueExpr>(new SQLEngine::AENegate(in_left));
    }
}

// A chain of the given operators, cycled, as the parser nests "x0 op y op y ...": each level's left
// operand is the level below (or, for a right-deep chain, each level's right operand). With
// in_isSwapped the operands of every level stand the other way round.
struct ArithmeticChainShape
{
    const char* m_name;
    // One character per level, used in a cycle; '~' stands for a negation.
    const char* m_operators;
    int16_t m_leafType;
    bool m_isRightDeep;
    // Whether the chain with every level's operands swapped is alike.
    bool m_isSwappedAlike;
    // Whether the chain is also tried far deeper than the parser allows.
    bool m_isTriedFarDeeper;
};

// The depth counts the innermost operand, so a depth of 1 is x0 alone and the loop adds in_depth -
// 1 operators. The index starts at 1, so the cycle begins with its second character: "+~" at depth
// 4 gives -x0, then (-x0) + y, then -((-x0) + y).
SharedPtr<AEValueExpr> MakeArithmeticChain(const ArithmeticChainShape& in_shape, uint32_t in_depth,
                                           bool in_isSwapped)
{
    const std::string operators(in_shape.m_operators);
    SharedPtr<AEValueExpr> chain = ArithmeticChainLeaf("x0", in_shape.m_leafType, 10);
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        const char op = operators[i % operators.size()];
        SharedPtr<AEValueExpr> leaf = ArithmeticChainLeaf("y", in_shape.m_leafType, 10);
        // A right-deep chain has the leaf on the left, and swapping turns that round. When both
        // flags are set they cancel out, and the leaf stands on the right as in a plain left-deep
        // chain.
        const bool isLeafLeft = (in_shape.m_isRightDeep != in_isSwapped);
        if ('~' == op)
        {
            chain = ArithmeticChainLevel(op, chain, SharedPtr<AEValueExpr>());
        }
        else
        {
            chain =
                isLeafLeft ? ArithmeticChainLevel(op, leaf, chain) : ArithmeticChainLevel(op, chain, leaf);
        }
    }
    return chain;
}

// The deepest operand: the one named x0.
AEValueExpr* DeepestArithmeticOperand(AEValueExpr* in_chain)
{
    AENode* node = in_chain;
    while (0 != node->GetChildCount())
    {
        AENode* next = nullptr;
        for (uint32_t i = 0; (nullptr == next) && (i < node->GetChildCount()); ++i)
        {
            AENode* child = node->GetChild(i);
            varav_wstring name;
            child->GetAsValueExpr()->GetName(name);
            if ((0 != child->GetChildCount()) || (varav_wstring("x0") == name))
            {
                next = child;
            }
        }
        node = next;
    }
    return node->GetAsValueExpr();
}

// The mixed chain is not alike when swapped, because subtraction and division depend on operand
// order. A chain of negations has no second operand to swap, so its swapped form is the same
// chain.
const ArithmeticChainShape kArithmeticChainShapes[] = {
    {"a + b + ...", "+", SQL_INTEGER, false, true, true},
    {"a + (b + (...))", "+", SQL_INTEGER, true, true, false},
    {"a * b * ...", "*", SQL_INTEGER, false, true, false},
    {"a + b - c * d / e ...", "+-*/", SQL_INTEGER, false, false, true},
    {"-(a + -(b + ...))", "+~", SQL_INTEGER, false, true, false},
    // A concatenation keeps its operands' order: 's' + 't' is not 't' + 's'.
    {"'s' + 't' + ... (concatenation)", "+", SQL_VARCHAR, false, false, false},
    {"-(-(-(...a)))", "~", SQL_INTEGER, false, true, true},
};

// The deepest tree the parser lets through, more, and (for some shapes) far more than a recursion
// could take on a small stack.
const uint32_t kArithmeticChainDepths[] = {SQLEngine::PS_MAX_PARSE_TREE_DEPTH,
                                           4 * SQLEngine::PS_MAX_PARSE_TREE_DEPTH, 10000};

TEST(AEArithmeticDeepTest, LongChainsAreTypedUpdatedComparedCopiedAndFreedOnASmallStack)
{
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    for (const ArithmeticChainShape& shape : kArithmeticChainShapes)
    {
        for (const uint32_t depth : kArithmeticChainDepths)
        {
            // The limit is the second depth in the list, so only the 10000 entry can be skipped
            // here.
            if ((depth > 4 * SQLEngine::PS_MAX_PARSE_TREE_DEPTH) && !shape.m_isTriedFarDeeper)
            {
                continue;
            }
            SCOPED_TRACE(std::string(shape.m_name) + " of " + std::to_string(depth));
            // The trees are created, used and released inside the lambda, so their destructors run
            // on the small stack too. An ASSERT in there leaves only the lambda; an empty string
            // is the sign of success.
            const std::string failure = RunAlgebraOnSmallStack(
                [&]
                {
                    SharedPtr<AEValueExpr> chain = MakeArithmeticChain(shape, depth, false);
                    ASSERT_FALSE(chain.IsNull());
                    EXPECT_NO_THROW(chain->GetMetadata());

                    // A parameter-like operand changes type; the types are refreshed upwards.
                    AEValueExpr* deepest = DeepestArithmeticOperand(chain.Get());
                    // The cast holds because the walk ends at a node without children, and in
                    // these chains that is an ArithmeticChainOperand. A VARCHAR leaf grows from
                    // length 10 to 20, while an INTEGER leaf becomes a DECIMAL with its default
                    // length.
                    static_cast<ArithmeticChainOperand*>(deepest)->Retype(
                        (SQL_VARCHAR == shape.m_leafType) ? SQL_VARCHAR : SQL_DECIMAL,
                        (SQL_VARCHAR == shape.m_leafType) ? 20 : 0);
                    uint32_t updated = 0;
                    // Goes from the bottom to the root, because a node's type depends on its
                    // operands and these have to be up to date first. The counter holds how many
                    // nodes reported a change.
                    for (AENode* node = deepest->GetParent(); nullptr != node; node = node->GetParent())
                    {
                        if (node->GetAsValueExpr()->UpdateMetadata(nullptr))
                        {
                            ++updated;
                        }
                    }
                    // GetMetadata returns a pointer, so the first comparison below asks for the
                    // very same metadata object at the root and at the leaf, not merely for an
                    // equal type.
                    if (std::string("~") == shape.m_operators)
                    {
                        // A negation has the type of what it negates, however deep.
                        EXPECT_EQ(deepest->GetMetadata(), chain->GetMetadata());
                        EXPECT_EQ(deepest->GetColumnSize(), chain->GetColumnSize());
                    }
                    else
                    {
                        EXPECT_LT(0u, updated);
                    }

                    AutoPtr<AENode> copy(chain->Clone());
                    EXPECT_TRUE(chain->IsEquivalent(copy.Get()));
                    EXPECT_TRUE(copy->IsEquivalent(chain.Get()));
                    SharedPtr<AEValueExpr> swapped = MakeArithmeticChain(shape, depth, true);
                    // Equivalence is asked in both directions, so a comparison that treats its two
                    // sides differently is caught.
                    EXPECT_EQ(shape.m_isSwappedAlike, chain->IsEquivalent(swapped.Get()));
                    EXPECT_EQ(shape.m_isSwappedAlike, swapped->IsEquivalent(chain.Get()));
                    // The deepest operand of the copy differs.
                    DeepestArithmeticOperand(copy->GetAsValueExpr())->SetName(varav_wstring("other"));
                    EXPECT_FALSE(chain->IsEquivalent(copy.Get()));
                    // This holds for each shape: where swapped operands are alike, the renamed x0
                    // alone makes the difference.
                    EXPECT_FALSE(swapped->IsEquivalent(copy.Get()));

                    // Only trees within the parser's limit are dumped. The log lives in this block
                    // and is closed before the trees are released.
                    if (depth <= SQLEngine::PS_MAX_PARSE_TREE_DEPTH)
                    {
                        SQLEngine::AETreeLog log(directory.File("AETree.log").c_str(), Support::LOG_TRACE);
                        log.DumpToLog(copy.Get());
                    }
                    // The source goes first; the copy stands alone.
                    chain.Clear();
                    swapped.Clear();
                    // Reading the type now would fail if the copy had only borrowed metadata from
                    // the chain that was just freed.
                    EXPECT_NO_THROW(copy->GetAsValueExpr()->GetMetadata());
                    copy.Clear();
                });
            EXPECT_EQ("", failure);
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
