/*
 * Passes the cursor-like calls Open, Close, IsOpen and Reset on to the single boolean operand. It
 * keeps no open state of its own: IsOpen reports the operand's. Each call checks the remaining
 * stack before descending.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETUnaryBooleanExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"

namespace Varav
{
namespace SQLEngine
{

ETUnaryBooleanExpr::ETUnaryBooleanExpr(Support::AutoPtr<ETBooleanExpr> in_operand)
    : ETUnaryExprT(std::move(in_operand))
{
}

ETUnaryBooleanExpr::~ETUnaryBooleanExpr() {}

void ETUnaryBooleanExpr::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
}

bool ETUnaryBooleanExpr::IsOpen() const
{
    SECheckRowStackLeft();
    return m_operand->IsOpen();
}

void ETUnaryBooleanExpr::Reset()
{
    SECheckRowStackLeft();
    m_operand->Reset();
}

void ETUnaryBooleanExpr::Open()
{
    SECheckRowStackLeft();
    m_operand->Open();
}

} // namespace SQLEngine
} // namespace Varav
