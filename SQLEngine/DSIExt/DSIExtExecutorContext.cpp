/*
 * Carries the state that one query execution shares: the data engine context, the executor, the
 * cancel and timeout flags and the statement being materialized. The flags start false, and the
 * handler factory, passdown information and warning listener start null.
 */
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtExecutorContext::DSIExtExecutorContext(Support::SharedPtr<DSIExtDataEngineContext> in_dataEngineContext,
                                             DSIExtQueryExecutor* in_executor)
    : m_dataEngineContext(in_dataEngineContext), m_executor(in_executor), m_operationHandlerFactory(nullptr),
      m_passdownInformation(nullptr), m_warningListener(nullptr), m_isCanceled(false), m_isTimedOut(false),
      m_queryTimeout(0), m_materializingStatement(nullptr)
{
}

DSIExtExecutorContext::~DSIExtExecutorContext() {}

void DSIExtExecutorContext::SetCurrentlyMaterializingStatement(AEStatement* in_statement)
{
    // Only one statement can be marked at a time, so the mark must be cleared with null before the
    // next is set, even for the same statement. Clearing twice does no harm.
    if ((nullptr != in_statement) && (nullptr != m_materializingStatement))
    {
        SETHROW_INVALID_ARG_IN("DSIExt/DSIExtExecutorContext");
    }
    m_materializingStatement = in_statement;
}

} // namespace SQLEngine
} // namespace Varav
