/*
 * Builds the relational node for a join in a FROM clause. The visit method picks a path by the
 * node type: a cross join needs two operands, the inner and outer joins need two operands and a
 * condition, and the PS_NT_OUTER_JOIN_VT node merely wraps another join. Operands are built before
 * the condition, and the join node exists before it too, because the query scope has to name the
 * join while the condition is being built. A malformed node or an operand that yields nothing ends
 * in an invalid parse tree exception.
 */
#include "SQLEngine/AEBuilder/Relational/AEJoinedTableBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"
#include "SQLEngine/AEBuilder/AECurrentJoinGuard.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefBuilder.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AEJOINEDTABLEBUILDER_SOURCE = "AEBuilder/Relational/AEJoinedTableBuilder";

// Being marked noreturn, it lets callers go on as if the check had passed, and lets the default
// case of the switch end without a break.
[[noreturn]] void ThrowInvalidJoin(const char* in_operation, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams(in_operation, AEJOINEDTABLEBUILDER_SOURCE, in_line));
}

// Whether the node has exactly in_count children, none of them missing or the null node.
bool HasJoinOperands(PSNonTerminalParseNode* in_node, uint32_t in_count)
{
    // An exact match is needed: a surplus child is refused just like a missing one.
    if (in_count != in_node->GetChildCount())
    {
        return false;
    }
    for (uint32_t i = 0; i < in_count; ++i)
    {
        PSParseNode* child = in_node->GetChild(i);
        // Catches both forms of absence, the null pointer and the null node, so callers may use
        // each child without testing it again.
        if ((nullptr == child) || (PS_DT_NULL == child->GetDataType()))
        {
            return false;
        }
    }
    return true;
}

struct JoinTypeEntry
{
    PSNonTerminalType m_parserType;
    AEJoinType m_joinType;
};

// Has to list each type that the visit method sends to BuildJoin. A type added to the switch but
// not here makes TranslateJoinType throw an invalid argument error.
const JoinTypeEntry kJoinTypes[] = {
    {PS_NT_INNER_JOIN, AE_INNER_JOIN},
    {PS_NT_LEFT_OUTER_JOIN, AE_LEFT_OUTER_JOIN},
    {PS_NT_RIGHT_OUTER_JOIN, AE_RIGHT_OUTER_JOIN},
    {PS_NT_FULL_OUTER_JOIN, AE_FULL_OUTER_JOIN},
};

AEJoinType TranslateJoinType(PSNonTerminalType in_type)
{
    for (const JoinTypeEntry& entry : kJoinTypes)
    {
        if (entry.m_parserType == in_type)
        {
            return entry.m_joinType;
        }
    }
    SETHROW_INVALID_ARG_IN(AEJOINEDTABLEBUILDER_SOURCE);
}

} // namespace

AEJoinedTableBuilder::AEJoinedTableBuilder(AEQueryScope* in_scope) : AEBuilderBaseT(in_scope)
{
    // Checked once here because the build methods use the scope without testing it.
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(AEJOINEDTABLEBUILDER_SOURCE);
    }
}

AEJoinedTableBuilder::~AEJoinedTableBuilder() = default;

void AEJoinedTableBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Joins nest through their operands as deep as the parser allows.
    SECheckStackLeft();

    const PSNonTerminalType type = in_node->GetNonTerminalType();
    switch (type)
    {
    case PS_NT_CROSS_JOIN:
        BuildCrossJoin(in_node);
        break;
    case PS_NT_INNER_JOIN:
    case PS_NT_LEFT_OUTER_JOIN:
    case PS_NT_RIGHT_OUTER_JOIN:
    case PS_NT_FULL_OUTER_JOIN:
        BuildJoin(type, in_node);
        break;
    case PS_NT_OUTER_JOIN_VT:
        BuildVSOuterJoin(in_node);
        break;
    default:
        ThrowInvalidJoin("VisitNonTerminalParseNode", __LINE__);
    }
}

void AEJoinedTableBuilder::BuildJoin(PSNonTerminalType in_type, PSNonTerminalParseNode* in_node)
{
    // The children are the left operand, the right operand and the condition, in that order. The
    // condition is required for each join type that comes here.
    if (!HasJoinOperands(in_node, 3))
    {
        ThrowInvalidJoin("BuildJoin", __LINE__);
    }
    // Holds for left, right and full joins alike, and both operands get the same mark, not just
    // the side whose rows may be filled with nulls.
    const bool isOuterJoin = (PS_NT_INNER_JOIN != in_type);
    const AEJoinType joinType = TranslateJoinType(in_type);

    AETableRefBuilder operandBuilder(m_queryScope);
    AutoPtr<AERelationalExpr> left = operandBuilder.Build(in_node->GetChild(0));
    // Tested before the next line uses the pointer.
    if (left.IsNull())
    {
        ThrowInvalidJoin("BuildJoin", __LINE__);
    }
    left->SetIsOuterJoinExpr(isOuterJoin);
    AutoPtr<AERelationalExpr> right = operandBuilder.Build(in_node->GetChild(1));
    if (right.IsNull())
    {
        ThrowInvalidJoin("BuildJoin", __LINE__);
    }
    right->SetIsOuterJoinExpr(isOuterJoin);

    // Created without its condition, since the condition can only be built once there is a join
    // for the scope to name. SetJoinCond completes it below.
    AutoPtr<AEJoin> join(new AEJoin(joinType, std::move(left), std::move(right)));
    AutoPtr<AEBooleanExpr> condition;
    {
        // The scope names the join only while its condition is built, whatever way that ends.
        AECurrentJoinGuard currentJoin(m_queryScope, join.Get());
        AEBooleanExprBuilder conditionBuilder(m_queryScope);
        condition = conditionBuilder.Build(in_node->GetChild(2));
    }
    if (condition.IsNull())
    {
        ThrowInvalidJoin("BuildJoin", __LINE__);
    }
    // Only a nested query can refer to an enclosing one, so the pass is skipped for the outermost
    // query. It runs after the guard has ended and before the join takes the condition.
    if (!m_queryScope->IsTopMost())
    {
        AEBooleanExprOuterRefProcessor::Process(condition.Get(), m_queryScope);
    }
    join->SetJoinCond(std::move(condition));
    // Detach gives up ownership so that the same object can be held through its base type without
    // two owners.
    m_result = AutoPtr<AERelationalExpr>(join.Detach());
}

void AEJoinedTableBuilder::BuildCrossJoin(PSNonTerminalParseNode* in_node)
{
    // A cross join has no condition, so a third child is an error.
    if (!HasJoinOperands(in_node, 2))
    {
        ThrowInvalidJoin("BuildCrossJoin", __LINE__);
    }
    AETableRefBuilder operandBuilder(m_queryScope);
    AutoPtr<AERelationalExpr> left = operandBuilder.Build(in_node->GetChild(0));
    AutoPtr<AERelationalExpr> right = operandBuilder.Build(in_node->GetChild(1));
    // One test after both builds is enough, because neither operand is used in between.
    if (left.IsNull() || right.IsNull())
    {
        ThrowInvalidJoin("BuildCrossJoin", __LINE__);
    }
    m_result = AutoPtr<AERelationalExpr>(new AECrossJoin(std::move(left), std::move(right)));
}

void AEJoinedTableBuilder::BuildVSOuterJoin(PSNonTerminalParseNode* in_node)
{
    if (!HasJoinOperands(in_node, 1))
    {
        ThrowInvalidJoin("BuildVSOuterJoin", __LINE__);
    }
    PSParseNode* inner = in_node->GetChild(0);
    // The wrapped child has to be a node that can itself describe a join, so a terminal such as a
    // bare name is refused.
    if (PS_DT_NONTERMINAL != inner->GetDataType())
    {
        ThrowInvalidJoin("BuildVSOuterJoin", __LINE__);
    }
    // A second builder of this class on the same scope puts the wrapped node through the same
    // switch, so a type that is not a join is refused there. The wrapper leaves no node of its own
    // in the result.
    AEJoinedTableBuilder innerBuilder(m_queryScope);
    AutoPtr<AERelationalExpr> joined = innerBuilder.Build(inner);
    if (joined.IsNull())
    {
        ThrowInvalidJoin("BuildVSOuterJoin", __LINE__);
    }
    m_result = std::move(joined);
}

} // namespace SQLEngine
} // namespace Varav
