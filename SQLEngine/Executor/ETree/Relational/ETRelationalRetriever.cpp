/*
 * Copies the rows of a relational expression into temporary tables and builds those tables, sorted
 * or unsorted. Creating a table and filling it are separate calls: ETSort, for one, creates its
 * table, fills it through RetrieveAll and sorts it afterwards. A fill prepares one data request
 * per column and reuses that set for each row. The functions keep no state between calls, so the
 * caller holds the table, the columns and the source together.
 */
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/MemoryManager.h"
#include "DSI/TemporaryTable.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Characters of the engine's temporary tables are kept as UTF-16 code units.
const uint8_t ET_RETRIEVER_BYTES_PER_CHAR = 2;

// The connection's NULL collation when the context tells none: NULLs sort low.
const uint32_t ET_RETRIEVER_DEFAULT_NULL_COLLATION = 1;

} // namespace

void ETRelationalRetriever::InitDataRequests(DSI::IColumns* in_columns,
                                             std::vector<ETDataRequest>& io_requests)
{
    const uint16_t count = in_columns->GetColumnCount();
    // A longer vector is accepted and its extra requests stay untouched; a shorter one would be
    // indexed past its end by the loop.
    if (io_requests.size() < count)
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRelationalRetriever");
    }
    for (uint16_t i = 0; i < count; ++i)
    {
        SqlTypeMetadata* type = in_columns->GetColumn(i)->GetMetadata();
        io_requests[i].CreateSqlData(type, true);
        // Only long types get a size cap, the largest long value that the temporary table caches;
        // the other types are passed -1 in its place.
        io_requests[i].SetMaxSize(
            type->IsLOBType() ? static_cast<int32_t>(DSI::TemporaryTable::GetMaxCachedLOBSize()) : -1);
    }
}

// Starts with the row after the source's present position, so the source must be open and stand
// before its first row if no row is to be missed. A cancel or a failure leaves by exception with
// the rows copied so far still in the table; cleaning up is the caller's part.
void ETRelationalRetriever::RetrieveAll(DSI::IColumns* in_columns, ETRelationalExpr* in_source,
                                        DSI::TemporaryTable* in_table, const std::atomic<bool>& in_isCanceled)
{
    std::vector<ETDataRequest> requests(in_columns->GetColumnCount());
    InitDataRequests(in_columns, requests);
    const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
    for (;;)
    {
        // Checked before each move, so a cancel is noticed after at most one more row even when
        // the source is long.
        ETCancelCheck::Check(in_isCanceled);
        if (!in_source->Move(next))
        {
            return;
        }
        in_table->AppendRow(true);
        for (uint16_t i = 0; i < requests.size(); ++i)
        {
            SqlData* data = requests[i].GetSqlData();
            // The request still carries the state of the previous row: a NULL read there must not
            // stick to this row's value.
            data->SetNull(false);
            in_source->RetrieveData(i, requests[i]);
            in_table->WriteData(i, data, static_cast<uint32_t>(requests[i].GetOffset()));
        }
    }
}

// The table works on the caller's source and columns, so both must outlive it.
AutoPtr<ETTemporaryTable> ETRelationalRetriever::CreateTable(DSI::IColumns* in_columns,
                                                             ETRelationalExpr* in_source,
                                                             uint32_t in_blockSize,
                                                             uint32_t in_requestedBlocks,
                                                             uint32_t in_minBlocks, bool in_excludeLongData)
{
    AutoPtr<DSI::TemporaryTableInfo> info(
        new ETTemporaryTableInfo(in_columns, in_source, !in_excludeLongData));
    // The requested block count is only a wish: the number the memory manager chooses becomes the
    // limit of the swap assistant.
    const uint64_t limit = DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(in_requestedBlocks);
    AutoPtr<DSI::ISwapAssistant> assistant(new ETMSSwapAssistant(limit));
    // Detach gives up the ownership held here, so the assistant passes to the table's constructor
    // as a raw pointer.
    return AutoPtr<ETTemporaryTable>(new ETTemporaryTable(std::move(info), in_source,
                                                          ET_RETRIEVER_BYTES_PER_CHAR, in_blockSize,
                                                          in_minBlocks, assistant.Detach()));
}

AutoPtr<ETSortedTemporaryTable>
ETRelationalRetriever::CreateTable(const std::vector<SESortSpec>& in_sortSpecs, DSI::IColumns* in_columns,
                                   ETRelationalExpr* in_source, uint32_t in_blockSize, uint32_t in_blockCount,
                                   const std::atomic<bool>& in_isCanceled,
                                   DSIExtDataEngineContext* in_context)
{
    // The context is needed below for both the NULL collation and the custom behavior provider, so
    // a null one is refused before anything is allocated.
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRelationalRetriever");
    }
    AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(in_columns, in_source, false));
    AttributeData* collation = in_context->GetProperty(DSI::DSI_CONN_NULL_COLLATION);
    // A collation the connection does set wins whatever its value; the default steps in only when
    // the property is absent.
    const uint32_t nullCollation =
        (nullptr == collation) ? ET_RETRIEVER_DEFAULT_NULL_COLLATION : collation->GetUInt32Value();
    return AutoPtr<ETSortedTemporaryTable>(new ETSortedTemporaryTable(
        in_sortSpecs, std::move(info), in_source, ET_RETRIEVER_BYTES_PER_CHAR, in_blockSize, in_blockCount,
        in_isCanceled, in_context->GetCustomBehaviorProvider(), nullCollation));
}

} // namespace SQLEngine
} // namespace Varav
