/*
 * Gives results default answers that throw an invalid operation, so bulk fetching and the
 * conversions to a concrete result kind work only where a derived class overrides them.
 */
#include "SQLEngine/Executor/ETree/ETResult.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETResult::~ETResult() {}

uint32_t ETResult::BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&)
{
    SETHROW_INVALID_OPR_IN("BulkFetch", "ETResult");
}

ETProcedureResult* ETResult::GetAsProcedureResult()
{
    SETHROW_INVALID_OPR_IN("GetAsProcedureResult", "ETResult");
}

ETResultSet* ETResult::GetAsResultSet()
{
    SETHROW_INVALID_OPR_IN("GetAsResultSet", "ETResult");
}

ETRowCountResult* ETResult::GetAsRowCountResult()
{
    SETHROW_INVALID_OPR_IN("GetAsRowCountResult", "ETResult");
}

} // namespace SQLEngine
} // namespace Varav
