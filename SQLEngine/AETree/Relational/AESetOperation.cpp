#include "SQLEngine/AETree/Relational/AESetOperation.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"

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

AERelationalExpr* AESetOperation::GetPresentLeftOperand(const char* in_sourcePath) const
{
    AERelationalExpr* left = GetLeftOperand();
    if (nullptr == left)
    {
        AETHROW_INVALID_AET_IN(in_sourcePath);
    }
    return left;
}

void AESetOperation::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    AERelationalExpr* left = GetLeftOperand();
    AERelationalExpr* right = GetRightOperand();
    if ((nullptr == left) || (nullptr == right))
    {
        AETHROW_INVALID_AET_IN(AESETOPERATION_SOURCE);
    }
    left->SetDataNeeded(in_column, in_isNeeded);
    right->SetDataNeeded(in_column, in_isNeeded);
}

} // namespace SQLEngine
} // namespace Varav
