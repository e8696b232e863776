#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;

namespace
{
const char* const AEUNARYRELATIONALEXPR_SOURCE = "AETree/AEUnaryRelationalExpr";
}

AEUnaryRelationalExpr::AEUnaryRelationalExpr(AutoPtr<AERelationalExpr> in_input)
    : AEUnaryExprT<AERelationalExpr, AERelationalExpr>(std::move(in_input))
{
}

AEUnaryRelationalExpr::AEUnaryRelationalExpr(const AEUnaryRelationalExpr& in_other)
    : AEUnaryExprT<AERelationalExpr, AERelationalExpr>(in_other)
{
}

void AEUnaryRelationalExpr::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    AERelationalExpr* input = GetOperand();
    if (nullptr == input)
    {
        SETHROW_INVALID_OPR_IN("SetDataNeeded", AEUNARYRELATIONALEXPR_SOURCE);
    }
    input->SetDataNeeded(in_column, in_isNeeded);
}
