// The executor of the statements an SQL data engine prepared: it describes their parameters,
// keeps the values sent at execution, runs the statements over the application's parameter
// sets through one result factory per statement and hands out their results. A cancel may come
// from another thread at any moment; it stops the execution at the next parameter set and
// drops the values sent so far once no one reads them.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYEXECUTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTQUERYEXECUTOR_H

#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace SQLEngine
{

class AEParameter;
class AEStatement;
class AEStatements;
class DSIExtCancelForwarder;
class DSIExtDataEngineContext;
class DSIExtExecutorContext;
class DSIExtOperationHandlerFactory;
class DSIExtPassdownInformation;
class DSIExtQueryTimeoutWatcher;
class ETMaterializer;
class ETResultFactory;
class ETResults;

class DSIExtQueryExecutor : public DSI::IQueryExecutor
{
public:
    // Takes the statements over (a null list or context is refused, InvalidArgument), asks the
    // context's data engine for its operation handler factory, pass-down information and cancel
    // forwarder. The describing results come with PrepareResults.
    DSIExtQueryExecutor(Support::AutoPtr<AEStatements> in_statements,
                        Support::SharedPtr<DSIExtDataEngineContext> in_context, Support::ILogger* in_logger);

    ~DSIExtQueryExecutor() override;

    // Enters the engine's cancel forwarder, so that cancels from other threads come here from
    // now on. Called by the maker once the executor is whole (constructed, results prepared): a
    // cancel never reaches an object still being built.
    void EnterCancelForwarder();

    // The time-out of the next executions in seconds (0: none). It runs from the start of an
    // execution through the fetches of its results; once it passes, the execution, or the next
    // fetch, ends with HYT00, and the next execution starts afresh.
    void SetQueryTimeout(uint32_t in_seconds) override;

    // The same in milliseconds, for callers that need a finer grain.
    void SetQueryTimeoutMilliseconds(uint64_t in_milliseconds);

    // Sets the cancel flag and drops the pushed values once no execution reads them.
    void CancelExecute() override;

    // Before the next execution (its values sent at execution included): stops the deadline of
    // the execution before, so that no mark of it follows, and clears the cancel flag and the
    // time-out mark.
    void ClearCancel() override;

    // Clears the cancel flag and the time-out mark and leaves the deadline running: a cancel
    // that met an earlier call on the statement is spent, and the fetches of the execution go on
    // under its time-out.
    void ForgetCancel();

    // Describes each parameter marker once, in number order; DEFAULT arguments are not
    // parameters of the statement.
    void PopulateParameters(DSI::IParameterManager* in_manager) override;

    // Keeps a copy of one piece; refused with OperationCanceled (HY008) after a cancel.
    void PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece) override;

    // Joins the pieces of each parameter into one value; refused after a cancel.
    void FinalizePushedParamData() override;

    // Runs every statement for each parameter set. A failure in the first set throws; a
    // failure in a later set marks it in error, posts its diagnostic with the set number as
    // row, leaves the later sets unused and returns normally.
    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;

    // The results of the last execution, else the describing results; owned by the executor.
    DSI::IResults* GetResults() override;

    // The number of distinct parameter markers that do not stand for DEFAULT, counted once.
    uint16_t GetNumParams() override;

    // Whether the first describing result is a result set.
    bool HasResultSet() override;

    DSIExtExecutorContext* GetContext() const { return m_context.Get(); }
    AEStatements* GetStatements() const { return m_statements.Get(); }

    // A new reference on the parameter cache; refused with OperationCanceled (HY008) after a
    // cancel. The check and the hand-out cannot interleave with a cancel.
    DSIExtParameterCacheManager::ParameterCacheReference GetParameterCacheReference();

    // Creates one result factory per statement and the describing results; called once, by
    // the data engine that made the executor.
    void PrepareResults();

    // The execution-tree log of the first statement; before any execution InvalidOperation.
    Support::varav_wstring GetExecutionTreeLog();

    // A new materializer over the executor's context, owned by the caller: one per parameter
    // set and per sub-query. A derived executor may supply its own; the engine's builds every
    // node kind of a query.
    virtual Support::AutoPtr<ETMaterializer> CreateMaterializer();

    DSIExtQueryExecutor(const DSIExtQueryExecutor&) = delete;
    DSIExtQueryExecutor& operator=(const DSIExtQueryExecutor&) = delete;

protected:
    // The factory of one statement; a derived executor may supply its own.
    virtual Support::AutoPtr<ETResultFactory> CreateResultFactory(AEStatement* in_statement);

private:
    // The first parameter node of each number that does not stand for DEFAULT, by number.
    void CollectParameters();

    // Runs every factory for the current set; in_row counts from 1.
    void ExecuteRow(uint32_t in_row, uint32_t in_setNumber, bool in_isFirst, uint32_t in_setCount,
                    bool in_hasBindingChanged, DSI::IParameterSetIter* in_inputs,
                    DSI::IParameterSetIter* in_outputs,
                    DSIExtParameterCacheManager::ParameterCacheReference& in_cache);

    // Writes a failure of a set to the log at Error level when a logger wants it.
    void LogFailure();

    Support::AutoPtr<AEStatements> m_statements;
    Support::ILogger* m_logger;
    Support::CriticalSection m_lock;
    Support::AutoVector<ETResultFactory> m_factories;
    Support::AutoPtr<ETResults> m_prepareResults;
    Support::AutoPtr<ETResults> m_executionResults;
    Support::AutoPtr<DSIExtExecutorContext> m_context;
    Support::AutoPtr<DSIExtOperationHandlerFactory> m_operationHandlerFactory;
    Support::AutoPtr<DSIExtPassdownInformation> m_passdownInformation;
    Support::SharedPtr<DSIExtCancelForwarder> m_cancelForwarder;
    std::vector<AEParameter*> m_parameters;
    bool m_areParametersCollected;
    DSIExtParameterCacheManager m_parameterCache;
    uint64_t m_queryTimeoutMilliseconds;
    // Last: it stops before anything it may touch goes.
    Support::AutoPtr<DSIExtQueryTimeoutWatcher> m_timeoutWatcher;
};

} // namespace SQLEngine
} // namespace Varav

#endif
