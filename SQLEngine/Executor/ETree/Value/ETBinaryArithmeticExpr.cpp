/*
 * Evaluates a binary arithmetic node by handing both operand values to a functor that computes the
 * result. The node keeps one request per operand, and the functor gets pointers to them once, in
 * the constructor. For each evaluation the operands are read into these same requests, and then
 * the functor fills the caller's request. The operator code only selects the node type and the log
 * text; the arithmetic depends on the functor supplied.
 */
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

#define ETBINARYARITHMETICEXPR_SOURCE "ETree/Value/ETBinaryArithmeticExpr"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The node type and log text of each operator, by its code.
struct ETArithmeticOperatorEntry
{
    ETNodeType m_nodeType;
    const wchar_t* m_logString;
};

// Indexed by the numeric value of the operator code, so the rows must stay in the order of
// SEArithmeticExprType. Both lookups refuse a code past the last row.
const ETArithmeticOperatorEntry kETArithmeticOperators[] = {
    {ET_NT_ADD, L"ETBinaryArithmeticExpr +"},
    {ET_NT_SUBTRACT, L"ETBinaryArithmeticExpr -"},
    {ET_NT_MULTIPLY, L"ETBinaryArithmeticExpr *"},
    {ET_NT_DIVIDE, L"ETBinaryArithmeticExpr \\"},
};

const size_t kETArithmeticOperatorCount = sizeof(kETArithmeticOperators) / sizeof(kETArithmeticOperators[0]);

} // namespace

ETBinaryArithmeticExpr::ETBinaryArithmeticExpr(SEArithmeticExprType in_operator, SqlTypeMetadata* in_leftType,
                                               SharedPtr<ETValueExpr> in_left, SqlTypeMetadata* in_rightType,
                                               SharedPtr<ETValueExpr> in_right,
                                               DSIExtBinaryValueFunctor* in_functor)
    : ETBinaryValueExpr(in_left, in_right), m_functor(nullptr), m_operator(in_operator)
{
    // The functor is the node's from here on, also when a type is refused below.
    AutoPtr<DSIExtBinaryValueFunctor> functor(in_functor);
    m_leftData.CreateSqlData(in_leftType, true);
    m_leftData.SetMaxSize(-1);
    m_rightData.CreateSqlData(in_rightType, true);
    m_rightData.SetMaxSize(-1);
    // Released to the plain member only after both operand values exist: the destructor does not
    // run when a constructor throws, so until here the AutoPtr has to free the functor.
    m_functor = functor.Detach();
    if (nullptr != m_functor)
    {
        // RetrieveData passes the functor only the result request, so this is how it reaches the
        // operands.
        m_functor->SetLeftData(&m_leftData);
        m_functor->SetRightData(&m_rightData);
    }
}

ETBinaryArithmeticExpr::~ETBinaryArithmeticExpr()
{
    delete m_functor;
}

void ETBinaryArithmeticExpr::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitBinaryArithmeticExpr(this);
}

ETNodeType ETBinaryArithmeticExpr::GetNodeType() const
{
    const size_t index = static_cast<size_t>(m_operator);
    if (index >= kETArithmeticOperatorCount)
    {
        SETHROW_INVALID_ARG_IN(ETBINARYARITHMETICEXPR_SOURCE);
    }
    return kETArithmeticOperators[index].m_nodeType;
}

varav_wstring ETBinaryArithmeticExpr::GetLogString() const
{
    const size_t index = static_cast<size_t>(m_operator);
    if (index >= kETArithmeticOperatorCount)
    {
        SETHROW_INVALID_ARG_IN(ETBINARYARITHMETICEXPR_SOURCE);
    }
    return varav_wstring(kETArithmeticOperators[index].m_logString);
}

// Clears the null flag and length of the previous evaluation, so that a null operand of one row
// does not linger in the next.
void ETBinaryArithmeticExpr::ResetCache()
{
    m_leftData.GetSqlData()->SetNull(false);
    m_leftData.GetSqlData()->SetLength(0);
    m_rightData.GetSqlData()->SetNull(false);
    m_rightData.GetSqlData()->SetLength(0);
}

// Has to run before the functor on each evaluation, since the functor works on what these two
// requests hold.
void ETBinaryArithmeticExpr::FetchOperands()
{
    CheckStackLeftPerRow();
    ResetCache();
    GetLeftOperand()->RetrieveData(m_leftData);
    GetRightOperand()->RetrieveData(m_rightData);
}

bool ETBinaryArithmeticExpr::RetrieveData(ETDataRequest& io_request)
{
    FetchOperands();
    // A node can be built without a functor and still be visited and logged; only evaluation
    // refuses it.
    if (nullptr == m_functor)
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", ETBINARYARITHMETICEXPR_SOURCE);
    }
    return m_functor->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
