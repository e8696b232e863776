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
    SECheckStackLeft();
    m_operand->Close();
}

bool ETUnaryBooleanExpr::IsOpen() const
{
    SECheckStackLeft();
    return m_operand->IsOpen();
}

void ETUnaryBooleanExpr::Reset()
{
    SECheckStackLeft();
    m_operand->Reset();
}

void ETUnaryBooleanExpr::Open()
{
    SECheckStackLeft();
    m_operand->Open();
}

} // namespace SQLEngine
} // namespace Varav
