// The rows of one table as a connection sees them: the seed's rows at first, then the rows that
// the connection's statements append, replace and delete. A row keeps its slot for good (a
// deleted row leaves an empty slot), so a slot number is a bookmark that stays valid across
// changes. Rows are shared, never changed in place: a reader holding a row keeps reading the
// values it took even when the row is replaced. Every operation takes the object's lock. The
// rows sorted for an index are kept until the rows change, so that the index objects of many
// statements share one sort.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H

#include "TestStoreSeed.h"

#include <cstdint>
#include <functional>
#include <map>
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

    // A row not deleted and its slot, as an index sorts them.
    struct SortedRow
    {
        uint64_t m_slot;
        Row m_row;
    };
    typedef std::vector<SortedRow> SortedRows;
    // True when the left row comes before the right one.
    typedef std::function<bool(const SortedRow&, const SortedRow&)> RowOrder;

    // The rows start as in_table's; in_keepAlive keeps in_table (and the type descriptions its
    // values point at) alive as long as the rows.
    TestStoreTableRows(std::shared_ptr<const void> in_keepAlive, const TestStoreSeedTable& in_table);

    // The table whose columns describe the values.
    const TestStoreSeedTable& GetTable() const { return m_table; }

    // Slots ever used, deleted ones included: a scan that stops at the count it read first sees
    // no row appended after it started.
    uint64_t GetSlotCount() const;

    // Rows not deleted.
    uint64_t GetRowCount() const;

    // The row of the slot; null for a deleted row or a slot past the end.
    Row GetRow(uint64_t in_slot) const;

    // The slot of the new row.
    uint64_t Append(Row in_row);

    // False (and nothing changes) when the slot holds no row.
    bool Replace(uint64_t in_slot, Row in_row);
    bool Delete(uint64_t in_slot);

    // Counts every change, so that a reader can tell its copy is out of date.
    uint64_t GetVersion() const;

    // The rows not deleted, sorted by in_order. in_key names the order: every caller asking with
    // the same key while the rows are unchanged gets the same sorted rows, sorted once; a
    // change of the rows sorts them again at the next call.
    std::shared_ptr<const SortedRows> GetSortedRows(const std::string& in_key, const RowOrder& in_order);

    // How many times GetSortedRows has sorted the rows.
    uint64_t GetSortCount() const;

    // A new row of the table's column types whose values are copies of in_row's.
    std::unique_ptr<TestStoreSeedRow> CopyRow(const TestStoreSeedRow& in_row) const;

    // A new row of NULLs.
    std::unique_ptr<TestStoreSeedRow> MakeEmptyRow() const;

private:
    std::shared_ptr<const void> m_keepAlive;
    const TestStoreSeedTable& m_table;
    mutable std::mutex m_lock;
    std::vector<Row> m_slots;
    uint64_t m_rowCount;
    uint64_t m_version;

    struct Sorted
    {
        uint64_t m_version;
        std::shared_ptr<const SortedRows> m_rows;
    };
    // Taken before m_lock, never while holding it; guards the members below.
    mutable std::mutex m_sortedLock;
    std::map<std::string, Sorted> m_sorted;
    uint64_t m_sortCount;
};

} // namespace TestStore
} // namespace Varav

#endif
