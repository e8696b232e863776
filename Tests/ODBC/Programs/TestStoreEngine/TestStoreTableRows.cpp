/*
 * Keeps a table's rows in memory under two numbers: a slot is a row's lasting place, a stored row
 * is one set of values that is not overwritten. Stored rows below m_baseCount lie in the starting
 * store, later ones in m_own. Append, Replace, Delete and Restore change which stored row a slot
 * holds, keep the sorted indexes in step and raise the version, under one lock. Readers go from
 * slot to stored row to values, and may keep the stored row's number while the slot moves on.
 * Methods ending in Locked expect m_lock to be held; the constructor alone calls one without it.
 */
#include "TestStoreTableRows.h"

#include "TestStoreTable.h"

#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

namespace
{

// The compact rows of a table whose rows are value objects.
std::shared_ptr<const TestStoreRowStore> RowsStoreOf(const TestStoreSeedTable& in_table)
{
    // A table that already has compact rows shares them, so tables over one seed do not copy it.
    // Otherwise the value objects are packed in order, which makes row i of the description stored
    // row i.
    if (in_table.store)
    {
        return in_table.store;
    }
    std::shared_ptr<TestStoreRowStore> store = std::make_shared<TestStoreRowStore>(in_table.columns);
    for (const TestStoreSeedRow& row : in_table.rows)
    {
        store->Append(row);
    }
    return store;
}

} // namespace

TestStoreTableRows::TestStoreTableRows(std::shared_ptr<const void> in_keepAlive,
                                       const TestStoreSeedTable& in_table)
    : TestStoreTableRows(std::move(in_keepAlive), in_table, in_table.indexes)
{
}

// Starts with slot i holding stored row i, so no slot map is needed and slot count, row count and
// base count are equal.
TestStoreTableRows::TestStoreTableRows(std::shared_ptr<const void> in_keepAlive,
                                       const TestStoreSeedTable& in_table,
                                       const std::vector<TestStoreSeedIndex>& in_indexes)
    : m_keepAlive(std::move(in_keepAlive)), m_table(in_table), m_base(RowsStoreOf(in_table)),
      m_baseCount(m_base->GetRowCount()), m_own(in_table.columns), m_slotCount(m_baseCount),
      m_rowCount(m_baseCount), m_version(0), m_buildCount(0)
{
    // Slots and stored rows are kept in 32 bits with DELETED as the mark of an empty slot, so the
    // starting rows must stay below that number. A ready-made store must also have as many columns
    // as the description.
    if ((m_base->GetColumnCount() != in_table.columns.size()) || (m_baseCount >= DELETED))
    {
        SETHROW_INVALID_ARG();
    }
    // No lock is taken here, as no other thread can reach the object before the constructor ends.
    for (const TestStoreSeedIndex& index : in_indexes)
    {
        const std::string name = TestStoreKeyOrder::NameOf(in_table, index.columns);
        // The seed's own sort when it has one of the order.
        for (const TestStoreSeedSortedIndex& sorted : in_table.sortedIndexes)
        {
            // A ready sort is taken only when the rows are the description's own store, and only
            // once per order, so two indexes over the same columns do not add it twice.
            if (in_table.store && (sorted.order->GetName() == name) &&
                (m_indexes.end() == std::find_if(m_indexes.begin(), m_indexes.end(),
                                                 [&name](const Index& in_index)
                                                 { return in_index.m_order->GetName() == name; })))
            {
                // Only pointers are copied: the sorted slots stay shared until OwnSlotsLocked
                // makes a copy for the first change.
                Index shared;
                shared.m_order = sorted.order;
                shared.m_seedSlots = sorted.slots;
                m_indexes.push_back(shared);
            }
        }
        // Finds the order just added and returns at once; it sorts the rows only when no ready
        // sort was taken.
        AddIndexLocked(index.columns);
    }
}

// Makes the description on the first call for each of the two ODBC flavours and hands the same
// object to later callers. The lock keeps two first callers from making it twice.
std::shared_ptr<DSI::DSIResultSetColumns> TestStoreTableRows::GetColumns(bool in_isODBC3) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::shared_ptr<DSI::DSIResultSetColumns>& columns = m_columns[in_isODBC3 ? 1 : 0];
    if (!columns)
    {
        columns.reset(TestStoreTable::MakeColumns(m_table, in_isODBC3).Detach());
    }
    return columns;
}

void TestStoreTableRows::RefuseIfDropped() const
{
    // Asked by the readers of counts, slots and versions and by IndexLocked. RetrieveData, ReadRow
    // and the four changing methods do not ask.
    if (m_isDropped)
    {
        throw SQLEngine::SESqlErrorException(SQLEngine::SESqlError(SQLEngine::SE_ERR_TABLE_OR_VIEW_NOT_FOUND),
                                             std::vector<varav_wstring>{m_table.name});
    }
}

uint64_t TestStoreTableRows::GetSlotCount() const
{
    RefuseIfDropped();
    std::lock_guard<std::mutex> guard(m_lock);
    // Counts deleted slots too: a slot is not given back, so this number never falls and a scan
    // can use it as its end.
    return m_slotCount;
}

uint64_t TestStoreTableRows::GetRowCount() const
{
    RefuseIfDropped();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_rowCount;
}

// Turns a slot into its stored row. With three starting rows, replacing slot 1 makes the map {0,
// 3, 2}; deleting slot 0 then makes it {DELETED, 3, 2}, and slot 0 gives NO_ROW.
uint64_t TestStoreTableRows::StoredRowLocked(uint64_t in_slot) const
{
    if (in_slot >= m_slotCount)
    {
        return NO_ROW;
    }
    // An empty map means that no row was replaced, deleted or restored yet, so each slot still
    // holds the stored row of its own number.
    if (m_slotRows.empty())
    {
        return in_slot;
    }
    const uint32_t stored = m_slotRows[static_cast<size_t>(in_slot)];
    return (DELETED == stored) ? NO_ROW : stored;
}

// The number given stays readable after the slot is changed or deleted, so a cursor can go on
// reading the row as it found it.
uint64_t TestStoreTableRows::GetStoredRow(uint64_t in_slot) const
{
    RefuseIfDropped();
    std::lock_guard<std::mutex> guard(m_lock);
    return StoredRowLocked(in_slot);
}

bool TestStoreTableRows::RetrieveData(uint64_t in_storedRow, uint16_t in_column, SqlData* io_data,
                                      int32_t in_offset, int32_t in_maxSize) const
{
    // An in_maxSize of -1 asks for the whole rest of the value; anything lower is refused, as is a
    // negative offset, which OutputValue relies on when it casts the offset to unsigned.
    if ((in_column >= m_table.columns.size()) || (nullptr == io_data) || (in_offset < 0) || (in_maxSize < -1))
    {
        SETHROW_INVALID_ARG();
    }
    const SqlTypeMetadata& metadata = *m_table.columns[in_column]->metadata;
    if (in_storedRow < m_baseCount)
    {
        // The rows the table started with never change: they are read without the lock.
        return OutputValue(m_base->GetValue(in_storedRow, in_column), metadata, io_data, in_offset,
                           in_maxSize);
    }
    // The table's own rows can grow while another thread reads, so the value is looked up and
    // copied out before the lock is released.
    std::lock_guard<std::mutex> guard(m_lock);
    if (in_storedRow >= m_baseCount + m_own.GetRowCount())
    {
        SETHROW_INVALID_ARG();
    }
    return OutputValue(m_own.GetValue(in_storedRow - m_baseCount, in_column), metadata, io_data, in_offset,
                       in_maxSize);
}

// Gives a piece of a value, true when more remains. The offset is capped at the length: for a
// value of 5 bytes, offset 9 is read as 5 and yields an empty piece, not an error. NULL is settled
// first, as it has no bytes to give.
bool TestStoreTableRows::OutputValue(const Value& in_value, const SqlTypeMetadata& in_metadata,
                                     SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    if (in_value.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    // An offset past the end gives the empty rest of the value.
    const int32_t offset = (static_cast<uint32_t>(in_offset) > in_value.m_length)
                               ? static_cast<int32_t>(in_value.m_length)
                               : in_offset;
    // The stored bytes are in the column's encoding; the conversion to the target's encoding also
    // applies the offset and the maximum size.
    if (in_metadata.IsAnyCharacterType())
    {
        return DSI::DSITypeUtilities::OutputConvertedStringData(
            in_value.m_bytes, in_value.m_length, in_metadata.GetEncoding(), io_data, offset, in_maxSize);
    }
    if (in_metadata.IsBinaryType())
    {
        return DSI::DSITypeUtilities::OutputVarBinaryData(in_value.m_bytes, in_value.m_length, io_data,
                                                          offset, in_maxSize);
    }
    // Fixed-size values come whole, into a value of the same type.
    if (io_data->GetLength() != in_value.m_length)
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), in_value.m_bytes, in_value.m_length);
    return false;
}

// Takes a stored row, not a slot, so it can also read values that their slot no longer holds.
void TestStoreTableRows::ReadRow(uint64_t in_storedRow, TestStoreSeedRow& io_row) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (in_storedRow < m_baseCount)
    {
        m_base->Read(in_storedRow, io_row);
    }
    else
    {
        m_own.Read(in_storedRow - m_baseCount, io_row);
    }
}

TestStoreTableRows::Row TestStoreTableRows::GetRow(uint64_t in_slot) const
{
    RefuseIfDropped();
    // The value objects are made before the lock is taken, so other threads do not wait for these
    // allocations.
    std::unique_ptr<TestStoreSeedRow> row = MakeEmptyRow();
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t stored = StoredRowLocked(in_slot);
    // A deleted slot or one past the end gives an empty pointer, by which MakeSnapshot skips it.
    if (NO_ROW == stored)
    {
        return Row();
    }
    if (stored < m_baseCount)
    {
        m_base->Read(stored, *row);
    }
    else
    {
        m_own.Read(stored - m_baseCount, *row);
    }
    return Row(std::move(row));
}

// Adds a set of values behind those already stored and returns its number: with 100 starting rows
// the first one is 100. No slot refers to it until the caller maps one.
uint32_t TestStoreTableRows::StoreLocked(const TestStoreSeedRow& in_row)
{
    // Replaced and deleted versions stay stored and count here too, so many updates of few rows
    // can also reach the limit.
    if (m_baseCount + m_own.GetRowCount() >= DELETED)
    {
        SETHROW_INVALID_OPR("Append");
    }
    return static_cast<uint32_t>(m_baseCount + m_own.Append(in_row));
}

// Writes out the map that was implied so far, each slot to its own number. It must run before a
// slot's entry is changed; a table without slots needs none.
void TestStoreTableRows::MapSlotsLocked()
{
    if (!m_slotRows.empty() || (0 == m_slotCount))
    {
        return;
    }
    m_slotRows.resize(static_cast<size_t>(m_slotCount));
    for (size_t slot = 0; slot < m_slotRows.size(); ++slot)
    {
        m_slotRows[slot] = static_cast<uint32_t>(slot);
    }
}

// Gives the index's slots for changing. An index has either shared or own slots, and changing the
// shared ones would alter the seed for other tables.
TestStoreRowIndex& TestStoreTableRows::OwnSlotsLocked(Index& io_index)
{
    if (!io_index.m_ownSlots)
    {
        // The first change: the rows take their own copy of the seed's index, which shares its
        // blocks until they change.
        io_index.m_ownSlots = std::make_shared<TestStoreRowIndex>(*io_index.m_seedSlots);
        io_index.m_seedSlots.reset();
    }
    return *io_index.m_ownSlots;
}

// Puts the slot before the first entry that does not sort ahead of it. The slot must already hold
// its new row, because the comparison reads the key through the slot.
void TestStoreTableRows::InsertLocked(Index& io_index, uint32_t in_slot)
{
    const TestStoreKeyOrder& order = *io_index.m_order;
    auto valueOf = [this](uint32_t in_at, uint16_t in_column) { return ValueLocked(in_at, in_column); };
    OwnSlotsLocked(io_index).Insert(in_slot, [&](uint32_t in_entry)
                                    { return order.CompareSlots(in_entry, in_slot, valueOf) < 0; });
}

// Searches for the slot by its key, so it must run while the slot still holds the row it was
// inserted with; once the map is changed, the search would look in the wrong place.
void TestStoreTableRows::EraseLocked(Index& io_index, uint32_t in_slot)
{
    const TestStoreKeyOrder& order = *io_index.m_order;
    auto valueOf = [this](uint32_t in_at, uint16_t in_column) { return ValueLocked(in_at, in_column); };
    if (!OwnSlotsLocked(io_index).Erase(in_slot, [&](uint32_t in_entry)
                                        { return order.CompareSlots(in_entry, in_slot, valueOf) < 0; }))
    {
        // The index lost step with the rows: nothing can be trusted after that.
        SETHROW_INVALID_OPR("Erase");
    }
}

uint64_t TestStoreTableRows::Append(const TestStoreSeedRow& in_row)
{
    if (in_row.size() != m_table.columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_slotCount >= DELETED)
    {
        SETHROW_INVALID_OPR("Append");
    }
    const uint32_t stored = StoreLocked(in_row);
    const uint32_t slot = static_cast<uint32_t>(m_slotCount);
    // Without a map nothing needs adding: no version was stored apart from appended rows, so the
    // new stored row and the new slot have the same number, such as 100 and 100 after 100 rows.
    if (!m_slotRows.empty())
    {
        m_slotRows.push_back(stored);
    }
    ++m_slotCount;
    ++m_rowCount;
    ++m_version;
    // The slot is counted and mapped before this loop, since inserting it compares its values with
    // those of other slots.
    for (Index& index : m_indexes)
    {
        InsertLocked(index, slot);
    }
    return slot;
}

// Gives the slot new values as a new stored row. The old one stays, so Restore can bring it back
// by its number. False when the slot holds no row.
bool TestStoreTableRows::Replace(uint64_t in_slot, const TestStoreSeedRow& in_row)
{
    if (in_row.size() != m_table.columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t before = StoredRowLocked(in_slot);
    if (NO_ROW == before)
    {
        return false;
    }
    const uint32_t slot = static_cast<uint32_t>(in_slot);
    const uint32_t stored = StoreLocked(in_row);
    // Only the indexes whose key changed move the row.
    std::vector<Index*> moved;
    // With one index on A and one on B, a change of B alone moves the slot in the second index
    // only. In the first its key is the same, so its place stays right.
    for (Index& index : m_indexes)
    {
        const TestStoreKeyOrder& order = *index.m_order;
        for (size_t k = 0; k < order.GetColumnCount(); ++k)
        {
            const uint16_t column = order.GetTableColumn(k);
            if (0 != order.CompareValues(k, ValueOfStored(before, column), ValueOfStored(stored, column)))
            {
                moved.push_back(&index);
                break;
            }
        }
    }
    // The order matters: the slot is taken out while it still shows the old key, then mapped to
    // the new row, then put back under the new key.
    for (Index* index : moved)
    {
        EraseLocked(*index, slot);
    }
    MapSlotsLocked();
    m_slotRows[slot] = stored;
    for (Index* index : moved)
    {
        InsertLocked(*index, slot);
    }
    ++m_version;
    return true;
}

// Empties the slot but leaves it in place, so the slots of other rows, and bookmarks made from
// them, still hold. The indexes are left first, while the slot's key can still be read.
bool TestStoreTableRows::Delete(uint64_t in_slot)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (NO_ROW == StoredRowLocked(in_slot))
    {
        return false;
    }
    const uint32_t slot = static_cast<uint32_t>(in_slot);
    for (Index& index : m_indexes)
    {
        EraseLocked(index, slot);
    }
    MapSlotsLocked();
    m_slotRows[slot] = DELETED;
    --m_rowCount;
    ++m_version;
    return true;
}

// Makes the slot hold an earlier stored row again and returns the one it held until now. If slot 5
// went from stored row 5 to 100, Restore(5, 5) returns 100. NO_ROW undoes an append: the slot
// empties, yet the slot count stays.
uint64_t TestStoreTableRows::Restore(uint64_t in_slot, uint64_t in_storedRow)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if ((in_slot >= m_slotCount) ||
        ((NO_ROW != in_storedRow) && (in_storedRow >= m_baseCount + m_own.GetRowCount())))
    {
        SETHROW_INVALID_ARG();
    }
    const uint64_t before = StoredRowLocked(in_slot);
    // Nothing changes, so the version stays too and a snapshot already made remains valid.
    if (before == in_storedRow)
    {
        return before;
    }
    const uint32_t slot = static_cast<uint32_t>(in_slot);
    // A slot that held no row is in no index, so there is nothing to erase and the row count must
    // not fall.
    if (NO_ROW != before)
    {
        for (Index& index : m_indexes)
        {
            EraseLocked(index, slot);
        }
        --m_rowCount;
    }
    MapSlotsLocked();
    m_slotRows[slot] = (NO_ROW == in_storedRow) ? DELETED : static_cast<uint32_t>(in_storedRow);
    if (NO_ROW != in_storedRow)
    {
        for (Index& index : m_indexes)
        {
            InsertLocked(index, slot);
        }
        ++m_rowCount;
    }
    ++m_version;
    return before;
}

// Tells whether another slot has the same key as this one. The slot must already hold the new row
// and be in the index. in_before is the stored row it had before, NO_ROW for an appended one.
bool TestStoreTableRows::RepeatsKey(const std::string& in_order, uint64_t in_slot, uint64_t in_before) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t stored = StoredRowLocked(in_slot);
    if (NO_ROW == stored)
    {
        return false;
    }
    const Index& index = IndexLocked(in_order);
    const TestStoreKeyOrder& order = *index.m_order;
    const uint32_t slot = static_cast<uint32_t>(in_slot);
    // Stays true only while each key column equals that of the earlier row. An update that leaves
    // the key alone then needs no search.
    bool kept = (NO_ROW != in_before) && (in_before < m_baseCount + m_own.GetRowCount());
    for (size_t k = 0; k < order.GetColumnCount(); ++k)
    {
        const uint16_t column = order.GetTableColumn(k);
        const Value value = ValueOfStored(stored, column);
        // A key with a NULL in any column repeats no other key, whatever its other columns hold.
        if (value.IsNull())
        {
            return false;
        }
        kept = kept && (0 == order.CompareValues(k, ValueOfStored(in_before, column), value));
    }
    if (kept)
    {
        return false;
    }
    // The entry's key against the slot's, without the slots' own order.
    auto compareKey = [&](uint32_t in_entry) {
        return order.CompareKeys(in_entry, slot,
                                 [this](uint32_t in_slot, uint16_t in_column) { return ValueLocked(in_slot, in_column); });
    };
    // The two searches bound the run of equal keys, which includes the slot itself. For keys 10,
    // 20, 20, 30 and a slot with 20 the run has two entries; the one that is not this slot makes
    // the key repeated.
    const TestStoreRowIndex& slots = index.GetSlots();
    const TestStoreRowIndex::Place first =
        slots.Find([&](uint32_t in_entry) { return compareKey(in_entry) < 0; });
    const TestStoreRowIndex::Place last =
        slots.Find([&](uint32_t in_entry) { return compareKey(in_entry) <= 0; });
    bool repeated = false;
    slots.Visit(first, last, [&](uint32_t in_entry) { repeated = repeated || (in_entry != slot); });
    return repeated;
}

// Checks the whole table in one pass over the index, where RepeatsKey checks a single slot.
bool TestStoreTableRows::HasRepeatedKey(const std::string& in_order) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Index& index = IndexLocked(in_order);
    const TestStoreKeyOrder& order = *index.m_order;
    // Equal keys are neighbours in the index.
    bool repeated = false;
    bool hasPrevious = false;
    uint32_t previous = 0;
    const TestStoreRowIndex& slots = index.GetSlots();
    slots.Visit(TestStoreRowIndex::Place(), slots.End(),
                [&](uint32_t in_slot)
                {
                    bool hasNull = false;
                    // False for the first entry and after a key with a NULL, so the previous
                    // slot's values are not read then. For (1, NULL), (1, 2), (1, 2) only the
                    // third entry is found to repeat.
                    bool same = hasPrevious;
                    for (size_t k = 0; k < order.GetColumnCount(); ++k)
                    {
                        const uint16_t column = order.GetTableColumn(k);
                        const Value value = ValueLocked(in_slot, column);
                        hasNull = hasNull || value.IsNull();
                        same = same && (0 == order.CompareValues(k, ValueLocked(previous, column), value));
                    }
                    repeated = repeated || (same && !hasNull);
                    hasPrevious = !hasNull;
                    previous = in_slot;
                });
    return repeated;
}

uint64_t TestStoreTableRows::GetVersion() const
{
    RefuseIfDropped();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_version;
}

// Copies the current rows into value objects under the given description's names, columns and
// indexes. Each row is read under its own short lock, so a change made meanwhile may show in part;
// GetSnapshot checks the version for that reason.
std::shared_ptr<const TestStoreSeedTable> TestStoreTableRows::MakeSnapshot(
    const TestStoreSeedTable& in_description) const
{
    std::shared_ptr<TestStoreSeedTable> copy = std::make_shared<TestStoreSeedTable>();
    copy->catalog = in_description.catalog;
    copy->schema = in_description.schema;
    copy->name = in_description.name;
    copy->indexes = in_description.indexes;
    for (const std::unique_ptr<TestStoreSeedColumn>& column : in_description.columns)
    {
        copy->columns.push_back(column->CopyTableColumn());
    }
    // Rows appended after this point are left out.
    const uint64_t slots = GetSlotCount();
    for (uint64_t slot = 0; slot < slots; ++slot)
    {
        const Row row = GetRow(slot);
        if (!row)
        {
            // Deleted slots leave no gap, so a row's position in the copy can differ from its
            // slot.
            continue;
        }
        TestStoreSeedRow values;
        for (size_t i = 0; i < row->size(); ++i)
        {
            SqlData& source = *(*row)[i];
            std::unique_ptr<SqlData> value(
                SqlDataFactory::GetInstance().CreateNewSqlData(copy->columns[i]->metadata.Get()).Detach());
            value->SetNull(source.IsNull());
            if (!source.IsNull())
            {
                // The length is set before the buffer is asked for, so that it has room for the
                // bytes. An empty value is not NULL and has nothing to copy.
                value->SetLength(source.GetLength());
                if (0 != source.GetLength())
                {
                    std::memcpy(value->GetBuffer(), source.GetBuffer(), source.GetLength());
                }
            }
            values.push_back(std::move(value));
        }
        copy->rows.push_back(std::move(values));
    }
    return copy;
}

// Gives the copy kept for in_version, or makes one. The lock is released in between because
// MakeSnapshot takes it again for each row and a std::mutex cannot be locked twice by one thread.
// Two readers may therefore both make a copy.
std::shared_ptr<const TestStoreSeedTable> TestStoreTableRows::GetSnapshot(uint64_t in_version) const
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_snapshot && (m_snapshotVersion == in_version))
        {
            return m_snapshot;
        }
    }
    std::shared_ptr<const TestStoreSeedTable> snapshot = MakeSnapshot(m_table);
    std::lock_guard<std::mutex> guard(m_lock);
    // A change made while the copy was made leaves it for this reader alone.
    if (m_version == in_version)
    {
        m_snapshot = snapshot;
        m_snapshotVersion = in_version;
    }
    return snapshot;
}

std::string TestStoreTableRows::AddIndex(const std::vector<TestStoreSeedIndexColumn>& in_columns)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return AddIndexLocked(in_columns);
}

// Returns the name of the order, by which RepeatsKey and HasRepeatedKey find the index. The name
// comes from the table and the columns, so two indexes over the same columns in the same order
// share one sort.
std::string TestStoreTableRows::AddIndexLocked(const std::vector<TestStoreSeedIndexColumn>& in_columns)
{
    const std::string name = TestStoreKeyOrder::NameOf(m_table, in_columns);
    for (const Index& index : m_indexes)
    {
        if (index.m_order->GetName() == name)
        {
            return name;
        }
    }
    Index made;
    made.m_order = std::make_shared<TestStoreKeyOrder>(m_table, in_columns);
    std::vector<uint32_t> slots;
    slots.reserve(static_cast<size_t>(m_rowCount));
    // Deleted slots are left out: they have no values to sort by, and a later Restore inserts them
    // itself.
    for (uint64_t slot = 0; slot < m_slotCount; ++slot)
    {
        if (NO_ROW != StoredRowLocked(slot))
        {
            slots.push_back(static_cast<uint32_t>(slot));
        }
    }
    made.m_order->Sort(slots, [this](uint32_t in_slot, uint16_t in_column)
                       { return ValueLocked(in_slot, in_column); });
    made.m_ownSlots = std::make_shared<TestStoreRowIndex>(slots);
    m_indexes.push_back(made);
    // Counts sorts made here; an order already present or taken from the seed does not raise it.
    ++m_buildCount;
    return name;
}

uint64_t TestStoreTableRows::GetIndexBuildCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buildCount;
}

// Finds the index by its order's name and refuses one that was not added. Callers use the
// reference while they still hold the lock, as a change could alter the index under them.
const TestStoreTableRows::Index& TestStoreTableRows::IndexLocked(const std::string& in_order) const
{
    RefuseIfDropped();
    for (const Index& index : m_indexes)
    {
        if (index.m_order->GetName() == in_order)
        {
            return index;
        }
    }
    SETHROW_INVALID_ARG();
}

// Makes one value object per column, of the column's type and NULL. It reads the column
// descriptions only, so it needs no lock.
std::unique_ptr<TestStoreSeedRow> TestStoreTableRows::MakeEmptyRow() const
{
    std::unique_ptr<TestStoreSeedRow> row(new TestStoreSeedRow());
    for (const std::unique_ptr<TestStoreSeedColumn>& column : m_table.columns)
    {
        std::unique_ptr<SqlData> value(
            SqlDataFactory::GetInstance().CreateNewSqlData(column->metadata.Get()).Detach());
        value->SetNull(true);
        row->push_back(std::move(value));
    }
    return row;
}

// Makes a separate row with the same values, in objects of this table's column types.
std::unique_ptr<TestStoreSeedRow> TestStoreTableRows::CopyRow(const TestStoreSeedRow& in_row) const
{
    if (in_row.size() != m_table.columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    std::unique_ptr<TestStoreSeedRow> row = MakeEmptyRow();
    for (size_t i = 0; i < in_row.size(); ++i)
    {
        const SqlData& source = *in_row[i];
        SqlData& target = *(*row)[i];
        if (source.IsNull())
        {
            // The target was made NULL already.
            continue;
        }
        target.SetLength(source.GetLength());
        // A target that does not take the source's length, as one of a fixed size may not, is
        // refused before any bytes are copied past its end or left unset.
        if (target.GetLength() != source.GetLength())
        {
            SETHROW_INVALID_ARG();
        }
        if (0 != source.GetLength())
        {
            // GetBuffer is not const, hence the cast; the source is only read.
            std::memcpy(target.GetBuffer(), const_cast<SqlData&>(source).GetBuffer(), source.GetLength());
        }
        target.SetNull(false);
    }
    return row;
}

} // namespace TestStore
} // namespace Varav
