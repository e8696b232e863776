/*
 * Shared handling of boolean nodes with two boolean operands: opening, closing and resetting are
 * passed to the left operand, then the right. Each call first checks the remaining stack, because
 * a deeply nested condition recurses once per level.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETBinaryBooleanExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"

namespace Varav
{
namespace SQLEngine
{

ETBinaryBooleanExpr::ETBinaryBooleanExpr(Support::AutoPtr<ETBooleanExpr> in_left,
                                         Support::AutoPtr<ETBooleanExpr> in_right)
    : ETBinaryExprT(std::move(in_left), std::move(in_right))
{
}

ETBinaryBooleanExpr::~ETBinaryBooleanExpr() {}

void ETBinaryBooleanExpr::Close()
{
    SECheckRowStackLeft();
    m_leftOperand->Close();
    m_rightOperand->Close();
}

bool ETBinaryBooleanExpr::IsOpen() const
{
    SECheckRowStackLeft();
    // Open only when both operands are; the right one is not asked if the left is closed.
    return m_leftOperand->IsOpen() && m_rightOperand->IsOpen();
}

void ETBinaryBooleanExpr::Reset()
{
    SECheckRowStackLeft();
    m_leftOperand->Reset();
    m_rightOperand->Reset();
}

void ETBinaryBooleanExpr::Open()
{
    SECheckRowStackLeft();
    m_leftOperand->Open();
    m_rightOperand->Open();
}

} // namespace SQLEngine
} // namespace Varav
