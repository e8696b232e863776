// A table leaf that, when the table offers no bookmarks, copies each row it reads into a
// temporary table, so that the rows can be read again after a Reset, positioned by bookmark and
// counted without asking the data engine a second time. Only the columns the table reports as
// needed when the cache is built are kept. With bookmarks (or once the cache is switched off)
// it is a plain table leaf.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEDTABLE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEDTABLE_H

#include "SQLEngine/Executor/ETree/Relational/ETTable.h"

#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnsView;
}

namespace SQLEngine
{

class ETTemporaryTable;

class ETCachedTable : public ETTable
{
public:
    // Block size and requested resident blocks of the cache.
    static const uint32_t CACHE_BLOCK_SIZE = 2097152;
    static const uint32_t CACHE_BLOCK_COUNT = 16;

    // A null result set is refused (InvalidArgument). The cache is on exactly when the result
    // set has no bookmarks.
    ETCachedTable(Support::SharedPtr<DSIExtResultSet> in_resultSet, bool in_isOuterJoin);
    ~ETCachedTable() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CACHED_TABLE; }
    // "Cached " before the table's text while the cache is on.
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    void Reset() override;

    // Switches the cache off for good.
    void DisableCacheSelectivelyInSubtree() override;

    bool IsOffsetSupported() override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // With the cache on: the current row number, 8 bytes.
    uint32_t GetBookmarkSize() override;
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    bool IsCacheEnabled() const { return m_isCacheEnabled; }

protected:
    // With the cache on every move goes one row forward, whatever the request: replayed from
    // the cache while it has the row, read from the table (and cached) after that.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    void InitializeCache();
    void CacheRow();
    void ReleaseCache();
    bool MoveCacheTo(uint64_t in_row);

    Support::AutoPtr<ETTemporaryTable> m_cache;
    // Reads long values while a row is copied; over the same result set.
    Support::AutoPtr<ETTable> m_sourceTable;
    Support::AutoPtr<DSI::DSIColumnsView> m_view;
    std::vector<ETDataRequest> m_requests;
    // Table column to cache column.
    std::map<uint16_t, uint16_t> m_columnMap;
    // The row the table stands on, from 0; -1 before the first.
    int64_t m_currentRow;
    uint64_t m_cachedRowCount;
    bool m_isRowCountOnly;
    bool m_isCacheEnabled;
    bool m_isSourceExhausted;
};

} // namespace SQLEngine
} // namespace Varav

#endif
