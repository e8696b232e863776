// An index of the store's tables over the order its rows object keeps for the index's key
// (TestStoreTableRows::AddIndex: the slots of the rows sorted by key, then by bookmark, kept in
// step with every change of the rows). A seek takes, with the rows held still, the rows whose
// leading columns equal the condition's values (a NULL value matches only NULL keys) and whose
// next column satisfies its range or IN set, each found by binary search; the rows of a seek
// come in bookmark order when the index says it is bookmark ordered (a seek of every row walks
// the slots themselves, sorting nothing), in key order otherwise. A reset after the rows changed
// seeks again.
// Reads and changes go to the table row through a table of its own over the same rows.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREINDEX_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREINDEX_H

#include "TestStoreBookmarkComparator.h"
#include "TestStoreIndexMetadata.h"
#include "TestStoreSwitches.h"
#include "TestStoreTable.h"

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/DSIExtKeySegment.h"
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreIndex : public SQLEngine::DSIExtIndex
{
public:
    // in_metadata belongs to in_owner's index list, which in_owner (kept alive) holds;
    // in_lookup is a table over in_owner's rows that the index moves to its rows. The switches
    // run "Seek" before every seek.
    TestStoreIndex(const TestStoreIndexMetadata& in_metadata,
                   Support::SharedPtr<SQLEngine::DSIExtResultSet> in_owner,
                   Support::SharedPtr<TestStoreTable> in_lookup, TestStoreSwitches in_switches,
                   bool in_canBeBookmarkSource, bool in_isBookmarkOrdered);
    ~TestStoreIndex() override;

    void Open() override;
    void Close() override;
    void DeleteRow() override;
    SQLEngine::IBookmarkComparator* GetBookmarkComparator() override { return &m_bookmarkComparator; }
    const SQLEngine::IUseableIndexMetadata* GetIndexMetadata() override { return &m_metadata; }
    bool MoveToNextRow() override;
    void OnFinishDMLBatch() override;
    void OnFinishRowUpdate() override;
    void OnStartDMLBatch(SQLEngine::DSIExtResultSet::DMLType in_type, uint32_t in_rowCount) override;
    void OnStartRowUpdate() override;
    bool RetrieveData(uint16_t in_indexColumn, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    bool WriteData(uint16_t in_indexColumn, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override;
    // Back before the first row of the last seek; the seek is made again when the rows changed
    // since.
    void Reset() override;
    bool CanBeBookmarkSource() override { return m_canBeBookmarkSource; }
    bool IsBookmarkOrdered() override { return m_isBookmarkOrdered; }
    // A condition of another shape than the index serves (more columns than it has, a prefix
    // condition) is refused (InvalidArgument).
    void Seek(SQLEngine::DSIExtSeekCondition* in_condition) override;

private:
    typedef TestStoreTableRows::Value Value;

    // The value of the index column of the slot's row (under the rows' lock).
    Value ValueOf(uint32_t in_slot, uint16_t in_indexColumn) const
    {
        return m_rows->ValueLocked(in_slot, m_order->GetTableColumn(in_indexColumn));
    }
    // The order of the slot's row against the equality values, in index order (descending
    // columns reversed).
    int32_t ComparePrefix(uint32_t in_slot,
                          const std::vector<SQLEngine::DSIExtKeySegment>& in_segments) const;
    // Appends to m_result the slots whose leading columns equal in_segments and whose column
    // in_indexColumn satisfies the condition, in index order (under the rows' lock).
    void SeekLast(const TestStoreRowIndex& in_index,
                  const std::vector<SQLEngine::DSIExtKeySegment>& in_segments, uint16_t in_indexColumn,
                  const SQLEngine::DSIExtColumnCondition& in_condition);
    void RequireRow(const char* in_operation) const;
    // Takes the slots of the condition's rows (every row for null) as they are now.
    void Find(SQLEngine::DSIExtSeekCondition* in_condition);

    const TestStoreIndexMetadata& m_metadata;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_owner;
    Support::SharedPtr<TestStoreTable> m_lookup;
    std::shared_ptr<TestStoreTableRows> m_rows;
    TestStoreSwitches m_switches;
    bool m_canBeBookmarkSource;
    bool m_isBookmarkOrdered;
    TestStoreBookmarkComparator m_bookmarkComparator;
    // The order of the index's key, as the rows keep it, and its name there.
    std::shared_ptr<const TestStoreKeyOrder> m_order;
    std::string m_orderName;
    // The slots of the last seek, in the order they come, and the next one to take; a seek of
    // every row in bookmark order leaves m_result empty and takes the slots below m_wholeEnd
    // (0 otherwise) in turn.
    std::vector<uint32_t> m_result;
    // The condition of the last seek (null: every row), whether there was one, and the rows'
    // version when its slots were taken.
    Support::AutoPtr<SQLEngine::DSIExtSeekCondition> m_condition;
    bool m_hasSeek = false;
    uint64_t m_seekVersion = 0;
    uint64_t m_next;
    uint64_t m_wholeEnd;
    uint8_t m_bookmark[8];
};

} // namespace TestStore
} // namespace Varav

#endif
