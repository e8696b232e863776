// One table of a seed as the SQL engine reads and changes it: a forward-only result over the
// table's rows in memory (TestStoreTableRows, shared by the connection's tables over the same
// table), with bookmarks (the row's slot, 8 bytes), the seed's indexes described for the catalog
// functions, values given in pieces by offset and maximum size, and row changes: a row appended
// or updated is written column by column and applied when OnFinishRowUpdate comes; any other
// DML call, or closing, first discards a row not finished. A scan sees no row appended after it
// started. A row applied keeps the keys the table declares: a NULL in a column that takes none
// (NOT NULL, or part of the primary key) or a key of a unique index that another row holds
// already (looked up in that key's index, row by row as each is applied) fails with 23000, and
// every change of the DML batch's parameter set (each starts with Reset) is undone first, so the
// statement changes nothing; a batch that ends while its statement's failure is handled (any
// failure) has its last parameter set undone too. Earlier sets stay, as they reported success.
// Rows changed through an index the table opened, or through a filter the store computed over it
// (MakeRowChanger), count in the table's batch and keep its keys.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLE_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLE_H

#include "TestStoreSeed.h"
#include "TestStoreSwitches.h"
#include "TestStoreTableKnobs.h"
#include "TestStoreTableRows.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "Support/SharedPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTable : public SQLEngine::DSIExtSimpleResultSet
{
public:
    // The table keeps the seed alive; in_switches may be empty. For an ODBC 2 application
    // (in_isODBC3 false) its date, time and timestamp columns carry the ODBC 2 codes. The rows
    // are in_rows (over a table of in_table's columns), or the table's own copy of the seed's
    // when in_rows is null.
    TestStoreTable(std::shared_ptr<const TestStoreSeed> in_seed, const TestStoreSeedTable& in_table,
                   TestStoreSwitches in_switches, bool in_isODBC3 = true,
                   std::shared_ptr<TestStoreTableRows> in_rows = std::shared_ptr<TestStoreTableRows>());
    ~TestStoreTable() override;

    // The columns of a seed table or result set, described as the catalog functions and the
    // engine read them.
    static Support::AutoPtr<DSI::DSIResultSetColumns> MakeColumns(const TestStoreSeedTable& in_table,
                                                                  bool in_isODBC3 = true);

    // The seeded rows are in memory.
    bool HasWholeValues() override { return true; }

    // The current row's value of the column from the offset, at most in_maxSize bytes (-1 for
    // all); true when more remains. Before the first or after the last row it is refused.
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;

    // The table the result reads with its rows as value objects (the store's operation handlers
    // compute from them): the description itself while its rows are unchanged value objects
    // (a computed result's), else a copy of the current rows, made again when they change. The
    // caller reads it through its share: the table keeps the copy of the current rows only, so
    // that a statement kept over rows that change holds one copy, not one per version.
    std::shared_ptr<const TestStoreSeedTable> GetSeedTable() const;

    // The rows the table reads and changes.
    const std::shared_ptr<TestStoreTableRows>& GetRows() const { return m_rows; }

    // The slot of the current row; -1 when there is none.
    int64_t GetPosition() const { return HasRow() ? m_position : -1; }

    // Knobs a test sets on the table (TestStoreTableKnobs): none by default.
    void SetKnobs(const TestStoreTableKnobs& in_knobs);

    // A new TestStoreIndex over one of the table's index descriptions, or the one of the same
    // name ("OpenIndex"); an index the table does not have is refused (InvalidArgument). The
    // index keeps the table alive.
    SQLEngine::DSIExtIndex* OpenIndex(const SQLEngine::IUseableIndexMetadata* in_index, bool in_isPreferred,
                                      bool in_flag) override;

    bool HasRowCount() override { return !m_knobs.unknownRowCount; }
    uint64_t GetRowCount() override { return m_knobs.unknownRowCount ? UINT64_MAX : m_rows->GetRowCount(); }
    DSI::IColumns* GetSelectColumns() override { return m_columns.get(); }

    uint32_t GetBookmarkSize() override { return m_knobs.noBookmarks ? 0U : sizeof(uint64_t); }
    void GetBookmark(uint8_t* out_bookmark) override;
    // False for a bookmark of no row (a deleted row's included).
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Starts a row of NULLs to append ("AppendRow").
    void AppendRow() override;
    // Deletes the current row at once ("DeleteRow"); without one it is refused.
    void DeleteRow() override;
    // Writes a piece of a column of the row being appended or updated ("WriteData"): offset 0
    // starts the value, a later piece adds to it. A default write (or no data) stores the
    // column's default, NULL when it has none. A failing "WriteData" switch discards the row.
    // True when the value does not fit the column:
    // character data longer than the column's characters, binary data longer than its bytes.
    bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override;
    // Refused with 42S02 when the rows' table is gone from the connection
    // (TestStoreTableRows::IsDropped).
    void OnStartDMLBatch(DMLType in_type, uint32_t in_rowCount) override;
    void OnFinishDMLBatch() override;
    // Starts changing the current row (a copy of it); without one it is refused.
    void OnStartRowUpdate() override;
    // Applies the row being appended or updated; nothing without one.
    void OnFinishRowUpdate() override;

    // A table of its own over the same rows, through which another result changes them (an index
    // the table opens, a filter the store computed over it): its changes count in this table's
    // DML batch, keep this table's keys and reach its listener.
    Support::SharedPtr<TestStoreTable> MakeRowChanger() const;
    // Changes of a row by its slot, as DeleteRow and OnFinishRowUpdate make them: a change counts
    // in the DML batch and reaches the listener, and an applied row keeps the table's keys (else
    // the batch's set is undone and 23000 raised). DeleteSlot is false when the slot holds no row.
    // ApplyRow appends in_row (values of the columns' types, padded as the columns keep them) when
    // in_slot is -1, else replaces the slot's row; it gives the slot, NO_ROW when the slot holds
    // no row.
    bool DeleteSlot(uint64_t in_slot);
    uint64_t ApplyRow(int64_t in_slot, const TestStoreSeedRow& in_row);

    void GetCatalogName(Support::varav_wstring& out_name) override { out_name = m_table.catalog; }
    void GetSchemaName(Support::varav_wstring& out_name) override { out_name = m_table.schema; }
    void GetTableName(Support::varav_wstring& out_name) override { out_name = m_table.name; }

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // Also starts a parameter set of the DML batch: a failure undoes the set's changes only.
    void Reset() override;

    void SetCursorType(DSI::DSICursorType in_cursorType) override;

protected:
    void DoCloseCursor() override;
    void DoReset() override;
    bool MoveToNextRow() override;

    void Switch(const char* in_operation) const;

    // Runs the switches of an operation made for every row or value (Move, RetrieveData) until
    // they answer that none is set; asks again after the next open, close or reset.
    void RowSwitch(const char* in_operation);

    // True while a row appended or updated waits for OnFinishRowUpdate.
    bool HasPendingRow() const { return static_cast<bool>(m_pending); }

    // Drops the row being appended or updated, if any; its values are used again for the next.
    void DiscardPendingRow();

    // Adds the description of the index (a TestStoreIndexMetadata) to the table's indexes; a
    // unique index or primary key becomes a key that applied rows keep.
    void AddIndexDescription(const TestStoreSeedIndex& in_index);
    // Removes the description of the index of that name, or every description.
    void RemoveIndexDescription(const Support::varav_wstring& in_name);
    void ClearIndexDescriptions();

    // Throws 23000 with the message and its parameters: in_name (a column or key), then the
    // table's name.
    [[noreturn]] void ThrowIntegrityError(const char* in_messageKey,
                                          const Support::varav_wstring& in_name) const;

    // Told of every change of a row's slot, which held the stored row in_before (NO_ROW: none)
    // before; the indexes the table opens tell it too.
    typedef std::function<void(uint64_t in_slot, uint64_t in_before)> RowChangeListener;
    void SetRowChangeListener(RowChangeListener in_listener) { m_onRowChanged = std::move(in_listener); }

    // The column's default into io_value; true when it does not fit the column.
    static bool WriteDefault(const TestStoreSeedColumn& in_column, Support::SqlData& io_value);

private:
    bool HasRow() const { return TestStoreTableRows::NO_ROW != m_storedRow; }

    // Stands on the slot's row, or on none.
    void StandOn(int64_t in_position);

    // A row of NULLs for a row to append or update.
    std::unique_ptr<TestStoreSeedRow> TakePendingRow();

    // Keeps a change of the batch for undoing it, and tells the listener.
    void Changed(uint64_t in_slot, uint64_t in_before);
    // Refuses the slot's row when it repeats a key of a unique index; in_before is the stored row
    // it replaced (NO_ROW for a new row), whose keys it need not check again.
    void CheckKeys(uint64_t in_slot, uint64_t in_before);
    // Undoes the changes of the batch's current parameter set, newest first.
    void UndoBatch();
    // Undoes them and throws ThrowIntegrityError's error.
    [[noreturn]] void RefuseBatch(const char* in_messageKey, const Support::varav_wstring& in_name);

    // A key that rows keep: the rows' order of its columns and the index's name.
    struct UniqueKey
    {
        std::string m_order;
        Support::varav_wstring m_name;
    };

    std::shared_ptr<const TestStoreSeed> m_seed;
    const TestStoreSeedTable& m_table;
    TestStoreSwitches m_switches;

    // Whether RowSwitch still asks the switches.
    bool m_askRowSwitches;
    TestStoreTableKnobs m_knobs;
    // The columns, made once for all the tables over the rows.
    std::shared_ptr<DSI::DSIResultSetColumns> m_columns;
    bool m_isODBC3;
    std::shared_ptr<TestStoreTableRows> m_rows;
    // The slot the cursor stands on; -1 before the first, the scan's end after the last.
    int64_t m_position;
    // The stored row of that slot as it was read (its values never change); NO_ROW when there is
    // none (deleted, or no slot).
    uint64_t m_storedRow;
    // The slot count when the scan started: later rows are not part of it.
    int64_t m_scanEnd;
    // The row being appended (m_pendingSlot -1) or updated, until OnFinishRowUpdate.
    std::unique_ptr<TestStoreSeedRow> m_pending;
    int64_t m_pendingSlot;
    // The values of the last pending row, kept for the next one.
    std::unique_ptr<TestStoreSeedRow> m_spareRow;
    // The keys of the unique indexes, and which columns take no NULL.
    std::vector<UniqueKey> m_uniqueKeys;
    std::vector<bool> m_notNull;
    RowChangeListener m_onRowChanged;
    // The changes of the current DML batch: the slot and the stored row it held before; those
    // from m_setStart on belong to the current parameter set.
    struct BatchChanges
    {
        std::vector<std::pair<uint64_t, uint64_t>> m_changes;
        size_t m_setStart = 0;
    };
    // Shared with the tables through which the indexes this table opens change its rows: the
    // engine resets this table when a parameter set starts, whichever of them makes the changes.
    std::shared_ptr<BatchChanges> m_batch = std::make_shared<BatchChanges>();
    // The copy GetSeedTable hands out once the rows changed, and the rows' version it shows.
    // An earlier copy lives on only as long as a reader holds its share.
    mutable std::shared_ptr<const TestStoreSeedTable> m_snapshot;
    mutable uint64_t m_snapshotVersion;
};

} // namespace TestStore
} // namespace Varav

#endif
