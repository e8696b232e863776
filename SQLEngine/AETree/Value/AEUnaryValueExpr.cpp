/*
 * Lets a one-operand expression answer column questions with its operand's properties. Two helpers
 * choose the node that answers: OperandFor passes over a chain of negations, and TypedOperandFor
 * does the same but stops at the innermost negation when an unsigned integer lies beneath. Type
 * and column size go through the second, the other properties through the first. A chain that ends
 * without an operand raises an invalid-operation error.
 */
#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEUNARYVALUEEXPR_SOURCE = "AETree/Value/AEUnaryValueExpr";
}

AEUnaryValueExpr::AEUnaryValueExpr() {}

AEUnaryValueExpr::AEUnaryValueExpr(Support::SharedPtr<AEValueExpr> in_operand) : ShapeT(std::move(in_operand))
{
}

AEUnaryValueExpr::AEUnaryValueExpr(const AEUnaryValueExpr& in_other) : ShapeT(in_other) {}

AEUnaryValueExpr::~AEUnaryValueExpr() {}

// The argument serves only to name the calling method in the error.
AEValueExpr* AEUnaryValueExpr::OperandFor(const char* in_operation) const
{
    // A negation answers with its operand's column, so a chain of negations is passed over here
    // rather than asked level by level.
    AEValueExpr* operand = GetOperand();
    // The walk starts at the operand, not at this node: asked on the outer negation of -(-x), it
    // steps over the inner one and returns x.
    while ((nullptr != operand) && (AE_NT_NEGATE == operand->GetNodeType()))
    {
        // The cast relies on every node of type AE_NT_NEGATE being derived from AEUnaryValueExpr.
        operand = static_cast<AEUnaryValueExpr*>(operand)->GetOperand();
    }
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN(in_operation, AEUNARYVALUEEXPR_SOURCE);
    }
    return operand;
}

AEValueExpr* AEUnaryValueExpr::TypedOperandFor(const char* in_operation) const
{
    // As OperandFor, except that the negation of an unsigned integer has a type of its own (a
    // signed one): the innermost negation answers for such an operand.
    AEValueExpr* negation = nullptr;
    AEValueExpr* operand = GetOperand();
    while ((nullptr != operand) && (AE_NT_NEGATE == operand->GetNodeType()))
    {
        // Overwritten at each level, so it ends as the innermost negation below this node. For
        // -(-(-u)) asked at the top, that is the one directly around u. It stays null when the
        // direct operand is no negation, and then the operand itself answers.
        negation = operand;
        operand = static_cast<AEUnaryValueExpr*>(operand)->GetOperand();
    }
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN(in_operation, AEUNARYVALUEEXPR_SOURCE);
    }
    if (nullptr != negation)
    {
        const Support::SqlTypeMetadata* type = operand->GetMetadata();
        // An operand that reports no type yet fails this test and answers for itself.
        if ((nullptr != type) && type->IsIntegerType() && type->IsUnsigned())
        {
            return negation;
        }
    }
    return operand;
}

int32_t AEUnaryValueExpr::GetSearchable()
{
    return OperandFor("GetSearchable")->GetSearchable();
}

uint32_t AEUnaryValueExpr::GetColumnSize()
{
    return TypedOperandFor("GetColumnSize")->GetColumnSize();
}

bool AEUnaryValueExpr::IsAutoUnique()
{
    return OperandFor("IsAutoUnique")->IsAutoUnique();
}

bool AEUnaryValueExpr::IsCaseSensitive()
{
    return OperandFor("IsCaseSensitive")->IsCaseSensitive();
}

int32_t AEUnaryValueExpr::IsNullable()
{
    return OperandFor("IsNullable")->IsNullable();
}

int32_t AEUnaryValueExpr::GetCollatingCoercibility()
{
    return OperandFor("GetCollatingCoercibility")->GetCollatingCoercibility();
}

Support::SharedPtr<DSI::ICollation> AEUnaryValueExpr::GetCollation()
{
    return OperandFor("GetCollation")->GetCollation();
}

Support::SqlTypeMetadata* AEUnaryValueExpr::GetMetadata()
{
    return TypedOperandFor("GetMetadata")->GetMetadata();
}

DSI::DSIColumnMetadata* AEUnaryValueExpr::GetColumnMetadata()
{
    return OperandFor("GetColumnMetadata")->GetColumnMetadata();
}

} // namespace SQLEngine
} // namespace Varav
