// One prepared statement of a Vidovev connection: prepared on the server when made, executed
// once per parameter set, with parameter data pushed in pieces at execution time; its server
// statement is closed when it goes. The ODBC layer runs it as the statement's query executor.
#ifndef VARAV_VIDOVEV_POQUERYEXECUTOR_H
#define VARAV_VIDOVEV_POQUERYEXECUTOR_H

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IQueryExecutor.h"
#include "Support/ErrorException.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POCancelFlag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class IExecutionContext;

// The outcome of one parameter set.
enum POParamSetStatus
{
    PO_PARAM_SET_SUCCESS = 0,
    PO_PARAM_SET_ERROR = 1
};

class POQueryExecutor : public DSI::IQueryExecutor
{
public:
    // Prepares the text (UTF-8) on the server within the statement's query time-out (seconds,
    // 0: none); a failure leaves nothing behind. Every request of the executor (the prepare,
    // the executes, the fetches of their results) is made for the statement whose cancel flag
    // is given: once it is set, none is sent any more, and the one in progress ends, with HY008.
    POQueryExecutor(const std::string& in_sql, IPOClient& in_client, Support::ILogger& in_log,
                    uint32_t in_queryTimeout = 0, const POCancelFlag& in_cancelFlag = POCancelFlag());

    // Closes the server statement.
    virtual ~POQueryExecutor();

    // Runs the statement once per parameter set (once without parameters), each set in a
    // request of its own. A failing set is recorded and the next sets still run; when every
    // set failed, the first failure is raised.
    void Execute(const std::vector<std::vector<POParameterValue>>& in_sets,
                 std::vector<POParamSetStatus>& out_statuses);

    // Runs the statement once per parameter set the input walk yields (once without
    // parameters), each set in a request of its own; a failing set is posted to in_warnings
    // and marked in error, and the next sets still run. When every set failed, the first
    // failure is raised.
    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;

    // Keeps one piece of a value sent at execution under (set number, parameter number), the
    // key the execute reads it under; a default value is refused.
    void PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece) override;

    // Hands the manager to the context when the statement has parameters.
    void PopulateParameters(DSI::IParameterManager* in_manager) override;

    // Whether the prepared statement's signature has columns.
    bool HasResultSet() override;

    // Applies to the following executes and to fetching their rows.
    void SetQueryTimeout(uint32_t in_seconds) override;

    // The failure of each set that failed, in set order.
    const std::vector<Support::ErrorException>& GetSetErrors() const { return m_setErrors; }

    // The results of the last execute, one per set that succeeded, positioned on the first;
    // before the first execute, the description of the prepared statement.
    DSI::IResults* GetResults() override { return &m_results; }

    uint16_t GetNumParams() override;

    // Stores one piece of a parameter's data under (1-based set index, 1-based parameter
    // number), the key the client reads it under.
    void PushParamData(uint32_t in_setIndex, uint16_t in_parameterNumber, int16_t in_sqlType,
                       const void* in_data, uint32_t in_length);

    // Checks and joins the pieces of every parameter: several pieces are allowed for character
    // and binary data only, of one type, at most 4 GiB in all; the joined value equals the
    // same value sent whole.
    void FinalizePushedParamData() override;

    // The end of a pending execution that never ran (a need-data phase left): its pushed data
    // are dropped. Nothing of this statement is in progress on the server then; a cancel of
    // its running work reaches its requests through the statement's cancel flag, and the
    // exchange in progress on the connection may be another statement's.
    void CancelExecute() override;
    void ClearCancel() override;

    const std::string& GetQuery() const { return m_query; }
    IExecutionContext& GetContext() { return *m_context; }

    POQueryExecutor(const POQueryExecutor&) = delete;
    POQueryExecutor& operator=(const POQueryExecutor&) = delete;

private:
    // Runs one set; a failure is recorded for it (row = the set number) unless the statement
    // was canceled, which ends the execution. True when it succeeded.
    bool RunSet(uint32_t in_setNumber, const std::vector<POParameterValue>& in_values);

    // The results of the last execution go; the statement's columns may change with the next
    // answer (IExecutionContext::HoldResultColumns).
    void ClearResults();

    // Keeps the result of one set; the statement's columns are held while it is there.
    void AddResult(DSI::IResult* in_result);

    // An execution never goes to a server statement whose exchange the client gave up (the
    // server may still be running it there): the text is prepared on a fresh statement, which
    // the context takes (IExecutionContext::TakeServerStatement).
    void TakeFreshStatementIfAbandoned();

    DSI::DSIResults m_results;
    std::string m_query;
    IPOClient& m_client;
    Support::ILogger& m_log;
    POCancelFlag m_cancelFlag;
    std::vector<Support::ErrorException> m_setErrors;
    std::unique_ptr<IExecutionContext> m_context;
};

} // namespace Vidovev
} // namespace Varav

#endif
