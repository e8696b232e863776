/*
 * Holds the steps shared by comparisons of one left value with the rows of a sub-query under ALL
 * or ANY. StartEvaluation rewinds the sub-query and reads the left value; FetchNextRow then brings
 * in one right value per call until the rows run out. The null tests look at the buffers those
 * steps filled.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETQuantifiedComparison::ETQuantifiedComparison(SEQuantifierType in_quantifier,
                                               SqlTypeMetadata* in_operandType,
                                               SharedPtr<ETValueExpr> in_left,
                                               AutoPtr<ETRelationalExpr> in_subQuery)
    : ETComplexBooleanExpr(in_operandType, in_left, std::move(in_subQuery)), m_quantifier(in_quantifier),
      m_moveRequest(DSI::DSI_DIR_NEXT, 0)
{
}

ETQuantifiedComparison::~ETQuantifiedComparison() {}

void ETQuantifiedComparison::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitQuantifiedComparison(this);
}

varav_wstring ETQuantifiedComparison::GetLogString() const
{
    return varav_wstring(L"ETQuantifiedComparison ") +
           GetQuantifierName("ETree/Boolean/ETQuantifiedComparison");
}

varav_wstring ETQuantifiedComparison::GetQuantifierName(const char* in_path) const
{
    switch (m_quantifier)
    {
    case SE_QUANT_ALL:
        return varav_wstring(L"ALL");
    case SE_QUANT_ANY:
        return varav_wstring(L"ANY");
    }
    // Reached only when the stored quantifier is neither enumerator, so a bad value raises an
    // error instead of giving an empty name.
    throw SEInvalidArgumentException(SI_EK_INVALID_ARG, SEPlaceParams("GetLogString", in_path, __LINE__));
}

void ETQuantifiedComparison::StartEvaluation()
{
    CheckStackLeftPerRow();
    ResetCache();
    // The sub-query restarts for each evaluation, since the previous one may have left it part way
    // through its rows.
    GetRightOperand()->Reset();
    GetLeftOperand()->RetrieveData(m_leftData);
}

// Advances without reading the right value, for when only the existence of a row matters.
bool ETQuantifiedComparison::MoveToNextRow()
{
    return GetRightOperand()->Move(m_moveRequest);
}

bool ETQuantifiedComparison::FetchNextRow()
{
    if (!GetRightOperand()->Move(m_moveRequest))
    {
        return false;
    }
    // Drops the length of the previous row's value before the buffer is filled again.
    m_rightData.GetSqlData()->SetLength(0);
    FillRightData();
    return true;
}

bool ETQuantifiedComparison::IsLeftNull() const
{
    return m_leftData.GetSqlData()->IsNull();
}

// Describes the current row only after FetchNextRow has returned true.
bool ETQuantifiedComparison::IsRightNull() const
{
    return m_rightData.GetSqlData()->IsNull();
}

} // namespace SQLEngine
} // namespace Varav
