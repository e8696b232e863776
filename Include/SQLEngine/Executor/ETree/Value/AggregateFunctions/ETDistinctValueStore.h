// The values of one distinct aggregate's group: a one-column sorted temporary table that keeps
// whole values (long ones in its long-data cache), spills row blocks to swap files beyond its
// resident blocks, and is walked in ascending order skipping each value equal to the one
// before it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTVALUESTORE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETDISTINCTVALUESTORE_H

#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
class DSIResultSetColumns;
} // namespace DSI
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support
namespace SQLEngine
{

class DSIExtDataEngineContext;
class ETDataRequest;
class ETSortedTemporaryTable;

class ETDistinctValueStore
{
public:
    // The column has the argument's SQL type, the given column size and the argument's
    // collation (in_argument's; null: the default one), so that it keeps the values DISTINCT
    // keeps; the table sorts with the connection's NULL collation and the data engine's cell
    // comparators.
    ETDistinctValueStore(Support::SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                         const DSI::DSIColumnMetadata* in_argument, uint32_t in_blockSize,
                         uint32_t in_residentBlocks, const std::atomic<bool>& in_isCanceled,
                         DSIExtDataEngineContext* in_context);
    ~ETDistinctValueStore();

    // Starts a row for one value.
    void AppendCell();
    // Writes the value (whole) into the new row. InvalidOperation outside writing.
    bool WriteData(Support::SqlData* in_value, uint32_t in_offset);
    // The next distinct value; sorts first when values were added. "OperationCanceled" (HY008)
    // when the statement is canceled.
    bool MoveNext();
    // The current distinct value into the request. InvalidOperation outside reading.
    bool RetrieveValue(ETDataRequest& io_request);
    // Drops every value.
    void Reset();

private:
    enum State
    {
        STATE_IDLE = -1,
        STATE_READING = 0,
        STATE_WRITING = 1
    };

    void PrepareColumn(Support::SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                       const DSI::DSIColumnMetadata* in_argument);

    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    Support::AutoPtr<ETSortedTemporaryTable> m_table;
    State m_state;
    std::vector<SESortSpec> m_sortSpecs;
    bool m_isSorted;
    const std::atomic<bool>& m_isCanceled;
};

} // namespace SQLEngine
} // namespace Varav

#endif
