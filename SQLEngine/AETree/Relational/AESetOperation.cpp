/*
 * Holds what the UNION, EXCEPT and INTERSECT nodes share: two operands and the ALL flag. Needed
 * data is marked by column position in both operands, through any nesting of set operations. The
 * search for a column source goes down the left side only and passes through EXCEPT and INTERSECT
 * nodes. A missing operand met on either route is reported as an invalid tree.
 */
#include "SQLEngine/AETree/Relational/AESetOperation.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESETOPERATION_SOURCE = "AETree/Relational/AESetOperation";
}

AESetOperation::AESetOperation(Support::AutoPtr<AERelationalExpr> in_left,
                               Support::AutoPtr<AERelationalExpr> in_right, bool in_isAllOptPresent)
    : AEBinaryRelationalExpr(std::move(in_left), std::move(in_right)), m_isAllOptPresent(in_isAllOptPresent)
{
}

AESetOperation::AESetOperation(const AESetOperation& in_other)
    : AEBinaryRelationalExpr(in_other), m_isAllOptPresent(in_other.m_isAllOptPresent)
{
}

bool AESetOperation::IsEqual(const AENode* in_other) const
{
    // The base comparison must stay first: the cast relies on it to have turned away a node of
    // another type.
    return AEBinaryRelationalExpr::IsEqual(in_other) &&
           (m_isAllOptPresent == static_cast<const AESetOperation*>(in_other)->m_isAllOptPresent);
}

// in_sourcePath is the source name placed in the exception, so the error can name the calling
// class rather than this one.
AERelationalExpr* AESetOperation::GetPresentLeftOperand(const char* in_sourcePath) const
{
    AERelationalExpr* left = GetLeftOperand();
    if (nullptr == left)
    {
        AETHROW_INVALID_AET_IN(in_sourcePath);
    }
    return left;
}

bool AESetOperation::IsSetOperationNode(const AERelationalExpr* in_node)
{
    const AENodeType type = in_node->GetNodeType();
    return (AE_NT_UNION == type) || (AE_NT_EXCEPT == type) || (AE_NT_INTERSECT == type);
}

void AESetOperation::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    // The rows of a long VALUES list are united one at a time, so set operations nest as deep
    // as the list is long: nested ones are walked in a loop, the left operand first.
    std::vector<AERelationalExpr*> pending(1, this);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        // A node of another type receives the call and handles its own subtree. The node that
        // started the walk must itself pass this test, or its own SetDataNeeded would be called
        // again without end; a new set operation type therefore has to be added to
        // IsSetOperationNode.
        if (!IsSetOperationNode(node))
        {
            node->SetDataNeeded(in_column, in_isNeeded);
            continue;
        }
        const AEBinaryRelationalExpr* operation = node->GetAsBinaryRelationalExpr();
        AERelationalExpr* left = operation->GetLeftOperand();
        AERelationalExpr* right = operation->GetRightOperand();
        if ((nullptr == left) || (nullptr == right))
        {
            AETHROW_INVALID_AET_IN(AESETOPERATION_SOURCE);
        }
        // The last node pushed is taken first: for (A UNION B) UNION C the calls reach A, then B,
        // then C.
        pending.push_back(right);
        pending.push_back(left);
    }
}

AERelationalExpr* AESetOperation::GetLeftColumnSource(const char* in_sourcePath) const
{
    AERelationalExpr* source = GetPresentLeftOperand(in_sourcePath);
    for (;;)
    {
        const AENodeType type = source->GetNodeType();
        // A UNION ends the descent and is returned itself. For (A INTERSECT B) EXCEPT C the result
        // is A, but for (A UNION B) EXCEPT C it is the UNION node.
        if ((AE_NT_EXCEPT != type) && (AE_NT_INTERSECT != type))
        {
            return source;
        }
        source = static_cast<AESetOperation*>(source->GetAsBinaryRelationalExpr())
                     ->GetPresentLeftOperand(in_sourcePath);
    }
}

} // namespace SQLEngine
} // namespace Varav
