/*
 * Shared steps of the statements that change rows: starting and finishing a batch on the target
 * table, building the requests that carry column values, and raising common errors. The caller
 * keeps the batch flag, which links StartBatch to FinishBatch.
 */
#include "SQLEngine/Executor/ETree/Statement/ETDmlUtils.h"

#include "DSI/DSIDriverSingleton.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void ETDmlUtils::StartBatch(ETUpdatableRelationalExpr& io_target, DSIExtResultSet::DMLType in_type,
                            uint32_t in_expectedRowCount, bool& out_isBatchStarted)
{
    io_target.Open(DSI::DSI_FORWARD_ONLY);
    io_target.OnStartDMLBatch(in_type, in_expectedRowCount);
    // Set last: if the start fails, FinishBatch closes the target without finishing a batch that
    // never began.
    out_isBatchStarted = true;
}

void ETDmlUtils::FinishBatch(ETUpdatableRelationalExpr& io_target, bool& io_isBatchStarted)
{
    if (io_isBatchStarted)
    {
        // Cleared before the call, so that after a throw a second FinishBatch goes straight to
        // Close.
        io_isBatchStarted = false;
        io_target.OnFinishDMLBatch();
    }
    io_target.Close();
}

void ETDmlUtils::ThrowWalkEnded()
{
    SETHROW_INVALID_OPR_IN("ForEachFoundRow", "ETree/Statement/ETDmlUtils");
}

bool ETDmlUtils::IsLongType(const SqlTypeMetadata* in_metadata)
{
    const int16_t sqlType = in_metadata->GetSqlType();
    return (SQL_LONGVARCHAR == sqlType) || (SQL_WLONGVARCHAR == sqlType) || (SQL_LONGVARBINARY == sqlType);
}

ETDataRequest* ETDmlUtils::MakeRequest(SqlTypeMetadata* in_metadata)
{
    ETDataRequest* request = new ETDataRequest(in_metadata, true);
    const int32_t chunk = DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize;
    request->SetOffset(0);
    // Only long types are read in chunks, and only if the configured size is at least 1: a size of
    // 0 gives -1, as does any other type. The caller owns the request returned.
    request->SetMaxSize((IsLongType(in_metadata) && (1 <= chunk)) ? chunk : -1);
    return request;
}

void ETDmlUtils::ThrowTruncation(int32_t in_row, int32_t in_column)
{
    throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION, in_row, in_column));
}

} // namespace SQLEngine
} // namespace Varav
