/*
 * Compares two value expressions for each row. The node owns two data buffers and a functor that
 * is wired to them once, in the constructor. Evaluate clears the buffers, lets each operand write
 * its value into its own buffer and then asks the functor for the result. Open, Close and Reset
 * are passed to both operands after a stack check.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETComparison::ETComparison(SEComparisonType in_type, SqlTypeMetadata* in_operandType,
                           SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right,
                           DSIExtBinaryBooleanFunctor* in_functor)
    : ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueExpr, SharedPtr<ETValueExpr>, SharedPtr<ETValueExpr>>(
          in_left, in_right),
      m_type(in_type), m_functor(nullptr)
{
    // The functor is the node's from here on, also when the type is refused below.
    AutoPtr<DSIExtBinaryBooleanFunctor> functor(in_functor);
    m_leftData.CreateSqlData(in_operandType, true);
    m_leftData.SetMaxSize(-1);
    m_rightData.CreateSqlData(in_operandType, true);
    m_rightData.SetMaxSize(-1);
    // Given up by the local holder only once both buffers exist. If creating one throws, the
    // node's destructor does not run, and the holder is what frees the functor.
    m_functor = functor.Detach();
    if (nullptr != m_functor)
    {
        // The functor keeps working on these two members, so they have to stay at the same address
        // as long as it is used.
        m_functor->SetLeftData(&m_leftData);
        m_functor->SetRightData(&m_rightData);
    }
}

ETComparison::~ETComparison()
{
    delete m_functor;
}

void ETComparison::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitComparison(this);
}

varav_wstring ETComparison::GetLogString() const
{
    return varav_wstring(L"ETComparison: ") + SEGetStringForComparisonType(m_type);
}

void ETComparison::Open()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Open();
    GetRightOperand()->Open();
}

void ETComparison::Close()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Close();
    GetRightOperand()->Close();
}

bool ETComparison::IsOpen() const
{
    SECheckRowStackLeft();
    return GetLeftOperand()->IsOpen() && GetRightOperand()->IsOpen();
}

void ETComparison::Reset()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Reset();
    GetRightOperand()->Reset();
}

// Clears the null flags and lengths left by the previous row, so that a null seen there does not
// carry over into the next comparison.
void ETComparison::ResetCache()
{
    CheckStackLeftPerRow();
    m_leftData.GetSqlData()->SetNull(false);
    m_leftData.GetSqlData()->SetLength(0);
    m_rightData.GetSqlData()->SetNull(false);
    m_rightData.GetSqlData()->SetLength(0);
}

ETBoolean ETComparison::Evaluate()
{
    // Must come before the operands are read, or it would wipe the values just retrieved.
    ResetCache();
    GetLeftOperand()->RetrieveData(m_leftData);
    GetRightOperand()->RetrieveData(m_rightData);
    // The constructor accepts a null functor, so a node without one can be built and logged, but
    // evaluating it throws.
    if (nullptr == m_functor)
    {
        SETHROW_INVALID_OPR_IN("Evaluate", "ETree/Boolean/ETComparison");
    }
    return m_functor->Evaluate();
}

} // namespace SQLEngine
} // namespace Varav
