// A sub-query that does not depend on the outer row: its rows are read once, on the first Open,
// into a temporary table and replayed on every Reset without asking the child again. Close
// drops them. Over a whole query of a connection that promises insensitive cursors it holds the
// rows of the execution, long values whole, so that nothing read later comes from the tables.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALCACHE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALCACHE_H

#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"

#include <atomic>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class ETTemporaryTable;

class ETRelationalCache : public ETUnaryRelationalExpr
{
public:
    // Block size and requested resident blocks of the cache.
    static const uint32_t CACHE_BLOCK_SIZE = 16384;
    static const uint32_t CACHE_BLOCK_COUNT = 4;

    // A null child or null columns are refused (InvalidArgument). The columns describe the
    // child's rows. The cancel flag must outlive the node. With in_keepsLongValues the cache keeps
    // long values whole; else it reads what passes its first bytes again from the child.
    ETRelationalCache(Support::AutoPtr<ETRelationalExpr> in_child, Support::AutoPtr<DSI::IColumns> in_columns,
                      const std::atomic<bool>& in_isCanceled, bool in_keepsLongValues = false);
    ~ETRelationalCache() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_RELATIONAL_CACHE; }
    Support::varav_wstring GetLogString() const override;

    // On the first open since the last close: reads all the child's rows into the cache.
    void Open(DSI::DSICursorType in_cursorType) override;
    // Closes the child and drops the cached rows.
    void Close() override;
    // Whether the cache holds the child's rows.
    bool IsOpen() const override { return m_isFilled; }
    // The next move starts again from the first cached row; the child is not touched.
    void Reset() override;

    DSI::IColumns* GetColumns() override { return m_columns.Get(); }
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

protected:
    // "OperationCanceled" (HY008) when the cancel flag is set.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    Support::AutoPtr<DSI::IColumns> m_columns;
    Support::AutoPtr<ETTemporaryTable> m_cache;
    const std::atomic<bool>& m_isCanceled;
    bool m_isFilled;
    bool m_isFirstMove;
};

} // namespace SQLEngine
} // namespace Varav

#endif
