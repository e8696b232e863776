/*
 * Passes the lifecycle calls of a two-operand value node on to both operands, left before right.
 * It counts as open only when both operands are open. Each of these calls checks the remaining
 * stack first, because it recurses down the expression tree and a deep expression could otherwise
 * exhaust it.
 */
#include "SQLEngine/Executor/ETree/Value/ETBinaryValueExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETBinaryValueExpr::ETBinaryValueExpr(SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right)
    : ETBinaryExprT<ETValueExpr, ETValueExpr, ETValueExpr, SharedPtr<ETValueExpr>, SharedPtr<ETValueExpr>>(
          in_left, in_right)
{
}

ETBinaryValueExpr::~ETBinaryValueExpr() {}

void ETBinaryValueExpr::Open()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Open();
    GetRightOperand()->Open();
}

void ETBinaryValueExpr::Close()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Close();
    GetRightOperand()->Close();
}

bool ETBinaryValueExpr::IsOpen() const
{
    SECheckRowStackLeft();
    return GetLeftOperand()->IsOpen() && GetRightOperand()->IsOpen();
}

void ETBinaryValueExpr::Reset()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Reset();
    GetRightOperand()->Reset();
}

} // namespace SQLEngine
} // namespace Varav
