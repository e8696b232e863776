/*
 * Evaluates a unary arithmetic operator by fetching the operand into a buffer of the node and
 * letting a functor compute from it. The functor is given that buffer once, at construction, so
 * each row must fill it before the functor runs.
 */
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/DSIExtUnaryValueFunctor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETUnaryArithmeticExpr::ETUnaryArithmeticExpr(SqlTypeMetadata* in_type, SharedPtr<ETValueExpr> in_operand,
                                             DSIExtUnaryValueFunctor* in_functor)
    : ETUnaryValueExpr(in_operand), m_functor(nullptr)
{
    // The functor is the node's from here on, also when the type is refused below.
    AutoPtr<DSIExtUnaryValueFunctor> functor(in_functor);
    m_operandData.CreateSqlData(in_type, true);
    m_operandData.SetMaxSize(-1);
    // Ownership moves only after the calls that may throw: the destructor does not run for a
    // half-built node, so until here the AutoPtr has to free the functor.
    m_functor = functor.Detach();
    if (nullptr != m_functor)
    {
        // The functor works on this member's address, so the node must stay where it is while the
        // functor is in use.
        m_functor->SetData(&m_operandData);
    }
}

ETUnaryArithmeticExpr::~ETUnaryArithmeticExpr()
{
    delete m_functor;
}

void ETUnaryArithmeticExpr::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitUnaryArithmeticExpr(this);
}

varav_wstring ETUnaryArithmeticExpr::GetLogString() const
{
    return varav_wstring(L"ETUnaryArithmeticExpr - (unary)");
}

bool ETUnaryArithmeticExpr::FetchOperandIsNull()
{
    CheckStackLeftPerRow();
    SqlData* operand = m_operandData.GetSqlData();
    // The buffer is reused for each row, so the null flag and length of the previous row are
    // cleared first.
    operand->SetNull(false);
    operand->SetLength(0);
    GetOperand()->RetrieveData(m_operandData);
    return operand->IsNull();
}

bool ETUnaryArithmeticExpr::RetrieveData(ETDataRequest& io_request)
{
    if (FetchOperandIsNull())
    {
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    // The constructor accepts a null functor; it is refused only here, when an operand that is not
    // null needs it.
    if (nullptr == m_functor)
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", "ETree/Value/ETUnaryArithmeticExpr");
    }
    return m_functor->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
