/*
 * Runs one statement from its prepare to its release. The constructor prepares it in an execution
 * context, and the two Execute overloads then send it once, or once per parameter set, gathering
 * results in m_results and the errors of failed sets in m_setErrors. Values sent at execution take
 * another path: PushParamData stores their pieces in the context's cache and
 * FinalizePushedParamData joins them, which has to happen before Execute has the client read them.
 * The query text is kept because the statement may have to be prepared again.
 */
#include "Vidovev/POQueryExecutor.h"

#include "DSI/BadDefaultParamException.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IParameterSource.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "DSI/Client/IResult.h"
#include "Support/DiagState.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Vidovev/IExecutionContext.h"

#include <sql.h>

#include <cstring>
#include <memory>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POQueryExecutor";

[[noreturn]] void RaisePushedDataError(const char* in_key)
{
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring(in_key));
}

} // namespace

POQueryExecutor::POQueryExecutor(const std::string& in_sql, IPOClient& in_client, Support::ILogger& in_log,
                                 uint32_t in_queryTimeout, const POCancelFlag& in_cancelFlag)
    : m_query(in_sql), m_client(in_client), m_log(in_log), m_cancelFlag(in_cancelFlag),
      m_context(in_client.CreateExecutionContext())
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    // Timeout and cancel flag go in before Prepare, so that the prepare request already runs with
    // both.
    m_context->SetQueryTimeout(in_queryTimeout);
    m_context->SetCancelFlag(in_cancelFlag);
    m_client.RefuseIfConnectionLost();
    m_results.AddResult(m_client.Prepare(m_query, *m_context));
}

POQueryExecutor::~POQueryExecutor()
{
    // The context first: it closes the server statement while the results are still here.
    m_context.reset();
    m_results.Clear();
}

uint16_t POQueryExecutor::GetNumParams()
{
    return m_context->IsParameterized() ? m_context->GetNumParams() : 0;
}

// Runs the statement for the given sets and records one status per set, in their order. A failed
// set does not stop the later ones. The call throws the first error only if no set produced a
// result; otherwise the statuses are what tells of failures.
void POQueryExecutor::Execute(const std::vector<std::vector<POParameterValue>>& in_sets,
                              std::vector<POParamSetStatus>& out_statuses)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute");
    }
    m_client.RefuseIfConnectionLost();
    ClearResults();
    m_setErrors.clear();
    out_statuses.clear();
    // Without parameters or sets there is a single run as set 1. Its error goes straight to the
    // caller, and out_statuses stays empty.
    if (in_sets.empty() || !m_context->IsParameterized())
    {
        TakeFreshStatementIfAbandoned();
        AddResult(m_client.Execute(*m_context, 1, std::vector<POParameterValue>()));
        return;
    }
    for (size_t i = 0; i < in_sets.size(); ++i)
    {
        // Set numbers start at 1, so in_sets[0] runs as set 1; the same number becomes the row
        // number of its error.
        out_statuses.push_back(RunSet(static_cast<uint32_t>(i + 1), in_sets[i]) ? PO_PARAM_SET_SUCCESS
                                                                                : PO_PARAM_SET_ERROR);
    }
    // RunSet leaves either a result or an error behind, and at least one set ran, so without
    // results there is a first error to throw.
    if (0 == m_results.GetResultsCount())
    {
        throw m_setErrors.front();
    }
}

// Prepares the query again if the server statement was given up, for example after a timeout. The
// new statement is moved into m_context instead of replacing the context, since the pushed values
// and the result columns are reached through m_context.
void POQueryExecutor::TakeFreshStatementIfAbandoned()
{
    if (!m_context->IsServerStatementAbandoned())
    {
        return;
    }
    std::unique_ptr<IExecutionContext> fresh(m_client.CreateExecutionContext());
    fresh->SetQueryTimeout(m_context->GetQueryTimeout());
    fresh->SetCancelFlag(m_cancelFlag);
    // The prepare's own result describes nothing the application does not have already.
    std::unique_ptr<DSI::IResult>(m_client.Prepare(m_query, *fresh));
    // Has to come before fresh goes out of scope, because the statement just prepared belongs to
    // it until then.
    m_context->TakeServerStatement(*fresh);
}

void POQueryExecutor::ClearResults()
{
    m_results.Clear();
    // No result reads by the statement's columns any more: the next answer may describe others.
    m_context->HoldResultColumns(false);
}

void POQueryExecutor::AddResult(DSI::IResult* in_result)
{
    m_results.AddResult(in_result);
    // The result reads its rows by the statement's columns: a later set of this execution
    // answered with other columns fails rather than change them under it.
    m_context->HoldResultColumns(true);
}

// Runs one set and turns its failure into a stored error and false, so that the caller can go on
// with the next set. Exceptions other than ErrorException are not caught and end the whole
// execution.
bool POQueryExecutor::RunSet(uint32_t in_setNumber, const std::vector<POParameterValue>& in_values)
{
    try
    {
        // A set that timed out leaves the server statement to the run it may still make.
        TakeFreshStatementIfAbandoned();
        AddResult(m_client.Execute(*m_context, in_setNumber, in_values));
        return true;
    }
    catch (ErrorException& e)
    {
        if (Support::DIAG_OPERATION_CANCELED == e.GetStateKey())
        {
            // A canceled statement runs no further set.
            throw;
        }
        // Set before the copy is stored, so the error kept in m_setErrors names the set it came
        // from.
        e.SetRowNumber(static_cast<int>(in_setNumber));
        m_setErrors.push_back(e);
        return false;
    }
}

// Does the same for sets supplied by an iterator, writing statuses under the iterator's own set
// index. If some sets succeed, the errors of the others are posted to the warning listener and the
// call returns normally.
void POQueryExecutor::Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                              DSI::IParameterSetIter*, DSI::IParameterSetStatusSet* in_statuses)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute");
    }
    m_client.RefuseIfConnectionLost();
    ClearResults();
    m_setErrors.clear();
    if (!m_context->IsParameterized() || in_inputs->IsEmpty())
    {
        TakeFreshStatementIfAbandoned();
        AddResult(m_client.Execute(*m_context, 1, std::vector<POParameterValue>()));
        return;
    }
    std::vector<DSI::IParameterSource*> sources;
    while (in_inputs->Next())
    {
        const uint32_t set = in_inputs->GetParameterSetIndex();
        DSI::IParameterSet* parameters = in_inputs->GetParameterSet();
        parameters->GetParamSources(sources);
        // A value per parameter number; a parameter sent at execution has no value here, the
        // client reads its pieces from the cache under (set, number).
        std::vector<POParameterValue> values(parameters->GetTotalNumParams(),
                                             POParameterValue{SQL_VARCHAR, nullptr});
        for (DSI::IParameterSource* source : sources)
        {
            const uint16_t number = source->GetParameterNumber();
            // Thrown outside RunSet, so a default value ends the whole execution at once and is
            // not recorded as the failure of one set.
            if (source->IsInputDefaultValue())
            {
                throw DSI::BadDefaultParamException(
                    varav_wstring("DefaultParamNotAllowed"),
                    std::vector<varav_wstring>(1, varav_wstring(std::to_string(number))),
                    static_cast<int>(set), static_cast<int>(number));
            }
            // Guards the index below: number 0 would wrap around, and a number above the count
            // would write past the vector.
            if ((0 == number) || (number > values.size()))
            {
                continue;
            }
            // SQL NULL and a pushed value both end up as a null pointer here, but the entry still
            // carries the SQL type of the source.
            Support::SqlData* value = source->IsPushedValue() ? nullptr : source->GetInputSqlData();
            if ((nullptr != value) && value->IsNull())
            {
                value = nullptr;
            }
            // Numbers start at 1: parameter 3 fills values[2].
            values[number - 1] = POParameterValue{source->GetSqlType(), value};
        }
        if (RunSet(set, values))
        {
            in_statuses->SetStatus(set, DSI::DSI_PARAM_SET_SUCCESS);
        }
        else
        {
            in_statuses->SetStatus(set, DSI::DSI_PARAM_SET_ERROR);
        }
    }
    // The error list is checked too, because an iterator that yields no set leaves neither results
    // nor errors, and front() needs an element.
    if ((0 == m_results.GetResultsCount()) && !m_setErrors.empty())
    {
        // Nothing ran: the first failure ends the execution, the others are told beside it.
        for (size_t i = 1; i < m_setErrors.size(); ++i)
        {
            in_warnings->PostError(m_setErrors[i]);
        }
        throw m_setErrors.front();
    }
    for (ErrorException& error : m_setErrors)
    {
        in_warnings->PostError(error);
    }
}

// Unpacks one piece from its source and passes it to the overload below, which copies the bytes;
// the source's buffer is not needed after the call.
void POQueryExecutor::PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece)
{
    if (in_piece->IsInputDefaultValue())
    {
        const uint16_t number = in_piece->GetParameterNumber();
        throw DSI::BadDefaultParamException(
            varav_wstring("DefaultParamNotAllowed"),
            std::vector<varav_wstring>(1, varav_wstring(std::to_string(number))),
            static_cast<int>(in_setNumber), static_cast<int>(number));
    }
    uint32_t length = in_piece->GetLength();
    const void* data = in_piece->GetInputData(length);
    PushParamData(in_setNumber, in_piece->GetParameterNumber(), in_piece->GetSqlType(), data, length);
}

void POQueryExecutor::PopulateParameters(DSI::IParameterManager* in_manager)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "PopulateParameters");
    }
    if (m_context->IsParameterized())
    {
        m_context->PopulateParameters(in_manager);
    }
}

// Answers from the statement's column metadata, not from the gathered results, so it does not
// depend on an execution having taken place. Missing metadata and zero columns both mean no result
// set.
bool POQueryExecutor::HasResultSet()
{
    DSI::IColumns* columns = m_context->GetColumnMetadata();
    return (nullptr != columns) && (0 != columns->GetColumnCount());
}

void POQueryExecutor::SetQueryTimeout(uint32_t in_seconds)
{
    // The context is the only place that keeps the timeout; TakeFreshStatementIfAbandoned copies
    // it from there to a new context.
    m_context->SetQueryTimeout(in_seconds);
}

// Appends a copy of one piece under set and parameter number, creating the entry on first use.
// Pieces must arrive in order, as they are later joined in the order pushed. A null in_data stands
// for SQL NULL, whatever length is passed.
void POQueryExecutor::PushParamData(uint32_t in_setIndex, uint16_t in_parameterNumber, int16_t in_sqlType,
                                    const void* in_data, uint32_t in_length)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "PushParamData");
    }
    SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference reference =
        m_context->GetParameterCacheReference();
    SQLEngine::PushedParamData piece = {in_sqlType, in_length, nullptr};
    if (nullptr != in_data)
    {
        // At least one byte is allocated so that an empty value has a non-null pointer; a null
        // pointer is how SQL NULL is recognised later. The buffer is then owned through the cache
        // entry.
        piece.m_data = new uint8_t[(0 == in_length) ? 1 : in_length];
        if (0 != in_length)
        {
            memcpy(piece.m_data, in_data, in_length);
        }
    }
    else
    {
        piece.m_length = 0;
    }
    reference.GetParameterCache()[in_setIndex][in_parameterNumber].push_back(piece);
}

// Replaces the pieces of each pushed parameter by a single joined one: pieces of 3 and 4 bytes
// become one of 7. Calling it again changes nothing, as parameters with one piece are skipped.
void POQueryExecutor::FinalizePushedParamData()
{
    SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference reference =
        m_context->GetParameterCacheReference();
    for (auto& set : reference.GetParameterCache())
    {
        for (auto& parameter : set.second)
        {
            std::list<SQLEngine::PushedParamData>& pieces = parameter.second;
            if (pieces.empty())
            {
                RaisePushedDataError("InvalidPushedParamConversion");
            }
            if (1 == pieces.size())
            {
                continue;
            }
            const int16_t type = pieces.front().m_sqlType;
            const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
            // Reached only with two or more pieces, so a fixed-length value sent whole has already
            // passed above.
            if (!types.IsAnyCharacterType(type) && !types.IsBinaryType(type))
            {
                RaisePushedDataError("CantPushFixedLengthDataInParts");
            }
            // Summed in 64 bits because the lengths are 32-bit: two pieces of 3,000,000,000 bytes
            // give 6,000,000,000, which is caught below instead of wrapping around. These checks
            // come before any buffer is freed, so an error leaves the parameter's pieces as they
            // were.
            uint64_t total = 0;
            for (const SQLEngine::PushedParamData& piece : pieces)
            {
                if (piece.m_sqlType != type)
                {
                    RaisePushedDataError("InvalidPushedParamConversion");
                }
                total += piece.m_length;
                if (total > UINT32_MAX)
                {
                    RaisePushedDataError("PushedParamDataTooLarge");
                }
            }
            // No terminating zero: the joined value is exactly the bytes the application sent.
            SQLEngine::PushedParamData joined = {type, static_cast<uint32_t>(total),
                                                 new uint8_t[(0 == total) ? 1 : total]};
            uint64_t position = 0;
            for (SQLEngine::PushedParamData& piece : pieces)
            {
                // A null piece has length 0 and adds nothing, so position ends exactly at total.
                if (nullptr != piece.m_data)
                {
                    memcpy(joined.m_data + position, piece.m_data, piece.m_length);
                    position += piece.m_length;
                    delete[] piece.m_data;
                    piece.m_data = nullptr;
                }
            }
            // The old buffers were released in the loop above, so the entries can be dropped; the
            // joined buffer now belongs to the cache.
            pieces.clear();
            pieces.push_back(joined);
        }
    }
}

// Only marks the context as canceled. Once a request fails with the canceled state, RunSet
// rethrows that error, and this is what keeps further sets from running.
void POQueryExecutor::CancelExecute()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CancelExecute");
    }
    m_context->SetIsCanceled(true);
}

// Neither Execute overload calls this, so the caller has to lift an earlier cancel mark before
// running the statement again.
void POQueryExecutor::ClearCancel()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ClearCancel");
    }
    m_context->SetIsCanceled(false);
}

} // namespace Vidovev
} // namespace Varav
