// The state one query executor shares with the stages that run its statements: the data-engine
// context, the executor, the data engine's operation handlers and pass-down information, the
// warning listener of the execution in progress, the cancel flag and the statement whose
// execution tree is being built.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTEXECUTORCONTEXT_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTEXECUTORCONTEXT_H

#include "Support/SharedPtr.h"

#include <atomic>
#include <cstdint>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace SQLEngine
{

class AEStatement;
class DSIExtDataEngineContext;
class DSIExtOperationHandlerFactory;
class DSIExtPassdownInformation;
class DSIExtQueryExecutor;

class DSIExtExecutorContext
{
public:
    // Shares the data-engine context; the executor is not owned.
    DSIExtExecutorContext(Support::SharedPtr<DSIExtDataEngineContext> in_dataEngineContext,
                          DSIExtQueryExecutor* in_executor);

    virtual ~DSIExtExecutorContext();

    DSIExtDataEngineContext* GetDataEngineContext() const { return m_dataEngineContext.Get(); }
    DSIExtQueryExecutor* GetExecutor() const { return m_executor; }
    DSIExtOperationHandlerFactory* GetOperationHandlerFactory() const { return m_operationHandlerFactory; }
    DSIExtPassdownInformation* GetPassdownInformation() const { return m_passdownInformation; }
    Support::IWarningListener* GetWarningListener() const { return m_warningListener; }
    AEStatement* GetCurrentlyMaterializingStatement() const { return m_materializingStatement; }

    // Not owned: the executor owns them.
    void SetOperationHandlerFactory(DSIExtOperationHandlerFactory* in_factory)
    {
        m_operationHandlerFactory = in_factory;
    }
    void SetPassdownInformation(DSIExtPassdownInformation* in_information)
    {
        m_passdownInformation = in_information;
    }
    void SetWarningListener(Support::IWarningListener* in_listener) { m_warningListener = in_listener; }

    // The flag itself: long-running execution nodes keep the reference and poll it
    // (ETCancelCheck) while a cancel may set it from another thread. It carries no data, only
    // the request to stop soon, so it is written and read in relaxed order.
    std::atomic<bool>& IsCanceled() { return m_isCanceled; }
    void SetIsCanceled(bool in_isCanceled) { m_isCanceled.store(in_isCanceled, std::memory_order_relaxed); }

    // Whether the cancel flag was set because the statement ran past its time-out.
    bool IsTimedOut() const
    {
        return m_isCanceled.load(std::memory_order_acquire) && m_isTimedOut.load(std::memory_order_relaxed);
    }

    // Sets the cancel flag for an expired time-out, marked as such.
    void MarkTimedOut()
    {
        m_isTimedOut.store(true, std::memory_order_relaxed);
        m_isCanceled.store(true, std::memory_order_release);
    }

    // Clears the cancel flag and the time-out mark.
    void ClearTimedOut()
    {
        m_isTimedOut.store(false, std::memory_order_relaxed);
        m_isCanceled.store(false, std::memory_order_relaxed);
    }

    // The statement's time-out in seconds (0: none), as the application set it for the execution.
    uint32_t GetQueryTimeout() const { return m_queryTimeout; }
    void SetQueryTimeout(uint32_t in_seconds) { m_queryTimeout = in_seconds; }

    // Null always resets; a statement while another is stored is refused (InvalidArgument)
    // and nothing changes.
    void SetCurrentlyMaterializingStatement(AEStatement* in_statement);

    DSIExtExecutorContext(const DSIExtExecutorContext&) = delete;
    DSIExtExecutorContext& operator=(const DSIExtExecutorContext&) = delete;

private:
    Support::SharedPtr<DSIExtDataEngineContext> m_dataEngineContext;
    DSIExtQueryExecutor* m_executor;
    DSIExtOperationHandlerFactory* m_operationHandlerFactory;
    DSIExtPassdownInformation* m_passdownInformation;
    Support::IWarningListener* m_warningListener;
    std::atomic<bool> m_isCanceled;
    std::atomic<bool> m_isTimedOut;
    uint32_t m_queryTimeout;
    AEStatement* m_materializingStatement;
};

} // namespace SQLEngine
} // namespace Varav

#endif
