#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"

#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtParameterValue.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETProcedureNames
{
const char kSource[] = "ETree/Relational/ETProcedure";

[[noreturn]] void ThrowLogicError(int in_line)
{
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, SEPlaceParams("ETProcedure", kSource, in_line));
}
} // namespace ETProcedureNames

ETProcedure::ETProcedure(DSIExtProcedure* in_procedure,
                         const std::vector<SqlTypeMetadata*>& in_parameterTypes,
                         AutoPtr<ETValueList> in_arguments, bool in_hasReturnMarker)
    : m_procedure(in_procedure), m_arguments(std::move(in_arguments)), m_currentResult(nullptr),
      m_isOpen(false), m_hasReturnMarker(in_hasReturnMarker)
{
    if ((nullptr == m_procedure) || m_arguments.IsNull())
    {
        ReleaseChild(m_arguments);
        SETHROW_INVALID_ARG_IN(ETProcedureNames::kSource);
    }
    // Copies: the algebra call the types come from may go before the tree does.
    for (SqlTypeMetadata* type : in_parameterTypes)
    {
        m_parameterTypes.emplace_back((nullptr == type) ? nullptr : new SqlTypeMetadata(*type));
    }
}

ETProcedure::~ETProcedure()
{
    ReleaseChild(m_arguments);
}

void ETProcedure::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitProcedure(this);
}

varav_wstring ETProcedure::GetLogString() const
{
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring name;
    m_procedure->GetCatalogName(catalog);
    m_procedure->GetSchemaName(schema);
    m_procedure->GetProcedureName(name);
    varav_wstring text("ETProcedure: ");
    if (0 != catalog.GetLength())
    {
        text += catalog;
        text += varav_wstring(".");
    }
    if (0 != schema.GetLength())
    {
        text += schema;
        text += varav_wstring(".");
    }
    text += name;
    return text;
}

uint32_t ETProcedure::GetChildCount() const
{
    return m_arguments->GetChildCount();
}

ETNode* ETProcedure::GetChild(uint32_t in_index) const
{
    return m_arguments->GetChild(in_index);
}

void ETProcedure::Open(DSI::DSICursorType in_cursorType)
{
    if (m_isOpen)
    {
        return;
    }
    // Open from the start: an opening that fails part-way (an argument's sub-query, the call, a
    // result) is closed again, so that the procedure and the arguments start from nothing next
    // time.
    m_isOpen = true;
    try
    {
        m_arguments->Open();
        Execute();

        DSI::IResults* results = GetProcedureResults();
        results->Reset();
        for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
             result = results->Next() ? results->GetCurrentResult() : nullptr)
        {
            if (DSI::DSI_RESULT_SET == result->GetResultType())
            {
                result->SetCursorType(in_cursorType);
            }
        }
        results->Reset();
        m_currentResult = nullptr;
        MoveToNextResult();
    }
    catch (...)
    {
        try
        {
            Close();
        }
        catch (...)
        {
            // The failure of the opening is the one to report.
        }
        m_isOpen = false;
        m_currentResult = nullptr;
        throw;
    }
}

void ETProcedure::Execute()
{
    const bool procedureReturns = m_procedure->HasReturnValue();
    const uint32_t argumentCount = m_arguments->GetChildCount();
    std::vector<DSIExtParameterValue> values;
    values.reserve(m_parameterTypes.size());

    // Which argument feeds the first type: the call's return-value marker and the procedure's
    // return value line up, or one of them is missing and the other is skipped.
    uint32_t firstArgument = 0;
    size_t firstType = 0;
    if (m_hasReturnMarker && !procedureReturns)
    {
        // The marker has nothing to receive: NULL, and the arguments after it feed the
        // procedure's parameters from its first.
        if (0 < argumentCount)
        {
            ETValueExpr* marker = m_arguments->GetItem(0);
            ETParameter* parameter =
                (ET_NT_PARAMETER == marker->GetNodeType()) ? marker->GetAsParameter() : nullptr;
            SqlData* output = (nullptr == parameter) ? nullptr : parameter->GetOutputData();
            if (nullptr != output)
            {
                output->SetNull(true);
            }
        }
        firstArgument = 1;
    }
    else if (!m_hasReturnMarker && procedureReturns && !m_parameterTypes.empty())
    {
        // The procedure still writes its return value: into a value without an expression.
        values.emplace_back(m_parameterTypes[0].get(), nullptr, true);
        firstType = 1;
    }

    for (size_t type = firstType; type < m_parameterTypes.size(); ++type)
    {
        const size_t argument = firstArgument + (type - firstType);
        if (argument >= argumentCount)
        {
            // The call was validated against the procedure's parameters; a shorter list here
            // means a tree that does not match its procedure.
            SETHROW_INVALID_ARG_IN(ETProcedureNames::kSource);
        }
        ETValueExpr* expression = m_arguments->GetItem(static_cast<uint32_t>(argument));
        bool isDefault = false;
        if (ET_NT_PARAMETER == expression->GetNodeType())
        {
            isDefault = expression->GetAsParameter()->IsDefaultValue();
        }
        values.emplace_back(m_parameterTypes[type].get(), expression, isDefault);
    }
    m_procedure->Execute(values);
}

bool ETProcedure::MoveToNextResult()
{
    DSI::IResults* results = GetProcedureResults();
    if (nullptr != m_currentResult)
    {
        results->Next();
    }
    m_currentResult = results->GetCurrentResult();
    return nullptr != m_currentResult;
}

DSI::IResult* ETProcedure::GetCurrentResult() const
{
    if (nullptr == m_currentResult)
    {
        ETProcedureNames::ThrowLogicError(__LINE__);
    }
    return m_currentResult;
}

void ETProcedure::Reset()
{
    m_arguments->Reset();
    DSI::IResults* results = GetProcedureResults();
    results->Reset();
    m_currentResult = results->GetCurrentResult();
}

void ETProcedure::Close()
{
    if (m_isOpen)
    {
        m_arguments->Close();
        m_procedure->Close();
        m_isOpen = false;
    }
}

uint16_t ETProcedure::GetColumnCount()
{
    DSI::IColumns* columns = GetCurrentResult()->GetSelectColumns();
    return (nullptr == columns) ? 0 : columns->GetColumnCount();
}

bool ETProcedure::GetDataNeeded(uint16_t in_column)
{
    return GetCurrentResult()->GetDataNeeded(in_column);
}

uint64_t ETProcedure::GetRowCount()
{
    return GetCurrentResult()->GetRowCount();
}

bool ETProcedure::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    if (nullptr == m_currentResult)
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", ETProcedureNames::kSource);
    }
    return m_currentResult->RetrieveData(in_column, io_request.GetSqlData(), io_request.GetOffset(),
                                         io_request.GetMaxSize());
}

bool ETProcedure::DoMove(const ETMoveRequest& in_request)
{
    if (nullptr == m_currentResult)
    {
        SETHROW_INVALID_OPR_IN("DoMove", ETProcedureNames::kSource);
    }
    return m_currentResult->Move(in_request.m_direction, in_request.m_offset);
}

DSI::IResults* ETProcedure::GetProcedureResults() const
{
    DSI::IResults* results = m_procedure->GetResults();
    if (nullptr == results)
    {
        ETProcedureNames::ThrowLogicError(__LINE__);
    }
    return results;
}

} // namespace SQLEngine
} // namespace Varav
