// The rows of one table as a connection sees them: the seed's rows at first, then the rows that
// the connection's statements append, replace and delete. A row keeps its slot for good (a
// deleted row leaves an empty slot), so a slot number is a bookmark that stays valid across
// changes. Rows are shared, never changed in place: a reader holding a row keeps reading the
// values it took even when the row is replaced. Every operation takes the object's lock.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLEROWS_H

#include "TestStoreSeed.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTableRows
{
public:
    typedef std::shared_ptr<const TestStoreSeedRow> Row;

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
};

} // namespace TestStore
} // namespace Varav

#endif
