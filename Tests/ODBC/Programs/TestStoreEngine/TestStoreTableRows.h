// The rows of one table as a connection sees them: the seed's rows at first, then the rows that
// the connection's statements append, replace and delete. A row keeps its slot for good (a
// deleted row leaves an empty slot), so a slot number is a bookmark that stays valid across
// changes. The values live in compact stores (TestStoreRowStore): the seed's, shared and never
// changed, and the rows' own, where every appended or replacing row goes. A stored row is never
// changed, so a reader standing on one keeps reading the values it took even when its slot is
// replaced. The rows keep an index for each order of their indexes' keys (the seed's, built as
// it loads, until the rows first change), kept in step with every change: an index is never
// sorted when it is used. Every operation takes the object's lock, but for reading a value of
// the rows the table started with, which never change.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H

#include "TestStoreKeyOrder.h"
#include "TestStoreRowIndex.h"
#include "TestStoreRowStore.h"
#include "TestStoreSeed.h"

#include "DSI/Client/DSIResultSetColumns.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTableRows
{
public:
    typedef std::shared_ptr<const TestStoreSeedRow> Row;
    typedef TestStoreRowStore::Value Value;

    // The stored row of no row.
    static constexpr uint64_t NO_ROW = UINT64_MAX;

    // One index of the rows: the order of its key and the slots of the rows not deleted in that
    // order.
    struct Index
    {
        std::shared_ptr<const TestStoreKeyOrder> m_order;
        // The seed's slots while the rows are the seed's, the rows' own copy once they change.
        std::shared_ptr<const TestStoreRowIndex> m_seedSlots;
        std::shared_ptr<TestStoreRowIndex> m_ownSlots;

        const TestStoreRowIndex& GetSlots() const { return m_ownSlots ? *m_ownSlots : *m_seedSlots; }
    };

    // The rows start as in_table's, with an index for each of in_indexes (the table's own when
    // left out); in_keepAlive keeps in_table (and the type descriptions of its columns) alive as
    // long as the rows.
    TestStoreTableRows(std::shared_ptr<const void> in_keepAlive, const TestStoreSeedTable& in_table);
    TestStoreTableRows(std::shared_ptr<const void> in_keepAlive, const TestStoreSeedTable& in_table,
                       const std::vector<TestStoreSeedIndex>& in_indexes);

    // The table whose columns describe the values.
    const TestStoreSeedTable& GetTable() const { return m_table; }

    // The table's columns as the catalog functions and the engine read them
    // (TestStoreTable::MakeColumns), made once for all the tables over these rows.
    std::shared_ptr<DSI::DSIResultSetColumns> GetColumns(bool in_isODBC3) const;

    // Slots ever used, deleted ones included: a scan that stops at the count it read first sees
    // no row appended after it started.
    uint64_t GetSlotCount() const;

    // Rows not deleted.
    uint64_t GetRowCount() const;

    // The stored row of the slot, whose values never change; NO_ROW for a deleted row or a slot
    // past the end.
    uint64_t GetStoredRow(uint64_t in_slot) const;

    // The value of a stored row's column from the offset, at most in_maxSize bytes (-1 for all),
    // into io_data: text converted to io_data's encoding, binary as it is, a fixed-size value
    // whole into a value of its type; true when more remains.
    bool RetrieveData(uint64_t in_storedRow, uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) const;

    // Copies the values of a stored row into io_row's (made by MakeEmptyRow).
    void ReadRow(uint64_t in_storedRow, TestStoreSeedRow& io_row) const;

    // A copy of the row of the slot in value objects; null for a deleted row or a slot past the end.
    Row GetRow(uint64_t in_slot) const;

    // The slot of a new row of in_row's values (one per column, of the columns' types).
    uint64_t Append(const TestStoreSeedRow& in_row);

    // False (and nothing changes) when the slot holds no row.
    bool Replace(uint64_t in_slot, const TestStoreSeedRow& in_row);
    bool Delete(uint64_t in_slot);

    // Puts the stored row in_storedRow (NO_ROW: none) back into the slot, as undoing a change
    // does; the stored row the slot held. A slot never used or a row never stored is refused.
    uint64_t Restore(uint64_t in_slot, uint64_t in_storedRow);

    // Whether another row has the key of the slot's row in the order named (AddIndex made it),
    // found through that order's index; a key with a NULL repeats none. False at once when the
    // slot's row has the key of the stored row in_before (the row it replaced: a key kept
    // repeats nothing new).
    bool RepeatsKey(const std::string& in_order, uint64_t in_slot, uint64_t in_before = NO_ROW) const;

    // Whether two rows have the same key, without a NULL in it, in the order named.
    bool HasRepeatedKey(const std::string& in_order) const;

    // Counts every change, so that a reader can tell its copy is out of date.
    uint64_t GetVersion() const;
    // A copy of the rows as value objects, described as in_description (columns of the rows'
    // types).
    std::shared_ptr<const TestStoreSeedTable> MakeSnapshot(const TestStoreSeedTable& in_description) const;
    // The copy of the rows, described as their own table, at in_version (GetVersion): made once
    // for that version and shared by every reader of it, as a seed of many rows takes long to
    // copy.
    std::shared_ptr<const TestStoreSeedTable> GetSnapshot(uint64_t in_version) const;

    // Makes the index of the key's order, sorting the rows once, unless the rows have one; the
    // order's name (TestStoreKeyOrder::GetName). Made once, an index follows every change.
    std::string AddIndex(const std::vector<TestStoreSeedIndexColumn>& in_columns);

    // Whether the rows' table is gone from the connection (dropped, or made by a transaction that
    // was rolled back): a statement still prepared over it no longer finds it to change or read.
    // The reads that find rows (GetSlotCount, GetRowCount, GetStoredRow, GetRow, GetVersion and
    // IndexLocked, which every scan, seek, count and copy starts with) raise TableOrViewNotFound
    // (42S02) naming the table while it is gone, as the statement prepared anew would.
    void SetDropped(bool in_isDropped) { m_isDropped = in_isDropped; }
    bool IsDropped() const { return m_isDropped; }

    // How many times the rows have sorted themselves to make an index (the seed's indexes,
    // sorted as it loads, not counted).
    uint64_t GetIndexBuildCount() const;

    // Holds the rows unchanged while a reader walks one of their indexes with IndexLocked and
    // ValueLocked.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_lock); }

    // Under Lock: the index of the order named (AddIndex made it; InvalidArgument otherwise).
    const Index& IndexLocked(const std::string& in_order) const;

    // Under Lock: the value of the column of the slot's row (a slot of a row not deleted).
    Value ValueLocked(uint32_t in_slot, uint16_t in_column) const
    {
        return ValueOfStored(m_slotRows.empty() ? in_slot : m_slotRows[in_slot], in_column);
    }

    // A new row of the table's column types whose values are copies of in_row's.
    std::unique_ptr<TestStoreSeedRow> CopyRow(const TestStoreSeedRow& in_row) const;

    // A new row of NULLs.
    std::unique_ptr<TestStoreSeedRow> MakeEmptyRow() const;

private:
    // The slot-map entry of a deleted row.
    static constexpr uint32_t DELETED = UINT32_MAX;

    Value ValueOfStored(uint64_t in_storedRow, uint16_t in_column) const
    {
        return (in_storedRow < m_baseCount) ? m_base->GetValue(in_storedRow, in_column)
                                            : m_own.GetValue(in_storedRow - m_baseCount, in_column);
    }

    // The value into io_data as RetrieveData gives it.
    static bool OutputValue(const Value& in_value, const Support::SqlTypeMetadata& in_metadata,
                            Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);
    // Refused with 42S02 while the rows are marked dropped.
    void RefuseIfDropped() const;
    // Under the lock.
    uint64_t StoredRowLocked(uint64_t in_slot) const;
    // Appends the row to the own store; the stored row.
    uint32_t StoreLocked(const TestStoreSeedRow& in_row);
    // Makes the slot map (before a slot first holds another stored row than its number).
    void MapSlotsLocked();
    TestStoreRowIndex& OwnSlotsLocked(Index& io_index);
    void InsertLocked(Index& io_index, uint32_t in_slot);
    void EraseLocked(Index& io_index, uint32_t in_slot);
    std::string AddIndexLocked(const std::vector<TestStoreSeedIndexColumn>& in_columns);

    std::shared_ptr<const void> m_keepAlive;
    const TestStoreSeedTable& m_table;
    mutable std::mutex m_lock;
    // The rows the table started with, and the number of them: stored rows 0 to m_baseCount - 1;
    // the rows written since are stored in m_own, numbered after them.
    std::shared_ptr<const TestStoreRowStore> m_base;
    uint64_t m_baseCount;
    TestStoreRowStore m_own;
    // The stored row of each slot (DELETED for a deleted row); empty while each slot holds the
    // stored row of its own number (no row replaced or deleted yet).
    std::vector<uint32_t> m_slotRows;
    uint64_t m_slotCount;
    uint64_t m_rowCount;
    uint64_t m_version;
    std::vector<Index> m_indexes;
    uint64_t m_buildCount;
    mutable std::shared_ptr<DSI::DSIResultSetColumns> m_columns[2];
    // The last copy GetSnapshot made and the version it shows.
    mutable std::shared_ptr<const TestStoreSeedTable> m_snapshot;
    mutable uint64_t m_snapshotVersion = 0;
    std::atomic<bool> m_isDropped{false};
};

} // namespace TestStore
} // namespace Varav

#endif
