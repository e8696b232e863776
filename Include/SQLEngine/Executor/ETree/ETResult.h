// The common base of the engine's results (result sets, row counts, procedure results): the
// engine never fetches in bulk, and every column is needed.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULT_H

#include "DSI/Client/IResult.h"

namespace Varav
{
namespace SQLEngine
{

class ETProcedureResult;
class ETResultSet;
class ETRowCountResult;

class ETResult : public DSI::IResult
{
public:
    ~ETResult() override;

    // Never asked for (IsBulkFetchSupported is false): InvalidOperation.
    uint32_t BulkFetch(uint32_t in_rowsetSize,
                       const std::vector<DSI::IBulkProcessor*>& in_processors) override;

    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return true; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetFetchRowsetSize(uint32_t) override {}

    // Safe down-casts: InvalidOperation unless the result is of that kind.
    virtual ETProcedureResult* GetAsProcedureResult();
    virtual ETResultSet* GetAsResultSet();
    virtual ETRowCountResult* GetAsRowCountResult();

protected:
    ETResult() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
