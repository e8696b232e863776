// Copying the rows of a relational expression into the engine's temporary tables, and making
// those tables with their swap assistants.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALRETRIEVER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALRETRIEVER_H

#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
class TemporaryTable;
} // namespace DSI

namespace SQLEngine
{

class DSIExtDataEngineContext;
class ETRelationalExpr;
class ETSortedTemporaryTable;
class ETTemporaryTable;

class ETRelationalRetriever
{
public:
    // Gives request i an owned value over its own copy of column i's type; the maximum size is
    // the temporary table's kept part of a long value for long data, -1 (whole) otherwise. The
    // vector holds one request per column already.
    static void InitDataRequests(DSI::IColumns* in_columns, std::vector<ETDataRequest>& io_requests);

    // Appends every row of the source (moved to its next row until it has none) to the table,
    // each column read once and written. "OperationCanceled" (HY008) before any row when the
    // cancel flag is set.
    static void RetrieveAll(DSI::IColumns* in_columns, ETRelationalExpr* in_source,
                            DSI::TemporaryTable* in_table, const std::atomic<bool>& in_isCanceled);

    // A temporary table over the columns of the source, with a swap assistant that keeps at most
    // the resident blocks the memory manager grants of in_requestedBlocks. Whole long values are
    // kept with the rows unless in_excludeLongData. The columns and the source must outlive it.
    static Support::AutoPtr<ETTemporaryTable> CreateTable(DSI::IColumns* in_columns,
                                                          ETRelationalExpr* in_source, uint32_t in_blockSize,
                                                          uint32_t in_requestedBlocks, uint32_t in_minBlocks,
                                                          bool in_excludeLongData);

    // A sorted temporary table over the columns of the source, ordered by the sort specifications;
    // NULLs are placed by the connection's NULL collation, comparisons come from the data
    // engine's custom behaviour provider.
    static Support::AutoPtr<ETSortedTemporaryTable>
    CreateTable(const std::vector<SESortSpec>& in_sortSpecs, DSI::IColumns* in_columns,
                ETRelationalExpr* in_source, uint32_t in_blockSize, uint32_t in_blockCount,
                const std::atomic<bool>& in_isCanceled, DSIExtDataEngineContext* in_context);

private:
    ETRelationalRetriever() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
