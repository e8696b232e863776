// Gives any relational operator an index: its rows are read into an indexed temporary table,
// with a key computed per row by the key expressions, and key seeks are answered from there.
// The inner side of an indexed join seeks it once per outer row.
//
// The table is filled lazily: the first seek of a scan reads the child only as far as it
// needs to deliver the matching rows, one per move; once the child is exhausted the index is
// complete and every later seek goes to it, after which moves walk on in index order whatever
// the keys. A seek or Reset that comes while the cache is still partly filled first reads the
// rest of the child, so that rows cached by an earlier, abandoned scan are never skipped.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDRESULT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDRESULT_H

#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
class IColumns;
} // namespace DSI
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AERelationalExpr;
class DSIExtCustomBehaviorProvider;
class ETIndexComparator;
class ETIndexedTemporaryTable;
class ETValueExpr;

class ETIndexedResult : public ETUnaryRelationalExpr
{
public:
    // Block size and requested resident blocks of the cache.
    static const uint32_t CACHE_BLOCK_SIZE = 1048576;
    static const uint32_t CACHE_BLOCK_COUNT = 16;

    // A null child is refused (InvalidArgument). The child's columns whose data is needed now
    // are the ones cached, described by the algebra operator's result columns. The algebra
    // operator and the provider (may be null) must outlive the node. With in_isOuterJoin the
    // node stands on the NULL-supplying side of an outer join: without a row it reads NULL.
    ETIndexedResult(Support::AutoPtr<ETRelationalExpr> in_child, AERelationalExpr* in_algebra,
                    DSIExtCustomBehaviorProvider* in_provider, bool in_isOuterJoin);
    ~ETIndexedResult() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEXED_RESULT; }
    Support::varav_wstring GetLogString() const override;

    // Closes the child when it is open and drops the cache.
    void Close() override;
    bool IsOpen() const override { return !m_cache.IsNull(); }
    // Completes a partly filled cache, then stands before the first row in index order.
    void Reset() override;
    // Opens the child forward-only and makes the empty cache with its index; nothing when the
    // cache exists. An opening that fails closes the child again.
    void Open(DSI::DSICursorType in_cursorType) override;

    // Only needed columns (InvalidArgument for any other).
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override { return m_columnCount; }
    bool GetDataNeeded(uint16_t in_column) override;
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override { return false; }
    // Only needed columns (InvalidArgument for any other). On an outer-join side without a
    // row: NULL and false.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    uint32_t GetBookmarkSize() override { return 4; }
    // The cache's row number, 4 bytes in native order.
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Stands on the first row whose key satisfies the sought key under the seek type: types 3
    // (equal), 4 (greater) and 5 (greater or equal) are answered while the first scan reads
    // the child; 0 to 2 read the whole child first and ask the index.
    virtual bool Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType);

    // The key: expressions over the child's columns with their types and column descriptions,
    // none owned. Called once, before Open.
    void SetIndex(const std::vector<ETValueExpr*>& in_keyExprs,
                  const std::vector<Support::SqlTypeMetadata*>& in_keyTypes,
                  const std::vector<DSI::DSIColumnMetadata*>& in_keyColumns);

    // Declares that every seek will be an equality on the whole key (type 3) or a seek of the
    // first row, so that the index may be a hash index. Called before Open.
    void SetEqualitySeeksOnly() { m_isEqualitySeeksOnly = true; }

    // Whether every child row is in the cache and the index is built.
    bool IsCacheComplete() const { return m_isCacheComplete; }

    // Whether, on the complete index, moves after an equality seek meet only rows whose key
    // equals the sought one and stop after the last of them (a hash index).
    bool IsRangeExact() const;

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // Open's work: the child opened, the empty cache made.
    void OpenCache();
    // Reads the child on, appending rows, until one matches the pending seek (returned as
    // the current row) or the child ends (which completes the index).
    bool SeekMove();
    // Appends the child's current row and its key to the cache.
    void CacheChildRow();
    // Reads every remaining child row and builds the index.
    void CompleteCache();
    void FinishCache();
    // The cache position of a needed child column (InvalidArgument for any other).
    uint16_t CacheColumnOf(uint16_t in_column) const;

    Support::AutoPtr<ETIndexedTemporaryTable> m_cache;
    std::vector<uint16_t> m_neededColumns;
    Support::AutoPtr<DSI::IColumns> m_columns;
    std::map<uint16_t, uint16_t> m_columnMap;
    std::vector<ETDataRequest> m_cacheRequests;
    std::vector<ETDataRequest> m_keyRequests;
    std::vector<ETValueExpr*> m_keyExprs;
    std::vector<Support::SqlTypeMetadata*> m_keyTypes;
    std::vector<DSI::DSIColumnMetadata*> m_keyColumns;
    DSIExtCustomBehaviorProvider* m_provider;
    ETIndexComparator* m_keyComparator;
    // A copy of the key of the seek answered while the cache fills.
    Support::AutoPtr<DSIExtIndexKey> m_pendingKey;
    DSIExtSeekType m_pendingSeekType;
    uint16_t m_columnCount;
    bool m_isOuterJoin;
    bool m_hasRow;
    bool m_isAtEnd;
    bool m_isCacheComplete;
    // Set by Reset on a complete cache: the next move stands on the first row in index order.
    bool m_isBeforeFirst;
    bool m_isEqualitySeeksOnly;
};

} // namespace SQLEngine
} // namespace Varav

#endif
