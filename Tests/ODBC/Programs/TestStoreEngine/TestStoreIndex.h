// An index of the store's tables: the table's rows sorted by the index key (then by bookmark),
// taken from the rows object when the index opens and again at a seek after the rows changed;
// the rows object keeps one sort for all the index objects that order alike. A seek takes the
// rows whose leading columns equal the condition's values (a NULL value matches only NULL keys)
// and whose next column satisfies its range or IN set, each found by binary search; the rows of
// a seek come in bookmark order when the index says it is bookmark ordered, in key order
// otherwise. Reads and changes go to the table row through a table of its own over the same
// rows.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREINDEX_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREINDEX_H

#include "TestStoreBookmarkComparator.h"
#include "TestStoreIndexMetadata.h"
#include "TestStoreSwitches.h"
#include "TestStoreTable.h"

#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/DSIExtKeySegment.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/AutoVector.h"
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
    void Reset() override;
    bool CanBeBookmarkSource() override { return m_canBeBookmarkSource; }
    bool IsBookmarkOrdered() override { return m_isBookmarkOrdered; }
    // A condition of another shape than the index serves (more columns than it has, a prefix
    // condition) is refused (InvalidArgument).
    void Seek(SQLEngine::DSIExtSeekCondition* in_condition) override;

private:
    typedef TestStoreTableRows::SortedRow Entry;

    void Build();
    // Negative, zero or positive as the value sorts before, with or after the other; NULL first.
    int32_t CompareValues(uint16_t in_indexColumn, Support::SqlData& in_left,
                          Support::SqlData& in_right) const;
    int32_t CompareToSegment(uint16_t in_indexColumn, Support::SqlData& in_value,
                             const SQLEngine::DSIExtKeySegment& in_segment) const;
    // The order of the entry against the equality values, in index order (descending columns
    // reversed).
    int32_t ComparePrefix(const Entry& in_entry,
                          const std::vector<SQLEngine::DSIExtKeySegment>& in_segments) const;
    // The place of the entry's value against the segment in index order: negative before it,
    // zero at it, positive after it. NULL values sort first, or last on a descending column.
    int32_t PlaceAgainst(const Entry& in_entry, uint16_t in_indexColumn,
                         const SQLEngine::DSIExtKeySegment& in_segment) const;
    // Appends to m_result the entries of [in_low, in_high) (which share the equality values)
    // whose column in_indexColumn satisfies the condition, in index order.
    void SeekLast(size_t in_low, size_t in_high, uint16_t in_indexColumn,
                  const SQLEngine::DSIExtColumnCondition& in_condition);
    Support::SqlData& ValueOf(const Entry& in_entry, uint16_t in_indexColumn) const;
    void RequireRow(const char* in_operation) const;

    const TestStoreIndexMetadata& m_metadata;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_owner;
    Support::SharedPtr<TestStoreTable> m_lookup;
    TestStoreSwitches m_switches;
    bool m_canBeBookmarkSource;
    bool m_isBookmarkOrdered;
    TestStoreBookmarkComparator m_bookmarkComparator;
    std::vector<Support::SharedPtr<DSI::ICollation>> m_collations;
    Support::AutoVector<SQLEngine::ICellComparator> m_comparators;
    std::vector<bool> m_descending;
    // Names the order of the entries to the rows object: the index, its columns, their sort
    // orders and collations.
    std::string m_orderKey;
    std::shared_ptr<const std::vector<Entry>> m_entries;
    uint64_t m_builtVersion;
    // The entries of the last seek, in the order they come, and the next one to take.
    std::vector<size_t> m_result;
    size_t m_next;
    uint8_t m_bookmark[8];
};

} // namespace TestStore
} // namespace Varav

#endif
