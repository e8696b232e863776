/*
 * Forwards the life cycle calls of a one-operand expression to that operand, and keeps no open
 * state of its own. Each call checks the remaining stack before it descends, because nested
 * expressions recurse one level per node.
 */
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
    SECheckRowStackLeft();
    GetOperand()->Open();
}

void ETUnaryValueExpr::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
}

bool ETUnaryValueExpr::IsOpen() const
{
    SECheckRowStackLeft();
    return GetOperand()->IsOpen();
}

void ETUnaryValueExpr::Reset()
{
    SECheckRowStackLeft();
    GetOperand()->Reset();
}

} // namespace SQLEngine
} // namespace Varav
