#include "SQLEngine/Executor/ETree/Value/ETUnaryValueExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETUnaryValueExpr::ETUnaryValueExpr(SharedPtr<ETValueExpr> in_operand)
    : ETUnaryExprT<ETValueExpr, ETValueExpr, SharedPtr<ETValueExpr>>(in_operand)
{
}

ETUnaryValueExpr::~ETUnaryValueExpr() {}

void ETUnaryValueExpr::Open()
{
    SECheckStackLeft();
    GetOperand()->Open();
}

void ETUnaryValueExpr::Close()
{
    SECheckStackLeft();
    GetOperand()->Close();
}

bool ETUnaryValueExpr::IsOpen() const
{
    SECheckStackLeft();
    return GetOperand()->IsOpen();
}

void ETUnaryValueExpr::Reset()
{
    SECheckStackLeft();
    GetOperand()->Reset();
}

} // namespace SQLEngine
} // namespace Varav
