/*
 * Keeps a cursor over rows stored in numbered slots and lets a statement read, scan, bookmark and
 * change them. The cursor is a slot number together with the stored row found there. A written row
 * is first built aside as a pending row, started by AppendRow or OnStartRowUpdate, filled by
 * WriteData, and padded by OnFinishRowUpdate, which hands it to ApplyRow. ApplyRow checks nulls,
 * stores the row, records the change and then checks the unique keys. The recorded changes belong
 * to a batch shared with the row changers given to opened indexes, so a refusal can take back the
 * work of both.
 */
#include "TestStoreTable.h"

#include "TestStoreIndex.h"
#include "TestStoreIndexMetadata.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/DSITypeUtilities.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadata.h"
#include "Support/AutoVector.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

// Without in_rows the table makes its own rows from the seed; otherwise it works on the rows it is
// given, together with whatever else holds them. The cursor starts before the first row, at
// position -1.
TestStoreTable::TestStoreTable(std::shared_ptr<const TestStoreSeed> in_seed,
                               const TestStoreSeedTable& in_table, TestStoreSwitches in_switches,
                               bool in_isODBC3, std::shared_ptr<TestStoreTableRows> in_rows)
    : m_seed(std::move(in_seed)), m_table(in_table), m_switches(std::move(in_switches)),
      m_askRowSwitches(true), m_isODBC3(in_isODBC3), m_rows(std::move(in_rows)), m_position(-1),
      m_storedRow(TestStoreTableRows::NO_ROW), m_scanEnd(0), m_pendingSlot(-1), m_snapshotVersion(0)
{
    if (!m_rows)
    {
        m_rows = std::make_shared<TestStoreTableRows>(m_seed, m_table);
    }
    // Column numbers index both m_table and the rows' own description, so the two must have the
    // same number of columns.
    if (m_rows->GetTable().columns.size() != m_table.columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    // The columns come before the index descriptions, which are made over them and point at them.
    m_columns = m_rows->GetColumns(in_isODBC3);
    // Fills m_notNull from the columns' own nullability, which must happen before
    // AddIndexDescription marks the primary key's columns in it.
    ClearIndexDescriptions();
    for (const TestStoreSeedIndex& index : m_table.indexes)
    {
        AddIndexDescription(index);
    }
}

// Describes the index to the engine and, for a unique or primary index, also registers a key that
// CheckKeys enforces on later writes. Other indexes are only described.
void TestStoreTable::AddIndexDescription(const TestStoreSeedIndex& in_index)
{
    AutoPtr<TestStoreIndexMetadata> described =
        TestStoreIndexMetadata::Make(in_index, *m_columns, !m_knobs.indexNotBookmarkOrdered);
    // Detach gives up the ownership here, so the description has one owner after it passes to the
    // list as its interface type.
    m_indexes.AddIndexMetadata(AutoPtr<IIndexMetadata>(described.Detach()));
    if (in_index.isUnique || in_index.isPrimaryKey)
    {
        UniqueKey key;
        // The order returned by the rows identifies this key later, when CheckKeys asks RepeatsKey
        // about a row.
        key.m_order = m_rows->AddIndex(in_index.columns);
        key.m_name = in_index.name;
        m_uniqueKeys.push_back(key);
    }
    if (in_index.isPrimaryKey)
    {
        for (const TestStoreSeedIndexColumn& column : in_index.columns)
        {
            // A primary key's columns refuse nulls even when the column itself is declared
            // nullable.
            m_notNull[column.column] = true;
        }
    }
}

// Drops the description and, if the index had one, its unique key, so that later writes are no
// longer checked against it.
void TestStoreTable::RemoveIndexDescription(const varav_wstring& in_name)
{
    m_indexes.RemoveIndexMetadata(in_name);
    for (size_t i = 0; i < m_uniqueKeys.size(); ++i)
    {
        if (m_uniqueKeys[i].m_name.IsEqual(in_name, false))
        {
            m_uniqueKeys.erase(m_uniqueKeys.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing shifts the keys that follow, so the loop ends here rather than going on with
            // a stale position.
            break;
        }
    }
}

// Takes away the descriptions and unique keys and sets m_notNull back to what the columns declare,
// without the additions of a primary key.
void TestStoreTable::ClearIndexDescriptions()
{
    while (0 != m_indexes.GetIndexCount())
    {
        // The list shrinks with each removal, so the first entry is removed until none is left.
        m_indexes.RemoveIndexMetadata(0U);
    }
    m_uniqueKeys.clear();
    m_notNull.clear();
    for (const std::unique_ptr<TestStoreSeedColumn>& column : m_rows->GetTable().columns)
    {
        m_notNull.push_back(!column->isNullable);
    }
}

// Records the slot with the stored row it held before, NO_ROW for an appended one, which is what
// UndoBatch needs to restore it. It must follow each change of the rows and come before a check
// that can refuse the change.
void TestStoreTable::Changed(uint64_t in_slot, uint64_t in_before)
{
    m_batch->m_changes.emplace_back(in_slot, in_before);
    if (m_onRowChanged)
    {
        m_onRowChanged(in_slot, in_before);
    }
}

// Runs when the row is already stored and recorded, so that a repeated key takes the offending row
// back along with the earlier changes of the same set.
void TestStoreTable::CheckKeys(uint64_t in_slot, uint64_t in_before)
{
    for (const UniqueKey& key : m_uniqueKeys)
    {
        if (m_rows->RepeatsKey(key.m_order, in_slot, in_before))
        {
            RefuseBatch("TestStoreKeyRepeated", key.m_name);
        }
    }
}

// Does not return: the changes are undone first, because the throw leaves the write at once.
void TestStoreTable::RefuseBatch(const char* in_messageKey, const varav_wstring& in_name)
{
    UndoBatch();
    ThrowIntegrityError(in_messageKey, in_name);
}

// Takes changes back newest first, down to m_setStart; what was recorded before that mark stays.
// With five changes and a mark of 3, the fifth and then the fourth are undone. The order matters
// when a slot changed twice: from A to B to C it records A, then B, and going backwards ends at A.
void TestStoreTable::UndoBatch()
{
    while (m_batch->m_changes.size() > m_batch->m_setStart)
    {
        const std::pair<uint64_t, uint64_t> change = m_batch->m_changes.back();
        m_batch->m_changes.pop_back();
        const uint64_t undone = m_rows->Restore(change.first, change.second);
        if (m_onRowChanged)
        {
            // Undoing is a change too, so the listener hears of it in the same form as from
            // Changed, with the stored row that Restore answers.
            m_onRowChanged(change.first, undone);
        }
    }
    // The slot under the cursor may have been restored to another stored row, so it is looked up
    // again.
    StandOn(m_position);
}

void TestStoreTable::ThrowIntegrityError(const char* in_messageKey, const varav_wstring& in_name) const
{
    // The message names the table as schema.name, or by its name alone when the schema is null or
    // empty.
    const std::string table = (m_table.schema.IsNull() || (0 == m_table.schema.GetLength()))
                                  ? m_table.name.GetAsUTF8()
                                  : m_table.schema.GetAsUTF8() + "." + m_table.name.GetAsUTF8();
    const std::vector<varav_wstring> params{in_name, varav_wstring(table)};
    throw ErrorException(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, TESTSTORE_COMPONENT_ID,
                         varav_wstring(in_messageKey), params);
}

// The index descriptions were made with the knobs of that time, so those already in the list are
// brought up to date as well.
void TestStoreTable::SetKnobs(const TestStoreTableKnobs& in_knobs)
{
    m_knobs = in_knobs;
    for (uint32_t i = 0; i < m_indexes.GetIndexCount(); ++i)
    {
        TestStoreIndexMetadata* described =
            dynamic_cast<TestStoreIndexMetadata*>(m_indexes.GetIndexMetadata(i));
        if (nullptr != described)
        {
            described->SetBookmarkOrdered(!m_knobs.indexNotBookmarkOrdered);
        }
    }
}

// Looks for the description first by identity, then by name, and refuses the call when neither
// finds one. The new index gets this table for reading and a separate row changer for writing.
DSIExtIndex* TestStoreTable::OpenIndex(const IUseableIndexMetadata* in_index, bool, bool)
{
    Switch("OpenIndex");
    const TestStoreIndexMetadata* described = nullptr;
    for (uint32_t i = 0; i < m_indexes.GetIndexCount(); ++i)
    {
        const IIndexMetadata* candidate = m_indexes.GetIndexMetadata(i);
        if ((nullptr != in_index) && (static_cast<const IIndexMetadata*>(in_index) == candidate))
        {
            described = dynamic_cast<const TestStoreIndexMetadata*>(candidate);
        }
    }
    if ((nullptr == described) && (nullptr != in_index))
    {
        // A description of another table object over the same table: the index of that name.
        described =
            dynamic_cast<const TestStoreIndexMetadata*>(m_indexes.GetIndexMetadata(in_index->GetName()));
    }
    if (nullptr == described)
    {
        SETHROW_INVALID_ARG();
    }
    return new TestStoreIndex(*described, SharedPtr<DSIExtResultSet>(this), MakeRowChanger(), m_switches,
                              !m_knobs.noIndexBookmarkSource, !m_knobs.indexNotBookmarkOrdered);
}

// Makes a second table object over the same rows with a cursor of its own, so that changes made
// through an index do not move this table's cursor. Sharing m_batch puts those changes in the same
// undo list.
SharedPtr<TestStoreTable> TestStoreTable::MakeRowChanger() const
{
    SharedPtr<TestStoreTable> changer(new TestStoreTable(m_seed, m_table, m_switches, m_isODBC3, m_rows));
    // The constructor knows only the indexes in m_table; copying the keys and null rules brings in
    // what was added or removed since.
    changer->m_uniqueKeys = m_uniqueKeys;
    changer->m_notNull = m_notNull;
    changer->m_onRowChanged = m_onRowChanged;
    changer->m_batch = m_batch;
    return changer;
}

TestStoreTable::~TestStoreTable()
{
    // The index descriptions point at the columns: they go first.
    while (0 != m_indexes.GetIndexCount())
    {
        m_indexes.RemoveIndexMetadata(0U);
    }
}

// Describes the seed table's columns for the application's ODBC version. Columns that do not
// ignore case get an empty collation pointer.
AutoPtr<DSI::DSIResultSetColumns> TestStoreTable::MakeColumns(const TestStoreSeedTable& in_table,
                                                              bool in_isODBC3)
{
    AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns());
    // One collation that ignores case, shared by the table's columns that ask for it.
    SharedPtr<DSI::ICollation> caseBlind;
    for (const std::unique_ptr<TestStoreSeedColumn>& column : in_table.columns)
    {
        SharedPtr<DSI::ICollation> collation;
        if (column->ignoresCase)
        {
            if (caseBlind.IsNull())
            {
                DSI::DSICollatingSequence sequence;
                sequence.m_caseSensitive = false;
                caseBlind = SharedPtr<DSI::ICollation>(new DSI::DSIUnicodeCollation(sequence));
            }
            collation = caseBlind;
        }
        AutoPtr<DSI::DSIColumnMetadata> described(new DSI::DSIColumnMetadata(collation));
        described->m_name = column->name;
        described->m_label = column->name;
        described->m_tableName = in_table.name;
        described->m_schemaName = in_table.schema;
        described->m_catalogName = in_table.catalog;
        described->m_nullable = column->isNullable ? SQL_NULLABLE : SQL_NO_NULLS;
        described->m_updatable = SQL_ATTR_READONLY;
        described->m_unnamed = false;
        const SqlTypeMetadata& metadata = *column->metadata;
        // Only character and binary columns take their length from the seed; for the others the
        // column description is left as constructed.
        if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
        {
            described->m_columnLength = column->length;
        }
        columns->AddColumn(
            new DSI::DSIResultSetColumn(column->MakeMetadata(in_isODBC3), std::move(described)));
    }
    return columns;
}

void TestStoreTable::Switch(const char* in_operation) const
{
    if (m_switches)
    {
        m_switches(in_operation);
    }
}

// Move and RetrieveData share one flag, so a "no" heard by either silences both.
void TestStoreTable::RowSwitch(const char* in_operation)
{
    if (m_askRowSwitches && m_switches)
    {
        m_askRowSwitches = m_switches(in_operation);
    }
}

// Setting the cursor type counts as opening the table: it makes the row switches be asked again
// and adds to the opens.
void TestStoreTable::SetCursorType(DSI::DSICursorType in_cursorType)
{
    m_askRowSwitches = true;
    if (m_knobs.counters)
    {
        ++m_knobs.counters->opens;
    }
    DSIExtSimpleResultSet::SetCursorType(in_cursorType);
}

void TestStoreTable::DoCloseCursor()
{
    m_askRowSwitches = true;
    if (m_knobs.counters)
    {
        ++m_knobs.counters->closes;
    }
    DiscardPendingRow();
    StandOn(-1);
}

// Goes back before the first row but, unlike DoCloseCursor, leaves a pending row alone.
void TestStoreTable::DoReset()
{
    m_askRowSwitches = true;
    if (m_knobs.counters)
    {
        ++m_knobs.counters->resets;
    }
    StandOn(-1);
}

// Keeps the position and the stored row in step. A negative position stands before the first row
// and has no stored row.
void TestStoreTable::StandOn(int64_t in_position)
{
    m_position = in_position;
    m_storedRow = (in_position < 0) ? TestStoreTableRows::NO_ROW
                                    : m_rows->GetStoredRow(static_cast<uint64_t>(in_position));
}

// Keeps the abandoned row object as the spare one, so that the next pending row need not be
// allocated.
void TestStoreTable::DiscardPendingRow()
{
    if (m_pending)
    {
        m_spareRow = std::move(m_pending);
    }
}

// Hands out the spare row if there is one, else a new one.
std::unique_ptr<TestStoreSeedRow> TestStoreTable::TakePendingRow()
{
    if (!m_spareRow)
    {
        return m_rows->MakeEmptyRow();
    }
    std::unique_ptr<TestStoreSeedRow> row(std::move(m_spareRow));
    for (const std::unique_ptr<SqlData>& value : *row)
    {
        // The spare row still carries the values of an earlier write; nulling them keeps those out
        // of columns the statement does not write, and makes WriteData start each value afresh.
        value->SetNull(true);
    }
    return row;
}

// Gives a description with rows that stays valid for its holder: the seed's own while nothing has
// changed, otherwise a snapshot kept until the rows' version moves on.
std::shared_ptr<const TestStoreSeedTable> TestStoreTable::GetSeedTable() const
{
    const uint64_t version = m_rows->GetVersion();
    // The pointer returned here shares ownership of the whole seed while pointing at one table in
    // it, so nothing is copied.
    if ((0 == version) && (&m_rows->GetTable() == &m_table) && !m_table.store)
    {
        // The seed owns the description.
        return std::shared_ptr<const TestStoreSeedTable>(m_seed, &m_table);
    }
    if (m_snapshot && (m_snapshotVersion == version))
    {
        return m_snapshot;
    }
    // The rows' own description: the copy of this version the other tables over the rows
    // share; another description (a procedure's result), a copy of its own.
    m_snapshot =
        (&m_rows->GetTable() == &m_table) ? m_rows->GetSnapshot(version) : m_rows->MakeSnapshot(m_table);
    m_snapshotVersion = version;
    return m_snapshot;
}

bool TestStoreTable::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    RowSwitch("Move");
    if (m_knobs.counters)
    {
        ++m_knobs.counters->moves;
    }
    return DSIExtSimpleResultSet::Move(in_direction, in_offset);
}

// Steps to the next slot that holds a row. With slots 0 to 4 and slot 2 deleted, it stops at 0, 1,
// 3 and 4, then answers false with the position at 5.
bool TestStoreTable::MoveToNextRow()
{
    if (m_position < 0)
    {
        // The end is fixed when the scan starts, so rows appended during the scan are not visited;
        // a statement that inserts into the table it reads would otherwise keep meeting its own
        // rows.
        m_scanEnd = static_cast<int64_t>(m_rows->GetSlotCount());
    }
    while (m_position + 1 < m_scanEnd)
    {
        StandOn(m_position + 1);
        if (HasRow())
        {
            return true;
        }
    }
    // Set directly rather than through StandOn, which would look up the slot at the end, and an
    // append during the scan may have filled it.
    m_position = m_scanEnd;
    m_storedRow = TestStoreTableRows::NO_ROW;
    return false;
}

// A bookmark is the slot number, copied as its eight bytes, so it holds as long as the row stays
// in its slot. The caller's buffer needs room for them.
void TestStoreTable::GetBookmark(uint8_t* out_bookmark)
{
    if (m_knobs.noBookmarks)
    {
        DSIExtSimpleResultSet::GetBookmark(out_bookmark);
        return;
    }
    if (!HasRow())
    {
        SETHROW_INVALID_OPR("GetBookmark");
    }
    const uint64_t position = static_cast<uint64_t>(m_position);
    std::memcpy(out_bookmark, &position, sizeof(position));
}

// Moves only when the slot holds a row; on false the cursor stays where it was.
bool TestStoreTable::GotoBookmark(const uint8_t* in_bookmark)
{
    if (m_knobs.noBookmarks)
    {
        return DSIExtSimpleResultSet::GotoBookmark(in_bookmark);
    }
    uint64_t position = 0;
    std::memcpy(&position, in_bookmark, sizeof(position));
    // Positions are kept signed, and MoveToNextRow adds one to them, so numbers from INT64_MAX up
    // are refused. A bookmark with all bits set ends here.
    if (position >= static_cast<uint64_t>(INT64_MAX))
    {
        return false;
    }
    const uint64_t stored = m_rows->GetStoredRow(position);
    if (TestStoreTableRows::NO_ROW == stored)
    {
        return false;
    }
    m_position = static_cast<int64_t>(position);
    m_storedRow = stored;
    return true;
}

bool TestStoreTable::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    RowSwitch("RetrieveData");
    if (in_column >= m_table.columns.size())
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(std::to_string(in_column)));
        throw DSI::BadColumnException(varav_wstring("InvalidColumnNum"), params, -1, -1);
    }
    // A maximum size of -1 is the one negative size accepted.
    if (!HasRow() || (in_offset < 0) || (in_maxSize < -1) || (nullptr == io_data))
    {
        SETHROW_INVALID_OPR("RetrieveData");
    }
    return m_rows->RetrieveData(m_storedRow, in_column, io_data, in_offset, in_maxSize);
}

// Only prepares a row with null values; the table changes when OnFinishRowUpdate applies it.
void TestStoreTable::AppendRow()
{
    // Comes before the switch, which may throw, so that no row from an earlier write is left
    // pending then.
    DiscardPendingRow();
    Switch("AppendRow");
    m_pending = TakePendingRow();
    // A negative slot tells ApplyRow to append rather than replace.
    m_pendingSlot = -1;
}

void TestStoreTable::DeleteRow()
{
    DiscardPendingRow();
    Switch("DeleteRow");
    if (!HasRow())
    {
        SETHROW_INVALID_OPR("DeleteRow");
    }
    DeleteSlot(static_cast<uint64_t>(m_position));
    // The position stays on the emptied slot, so a scan goes on with the slot after it.
    m_storedRow = TestStoreTableRows::NO_ROW;
}

// Answers false, and records nothing, for a slot that holds no row.
bool TestStoreTable::DeleteSlot(uint64_t in_slot)
{
    // Read before the deletion, since the undo list needs the stored row that was there.
    const uint64_t before = m_rows->GetStoredRow(in_slot);
    if ((TestStoreTableRows::NO_ROW == before) || !m_rows->Delete(in_slot))
    {
        return false;
    }
    Changed(in_slot, before);
    return true;
}

void TestStoreTable::OnStartDMLBatch(DMLType, uint32_t)
{
    // A statement prepared before its table went (dropped, or its making rolled back) changes
    // nothing, as the statement prepared now would not find the table.
    if (m_rows->IsDropped())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND),
                                  std::vector<varav_wstring>{m_table.name});
    }
    DiscardPendingRow();
    // The list is shared with the row changers of opened indexes, so clearing it starts the batch
    // for them too.
    m_batch->m_changes.clear();
    m_batch->m_setStart = 0;
}

// Moves the undo mark to the end of the list, which puts the changes made so far out of
// UndoBatch's reach. If one parameter set inserted two rows, the mark becomes 2, and a failure in
// the next set leaves those two in place.
void TestStoreTable::Reset()
{
    m_batch->m_setStart = m_batch->m_changes.size();
    DSIExtSimpleResultSet::Reset();
}

void TestStoreTable::OnFinishDMLBatch()
{
    DiscardPendingRow();
    // The engine ends the batch of a statement that fails while it handles the failure, before
    // passing it on: such a statement leaves nothing changed either.
    if (std::current_exception())
    {
        UndoBatch();
    }
    // The room goes too: a large batch's list is not kept for the table's life.
    std::vector<std::pair<uint64_t, uint64_t>>().swap(m_batch->m_changes);
    m_batch->m_setStart = 0;
}

// Starts from a copy of the current row, so columns the statement does not write keep their
// values.
void TestStoreTable::OnStartRowUpdate()
{
    DiscardPendingRow();
    if (!HasRow())
    {
        SETHROW_INVALID_OPR("OnStartRowUpdate");
    }
    std::unique_ptr<TestStoreSeedRow> row = TakePendingRow();
    m_rows->ReadRow(m_storedRow, *row);
    // The row becomes pending only once it has been read, so a failed read leaves none behind.
    m_pending = std::move(row);
    m_pendingSlot = m_position;
}

void TestStoreTable::OnFinishRowUpdate()
{
    // Nothing is pending when the row was discarded, as after a failed write, and then nothing is
    // applied.
    if (!m_pending)
    {
        return;
    }
    // Taken out of m_pending first, so the row does not stay pending if applying it throws.
    std::unique_ptr<TestStoreSeedRow> row(std::move(m_pending));
    // Fixed-length values are padded as the seed keeps them: text with blanks, bytes with zeros.
    for (size_t i = 0; i < row->size(); ++i)
    {
        const TestStoreSeedColumn& column = *m_rows->GetTable().columns[i];
        SqlData& value = *(*row)[i];
        if (value.IsNull())
        {
            continue;
        }
        if ((SQL_CHAR == column.sqlType) || (SQL_WCHAR == column.sqlType))
        {
            varav_wstring text(static_cast<const unsigned char*>(value.GetBuffer()),
                               static_cast<int>(value.GetLength()), value.GetMetadata()->GetEncoding());
            // Column lengths of text count code points, not bytes. A CHAR column of length 5 given
            // "ab" has 2 and gets three blanks.
            const uint32_t characters = static_cast<uint32_t>(text.GetLengthInCodePoints());
            if (characters < column.length)
            {
                text = varav_wstring(text.GetAsUTF8() + std::string(column.length - characters, ' '));
                DSI::DSITypeUtilities::OutputWVarCharStringData(text, &value, 0, -1);
            }
        }
        else if ((SQL_BINARY == column.sqlType) && (value.GetLength() < column.length))
        {
            // The old length must be read before SetLength changes it: it marks where the zeros
            // start. Two bytes in a BINARY column of length 4 get two zeros from offset 2.
            const uint32_t length = value.GetLength();
            value.SetLength(column.length);
            std::memset(static_cast<uint8_t*>(value.GetBuffer()) + length, 0, column.length - length);
        }
    }
    // The values go to the rows' store; the row object serves the next pending row.
    m_spareRow = std::move(row);
    ApplyRow(m_pendingSlot, *m_spareRow);
}

// Appends for a negative slot, else replaces the row in that slot. Answers the slot written, or
// NO_ROW when the rows refuse the replacement. A null or a repeated key ends in RefuseBatch, which
// throws.
uint64_t TestStoreTable::ApplyRow(int64_t in_slot, const TestStoreSeedRow& in_row)
{
    if (in_row.size() != m_notNull.size())
    {
        SETHROW_INVALID_ARG();
    }
    for (size_t i = 0; i < in_row.size(); ++i)
    {
        // Checked before the rows are touched, so this row needs no undo, though earlier changes
        // of the same set are taken back.
        if (m_notNull[i] && in_row[i]->IsNull())
        {
            RefuseBatch("TestStoreNullRefused", m_rows->GetTable().columns[i]->name);
        }
    }
    if (in_slot < 0)
    {
        const uint64_t slot = m_rows->Append(in_row);
        // Recorded before the keys are checked, so that a repeated key removes this row as well.
        Changed(slot, TestStoreTableRows::NO_ROW);
        CheckKeys(slot, TestStoreTableRows::NO_ROW);
        return slot;
    }
    const uint64_t slot = static_cast<uint64_t>(in_slot);
    // Read before Replace, since both the undo list and the key check need the stored row it had.
    const uint64_t before = m_rows->GetStoredRow(slot);
    if (!m_rows->Replace(slot, in_row))
    {
        return TestStoreTableRows::NO_ROW;
    }
    Changed(slot, before);
    // Replacing gives the slot another stored row, so a cursor standing there must look it up
    // again or it would read the old values.
    if (in_slot == m_position)
    {
        StandOn(m_position);
    }
    CheckKeys(slot, before);
    return slot;
}

// Writes a value, or a piece of one, into the pending row. Answers true when the value has grown
// longer than its column; it is not cut here.
bool TestStoreTable::WriteData(uint16_t in_column, SqlData* in_data, int32_t in_offset, bool in_isDefault)
{
    try
    {
        Switch("WriteData");
    }
    catch (...)
    {
        // A row whose write failed is never applied.
        DiscardPendingRow();
        throw;
    }
    if (in_column >= m_table.columns.size())
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(std::to_string(in_column)));
        throw DSI::BadColumnException(varav_wstring("InvalidColumnNum"), params, -1, -1);
    }
    // Needs a row started by AppendRow or OnStartRowUpdate.
    if (!m_pending || (in_offset < 0))
    {
        SETHROW_INVALID_OPR("WriteData");
    }
    const TestStoreSeedColumn& column = *m_rows->GetTable().columns[in_column];
    SqlData& target = *(*m_pending)[in_column];
    if (in_isDefault || (nullptr == in_data))
    {
        return WriteDefault(column, target);
    }
    if (in_data->IsNull())
    {
        target.SetNull(true);
        return false;
    }
    const SqlTypeMetadata& metadata = *target.GetMetadata();
    if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
    {
        // A piece in the column's encoding (the same bytes when the encodings agree).
        AutoPtr<SqlData> piece = SqlDataFactory::GetInstance().CreateNewSqlData(target.GetMetadata());
        static const uint8_t kNothing = 0;
        // An empty value is given a valid address whatever its own buffer is.
        const void* bytes = (0 == in_data->GetLength()) ? &kNothing : in_data->GetBuffer();
        if (metadata.IsAnyCharacterType())
        {
            DSI::DSITypeUtilities::OutputConvertedStringData(
                bytes, in_data->GetLength(), in_data->GetMetadata()->GetEncoding(), piece.Get(), 0, -1);
        }
        else
        {
            DSI::DSITypeUtilities::OutputVarBinaryData(bytes, in_data->GetLength(), piece.Get(), 0, -1);
        }
        // The first piece starts the value; later ones follow what came before.
        const uint32_t kept = ((0 == in_offset) || target.IsNull()) ? 0U : target.GetLength();
        // Lengths here are bytes, and the offset only tells a first piece from a later one. For a
        // column of length 5, "abc" at offset 0 keeps 0 and gives 3; "def" at offset 3 keeps 3 and
        // gives 6, so the second call answers true.
        const uint32_t length = kept + piece->GetLength();
        target.SetLength(length);
        // Checked before copying, as the copy below would run past the buffer if the value had not
        // taken the new length.
        if (target.GetLength() != length)
        {
            SETHROW_INVALID_OPR("WriteData");
        }
        if (0 != piece->GetLength())
        {
            std::memcpy(static_cast<uint8_t*>(target.GetBuffer()) + kept, piece->GetBuffer(),
                        piece->GetLength());
        }
        target.SetNull(false);
        // A column length of 0 sets no limit.
        if (0 == column.length)
        {
            return false;
        }
        // Binary lengths compare in bytes, while text is counted in code points below.
        if (metadata.IsBinaryType())
        {
            return length > column.length;
        }
        const varav_wstring text(static_cast<const unsigned char*>(target.GetBuffer()),
                                 static_cast<int>(length), metadata.GetEncoding());
        return static_cast<uint64_t>(text.GetLengthInCodePoints()) > column.length;
    }
    // Fixed-size values come whole, of the column's own type.
    if (in_data->GetLength() != target.GetLength())
    {
        SETHROW_INVALID_ARG();
    }
    std::memcpy(target.GetBuffer(), in_data->GetBuffer(), target.GetLength());
    target.SetNull(false);
    return false;
}

// Turns the column's default, kept as text, into a value of the column's type. Answers true when a
// text or binary default is longer than the column, or when the conversion of another type reports
// a result.
bool TestStoreTable::WriteDefault(const TestStoreSeedColumn& in_column, SqlData& io_value)
{
    // No default means null; a column that refuses nulls is then caught in ApplyRow.
    if (in_column.defaultValue.IsNull())
    {
        io_value.SetNull(true);
        return false;
    }
    const SqlTypeMetadata& metadata = *io_value.GetMetadata();
    if (metadata.IsAnyCharacterType())
    {
        DSI::DSITypeUtilities::OutputWVarCharStringData(in_column.defaultValue, &io_value, 0, -1);
        io_value.SetNull(false);
        return (0 != in_column.length) &&
               (static_cast<uint64_t>(in_column.defaultValue.GetLengthInCodePoints()) > in_column.length);
    }
    const std::string text = in_column.defaultValue.GetAsUTF8();
    if (metadata.IsBinaryType())
    {
        // Hexadecimal digits, two a byte.
        if ((0 != text.size() % 2) || (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos))
        {
            SETHROW_INVALID_ARG();
        }
        // One byte more than needed, so the buffer is not empty even for an empty default. "4A6F"
        // gives two bytes in a buffer of three.
        std::vector<uint8_t> bytes(text.size() / 2 + 1);
        DSI::DSITypeUtilities::HexStringToBinary(text.data(), static_cast<uint32_t>(text.size()),
                                                 bytes.data());
        DSI::DSITypeUtilities::OutputVarBinaryData(bytes.data(), static_cast<uint32_t>(text.size() / 2),
                                                   &io_value, 0, -1);
        io_value.SetNull(false);
        return (0 != in_column.length) && (text.size() / 2 > in_column.length);
    }
    // Other types read the text as an application's character parameter would be read.
    SqlCData source(SQL_C_CHAR);
    source.GetMetadata()->SetEncoding(ENC_UTF8);
    // This copy is what the source points at, so it must live until the conversion is done. The
    // length set below leaves out the terminating zero.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    source.SetDataPointer(bytes.data());
    source.SetLength(static_cast<uint32_t>(text.size()));
    source.SetNull(false);
    AutoPtr<ICToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(source, io_value, nullptr);
    AutoPtr<ConversionResult> result = converter->Convert(source, io_value);
    io_value.SetNull(false);
    // Whatever result the converter reports counts as true, without looking at its kind.
    return !result.IsNull();
}

} // namespace TestStore
} // namespace Varav
