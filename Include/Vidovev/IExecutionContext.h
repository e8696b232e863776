// The server-side state of one statement as a client keeps it: its prepared statement,
// columns, parameters, cancel flag and the parameter data sent at execution time.
#ifndef VARAV_VIDOVEV_IEXECUTIONCONTEXT_H
#define VARAV_VIDOVEV_IEXECUTIONCONTEXT_H

#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"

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

    virtual bool IsCanceled() const = 0;

    virtual bool IsParameterized() const = 0;

    virtual void PopulateParameters(DSI::IParameterManager* in_parameterManager) = 0;

    // Stores the flag and clears the parameter cache.
    virtual void SetIsCanceled(bool in_isCanceled) = 0;

    // The statement's time limit for execute and fetch, in seconds (0: none); its expiry
    // fails the request with HYT00. Read by the fetch thread too.
    virtual void SetQueryTimeout(uint32_t in_seconds) = 0;
    virtual uint32_t GetQueryTimeout() const = 0;
};

} // namespace Vidovev
} // namespace Varav

#endif
