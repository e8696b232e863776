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

    // The client gave up an exchange of the server statement (cancelled, timed out, or lost
    // before the whole answer came) that the server may still be running: Avatica has no
    // cancel, and a later execute or fetch on that statement would meet what that run leaves
    // there (an empty frame, or that run's rows). The statement is not used again; the next
    // execution runs on a fresh one (TakeServerStatement). Marked from any thread (the fetch
    // thread too).
    virtual void AbandonServerStatement() const = 0;
    virtual bool IsServerStatementAbandoned() const = 0;

    // Executes from now on go to the server statement that io_fresh (a context of the same
    // client) prepared from the same text; io_fresh keeps the abandoned one and leaves it
    // open: closing it could wait for the run the server still makes there, so it goes with
    // the connection. The parameters the application was given stay: a fresh signature that
    // describes them otherwise is refused (HY000 "POStatementDescriptionChanged"), and nothing
    // changes. Columns it describes otherwise are the statement's from now on, as those of an
    // execution's answer are (below).
    virtual void TakeServerStatement(IExecutionContext& io_fresh) = 0;

    // The columns of the statement's results follow what the server says of them: an
    // execution whose answer describes them otherwise than the statement's columns (its table
    // was made again with other columns, types, sizes or digits) replaces them, and its rows are
    // read by the new ones. Only while no result read by the columns of the context is out:
    // while they are held (results of an earlier parameter set of the same execution), such an
    // answer fails (HY000 "POResultDescriptionChanged") and nothing changes.
    virtual void HoldResultColumns(bool in_isHeld) = 0;
};

} // namespace Vidovev
} // namespace Varav

#endif
