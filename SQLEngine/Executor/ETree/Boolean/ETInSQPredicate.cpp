/*
 * Evaluates IN over a sub-query with a functor that compares the two buffers of the base class.
 * For each evaluation the left value is read once, the sub-query starts again, and each row is put
 * in the right buffer before the functor is called. The scan stops at the first match. The node
 * owns the functor and deletes it.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicate.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETInSQPredicate::ETInSQPredicate(SqlTypeMetadata* in_operandType, SharedPtr<ETValueExpr> in_left,
                                 AutoPtr<ETRelationalExpr> in_subQuery,
                                 AutoPtr<DSIExtBinaryBooleanFunctor> in_functor)
    : ETComplexBooleanExpr(in_operandType, in_left, std::move(in_subQuery)),
      m_moveRequest(DSI::DSI_DIR_NEXT, 0), m_functor(in_functor.Detach())
{
    if (nullptr != m_functor)
    {
        // The functor keeps working on these two buffers, so later reads only refill them and
        // nothing is passed on a call.
        m_functor->SetLeftData(&m_leftData);
        m_functor->SetRightData(&m_rightData);
    }
}

ETInSQPredicate::~ETInSQPredicate()
{
    delete m_functor;
}

void ETInSQPredicate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitInSQPredicate(this);
}

varav_wstring ETInSQPredicate::GetLogString() const
{
    return varav_wstring(L"ETInSQPredicate");
}

bool ETInSQPredicate::FetchNextRow()
{
    if (!GetRightOperand()->Move(m_moveRequest))
    {
        return false;
    }
    // FillRightData clears the NULL mark but not the length, so the last row's length is cleared
    // here.
    m_rightData.GetSqlData()->SetLength(0);
    FillRightData();
    return true;
}

ETBoolean ETInSQPredicate::Evaluate()
{
    CheckStackLeftPerRow();
    if (nullptr == m_functor)
    {
        SETHROW_INVALID_OPR_IN("Evaluate", "ETree/Boolean/ETInSQPredicate");
    }
    ResetCache();
    GetLeftOperand()->RetrieveData(m_leftData);
    GetRightOperand()->Reset();
    bool sawUnknown = false;
    while (FetchNextRow())
    {
        const ETBoolean answer = m_functor->Evaluate();
        if (answer.IsTrue())
        {
            return ET_TRUE;
        }
        if (answer.IsUnknown())
        {
            // Only remembered, since a later row may still match. Answers of false, unknown, true
            // give true; false, unknown, false give unknown; no rows at all give false.
            sawUnknown = true;
        }
    }
    return sawUnknown ? ET_UNKNOWN : ET_FALSE;
}

} // namespace SQLEngine
} // namespace Varav
