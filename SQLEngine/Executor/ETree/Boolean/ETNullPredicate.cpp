/*
 * Tests whether a value expression yields null, optionally counting an empty value as null too.
 * Open, Close, IsOpen and Reset pass straight to the operand, while Evaluate pulls its value into
 * a buffer reused for each row. The answer is true or false, never unknown.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETNullPredicate.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETNullPredicate::ETNullPredicate(SqlTypeMetadata* in_type, SharedPtr<ETValueExpr> in_operand,
                                 bool in_isEmptyStringNull)
    : ETUnaryExprT<ETBooleanExpr, ETValueExpr, SharedPtr<ETValueExpr>>(in_operand), m_value(nullptr),
      m_isEmptyStringNull(in_isEmptyStringNull)
{
    m_data.CreateSqlData(in_type, true);
    // Must follow CreateSqlData, which leaves the request's maximum size at 0.
    m_data.SetMaxSize(-1);
    // Borrowed from m_data, which keeps ownership; recreating the data there would leave this
    // pointer dangling.
    m_value = m_data.GetSqlData();
}

ETNullPredicate::~ETNullPredicate() {}

void ETNullPredicate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitNullPredicate(this);
}

varav_wstring ETNullPredicate::GetLogString() const
{
    return varav_wstring(L"ETNullPredicate");
}

void ETNullPredicate::Open()
{
    SECheckRowStackLeft();
    GetOperand()->Open();
}

void ETNullPredicate::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
}

bool ETNullPredicate::IsOpen() const
{
    SECheckRowStackLeft();
    return GetOperand()->IsOpen();
}

void ETNullPredicate::Reset()
{
    SECheckRowStackLeft();
    GetOperand()->Reset();
}

ETBoolean ETNullPredicate::Evaluate()
{
    CheckStackLeftPerRow();
    // Clears what the previous row left in the shared buffer, so an old null flag or length cannot
    // decide this row.
    m_value->SetNull(false);
    m_value->SetLength(0);
    GetOperand()->RetrieveData(m_data);
    if (m_value->IsNull())
    {
        return ET_TRUE;
    }
    // Only character and binary values can be empty: a fixed-size value keeps its size.
    if (m_isEmptyStringNull && (0 == m_value->GetLength()))
    {
        return ET_TRUE;
    }
    return ET_FALSE;
}

} // namespace SQLEngine
} // namespace Varav
