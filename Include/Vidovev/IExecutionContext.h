// The server-side state of one statement as a client keeps it: its prepared statement,
// columns, parameters, cancel flags and the parameter data sent at execution time.
#ifndef VARAV_VIDOVEV_IEXECUTIONCONTEXT_H
#define VARAV_VIDOVEV_IEXECUTIONCONTEXT_H

#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"
#include "Vidovev/POCancelFlag.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace DSI
{
class IColumns;
class IParameterManager;
} // namespace DSI

namespace Vidovev
{

class IExecutionContext
{
public:
    virtual ~IExecutionContext() {}

    // Still owned by the context.
    virtual DSI::IColumns* GetColumnMetadata() = 0;

    virtual uint16_t GetNumParams() const = 0;

    virtual SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference GetParameterCacheReference() = 0;

    // The statement's SQL as the server returned it; empty for a catalog context.
    virtual const std::string& GetQuery() const = 0;

    // Whether the pending execution was cancelled (its pushed data dropped); see SetIsCanceled.
    virtual bool IsCanceled() const = 0;

    virtual bool IsParameterized() const = 0;

    virtual void PopulateParameters(DSI::IParameterManager* in_parameterManager) = 0;

    // Stores the flag and clears the parameter cache.
    virtual void SetIsCanceled(bool in_isCanceled) = 0;

    // The cancel flag of the statement whose requests these are: the client's requests for
    // this context (prepare, execute, fetch, also on the fetch thread) are made for it, and a
    // set flag stops them. Given before the first request; empty: no statement's (a context of
    // the client's own). The close of the server statement is the connection's business and
    // never stopped by it.
    virtual void SetCancelFlag(const POCancelFlag& in_cancelFlag) = 0;
    // Null when there is none.
    virtual const std::atomic<bool>* GetCancelFlag() const = 0;

    // The statement's time limit for execute and fetch, in seconds (0: none); its expiry
    // fails the request with HYT00. Read by the fetch thread too.
    virtual void SetQueryTimeout(uint32_t in_seconds) = 0;
    virtual uint32_t GetQueryTimeout() const = 0;
};

} // namespace Vidovev
} // namespace Varav

#endif
