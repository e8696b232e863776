/*
 * Puts an aggregate function object and its single operand into the expression tree. The function
 * object supplies the name, the set quantifier and the result type; the node keeps a copy of the
 * name and a plain pointer to the result type, which belongs to the function. UpdateMetadata
 * passes the operand's type to the function and then fetches that pointer again, and GetMetadata
 * and GetColumnSize work from it.
 */
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECUSTOMAGGREGATEFN_SOURCE = "AETree/Value/AECustomAggregateFn";
}

AECustomAggregateFn::AECustomAggregateFn(Support::SharedPtr<DSIExtAggregateFunction> in_function,
                                         Support::SharedPtr<AEValueExpr> in_operand)
    : AEUnaryValueExpr(std::move(in_operand)), m_function(std::move(in_function)), m_outputMetadata(nullptr)
{
    try
    {
        // Tested inside the try block because the base class has already taken the operand by now,
        // so this failure needs the same unlinking as a failure in the calls below.
        if (m_function.IsNull())
        {
            SETHROW_INVALID_ARG_IN(AECUSTOMAGGREGATEFN_SOURCE);
        }
        m_function->GetName(m_functionName);
        m_outputMetadata = m_function->GetOutputMetadata();
    }
    catch (...)
    {
        // The operand stays its holders' alone, without a link to a node that never was.
        GetOperand()->SetParent(nullptr);
        throw;
    }
}

// The copy shares the function object and asks it for the result type again. That initializer
// reads m_function, so the class must declare m_function before m_outputMetadata.
AECustomAggregateFn::AECustomAggregateFn(const AECustomAggregateFn& in_other)
    : AEUnaryValueExpr(in_other), m_functionName(in_other.m_functionName), m_function(in_other.m_function),
      m_outputMetadata(m_function->GetOutputMetadata())
{
}

AECustomAggregateFn::~AECustomAggregateFn()
{
    // The result type stays the function's.
    m_outputMetadata = nullptr;
}

void AECustomAggregateFn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCustomAggregateFn(this);
}

varav_wstring AECustomAggregateFn::GetLogString() const
{
    varav_wstring text(L"AECustomAggregateFn: ");
    text += m_functionName;
    text += varav_wstring(L" ");
    text += AEUtils::GetSetQuantifierString(GetSetQuantifier());
    return text;
}

bool AECustomAggregateFn::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_CUSTOM_AGGREGATE_FN != in_other->GetNodeType()))
    {
        return false;
    }
    // The node type test above is what makes this static_cast valid.
    const AECustomAggregateFn* other = static_cast<const AECustomAggregateFn*>(in_other);
    // Names are compared with regard to case. The operand takes no part in the result.
    return m_functionName.IsEqual(other->m_functionName, true) &&
           (GetSetQuantifier() == other->GetSetQuantifier());
}

SESetQuantifier AECustomAggregateFn::GetSetQuantifier() const
{
    return m_function->GetSetQuantifier();
}

SqlTypeMetadata* AECustomAggregateFn::GetMetadata()
{
    // The function may have given no result type; that is reported here, on use, and not in the
    // constructor.
    if (nullptr == m_outputMetadata)
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AECUSTOMAGGREGATEFN_SOURCE);
    }
    return m_outputMetadata;
}

uint32_t AECustomAggregateFn::GetColumnSize()
{
    // The size of the function's result, not of its operand: an aggregate of a long text can
    // be a number.
    SqlTypeMetadata* type = GetMetadata();
    return type->GetColumnSize(type->GetLengthOrIntervalPrecision());
}

bool AECustomAggregateFn::UpdateMetadata(DSIExtDataEngineContext*)
{
    AEValueExpr* operand = GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN("UpdateMetadata", AECUSTOMAGGREGATEFN_SOURCE);
    }
    std::vector<SqlTypeMetadata*> operandTypes(1, operand->GetMetadata());
    // On refusal the pointer to the earlier result type is left as it was.
    if (!m_function->UpdateMetadata(operandTypes, false))
    {
        return false;
    }
    // Fetched again because the function may answer with a different metadata object after the
    // update.
    m_outputMetadata = m_function->GetOutputMetadata();
    return true;
}

} // namespace SQLEngine
} // namespace Varav
