/*
 * Copies chosen columns and rows of source tables into a private table, and mirrors later row
 * changes into a base table when one is set. Build makes the shape, fills it and records the
 * origin of each output column; RowsOf and PassChangesTo then tie the copy's slots to the base
 * table's slots. Updates and deletes find their base row through that slot map, so it has to stay
 * parallel to the copy's slots. Row changes are made in the copy first and then in the base table.
 */
#include "TestStoreComputedResult.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

// Copies column descriptions only; rows come later through AppendRow. Each pair indexes in_tables
// first and that table's columns second, so {1, 0} is the first column of the second table. Both
// indexes must be in range.
std::shared_ptr<TestStoreSeed>
TestStoreComputedResult::MakeShape(const std::vector<const TestStoreSeedTable*>& in_tables,
                                   const std::vector<std::pair<size_t, uint16_t>>& in_columns,
                                   const TestStoreSeedTable& in_named)
{
    std::shared_ptr<TestStoreSeed> shape = std::make_shared<TestStoreSeed>();
    std::unique_ptr<TestStoreSeedTable> table(new TestStoreSeedTable());
    table->catalog = in_named.catalog;
    table->schema = in_named.schema;
    table->name = in_named.name;
    for (const std::pair<size_t, uint16_t>& source : in_columns)
    {
        const TestStoreSeedColumn& from = *in_tables[source.first]->columns[source.second];
        std::unique_ptr<TestStoreSeedColumn> column(new TestStoreSeedColumn());
        column->name = from.name;
        column->sqlType = from.sqlType;
        column->isUnsigned = from.isUnsigned;
        column->length = from.length;
        column->precision = from.precision;
        column->scale = from.scale;
        // A joined row may bring NULLs to a column that had none.
        column->isNullable = true;
        column->ignoresCase = from.ignoresCase;
        column->metadata = from.MakeMetadata();
        table->columns.push_back(std::move(column));
    }
    shape->m_defaultSchema = in_named.schema;
    shape->m_tables.push_back(std::move(table));
    return shape;
}

void TestStoreComputedResult::AppendRow(TestStoreSeed& io_shape, const std::vector<const SqlData*>& in_values)
{
    TestStoreSeedTable& table = *io_shape.m_tables[0];
    TestStoreSeedRow row;
    for (size_t i = 0; i < in_values.size(); ++i)
    {
        std::unique_ptr<SqlData> value(
            SqlDataFactory::GetInstance().CreateNewSqlData(table.columns[i]->metadata.Get()).Detach());
        const SqlData* from = in_values[i];
        if ((nullptr == from) || from->IsNull())
        {
            value->SetNull(true);
        }
        else
        {
            // The length is set before the buffer is fetched because the copy writes that many
            // bytes into it.
            const uint32_t length = from->GetLength();
            value->SetLength(length);
            std::memcpy(value->GetBuffer(), const_cast<SqlData*>(from)->GetBuffer(), length);
            value->SetNull(false);
        }
        row.push_back(std::move(value));
    }
    table.rows.push_back(std::move(row));
}

// Needs at least one source, and each must be a TestStoreTable because the cast is unchecked. The
// row pointers need to stay valid only until this returns, since AppendRow copies the values.
SharedPtr<SQLEngine::DSIExtResultSet>
TestStoreComputedResult::Build(const std::vector<SharedPtr<SQLEngine::DSIExtResultSet>>& in_sources,
                               const std::vector<std::pair<size_t, uint16_t>>& in_columns,
                               const std::vector<std::vector<const TestStoreSeedRow*>>& in_rows)
{
    std::vector<std::shared_ptr<const TestStoreSeedTable>> seeds;
    std::vector<const TestStoreSeedTable*> tables;
    for (const SharedPtr<SQLEngine::DSIExtResultSet>& source : in_sources)
    {
        seeds.push_back(static_cast<TestStoreTable*>(source.Get())->GetSeedTable());
        tables.push_back(seeds.back().get());
    }
    std::shared_ptr<TestStoreSeed> shape = MakeShape(tables, in_columns, *tables[0]);
    for (const std::vector<const TestStoreSeedRow*>& rows : in_rows)
    {
        std::vector<const SqlData*> values;
        for (const std::pair<size_t, uint16_t>& column : in_columns)
        {
            const TestStoreSeedRow* row = rows[column.first];
            // A null row is the unmatched side of an outer join; its columns become NULLs.
            values.push_back((nullptr == row) ? nullptr : (*row)[column.second].get());
        }
        AppendRow(*shape, values);
    }
    std::vector<Origin> origins;
    for (const std::pair<size_t, uint16_t>& column : in_columns)
    {
        origins.push_back(Origin{in_sources[column.first].Get(), column.second});
    }
    return SharedPtr<SQLEngine::DSIExtResultSet>(new TestStoreComputedResult(shape, origins, in_sources));
}

std::vector<std::pair<size_t, uint16_t>>
TestStoreComputedResult::AllColumns(const TestStoreSeedTable& in_table, size_t in_source)
{
    std::vector<std::pair<size_t, uint16_t>> columns;
    for (size_t i = 0; i < in_table.columns.size(); ++i)
    {
        columns.push_back(std::make_pair(in_source, static_cast<uint16_t>(i)));
    }
    return columns;
}

TestStoreComputedResult::TestStoreComputedResult(
    std::shared_ptr<TestStoreSeed> in_shape, std::vector<Origin> in_origins,
    std::vector<SharedPtr<SQLEngine::DSIExtResultSet>> in_sources)
    : TestStoreTable(in_shape, *in_shape->m_tables[0], TestStoreSwitches()), m_origins(std::move(in_origins)),
      m_sources(std::move(in_sources)), m_pendingSlot(-1)
{
}

// Chained filters keep pointing at the first table. If a filter kept base slots 1 and 3, its
// m_baseSlots is {1, 3}; a second filter that keeps slot 1 of that result gets base slot 3. Both
// outputs are cleared first, so a false return leaves them empty.
bool TestStoreComputedResult::RowsOf(SQLEngine::DSIExtResultSet* in_source,
                                     SharedPtr<TestStoreTable>& out_base,
                                     std::vector<std::pair<TestStoreTableRows::Row, uint64_t>>& out_rows)
{
    out_base = SharedPtr<TestStoreTable>();
    out_rows.clear();
    const TestStoreTable* table = dynamic_cast<const TestStoreTable*>(in_source);
    if (nullptr == table)
    {
        return false;
    }
    const TestStoreComputedResult* computed = dynamic_cast<const TestStoreComputedResult*>(table);
    // A plain table supplies a changer of its own; a computed one hands on the base it already
    // has, which is null if PassChangesTo was not called on it.
    out_base = (nullptr == computed) ? table->MakeRowChanger() : computed->m_base;
    const TestStoreTableRows& rows = *table->GetRows();
    const uint64_t slots = rows.GetSlotCount();
    for (uint64_t slot = 0; slot < slots; ++slot)
    {
        TestStoreTableRows::Row row = rows.GetRow(slot);
        if (!row)
        {
            // A slot without a row still counts, so slot numbers can run ahead of positions in
            // out_rows.
            continue;
        }
        uint64_t baseSlot = slot;
        if ((nullptr != computed) && !computed->m_base.IsNull())
        {
            if (slot >= computed->m_baseSlots.size())
            {
                SETHROW_INVALID_OPR("RowsOf");
            }
            baseSlot = computed->m_baseSlots[slot];
        }
        out_rows.push_back(std::make_pair(std::move(row), baseSlot));
    }
    return true;
}

// Entry i of in_baseSlots belongs to own slot i, so there has to be one for each slot. The checks
// run before the members are set, so a refused call leaves the result as it was.
void TestStoreComputedResult::PassChangesTo(SharedPtr<TestStoreTable> in_base,
                                            std::vector<uint64_t> in_baseSlots)
{
    if (in_base.IsNull() ||
        (in_base->GetRows()->GetTable().columns.size() != GetRows()->GetTable().columns.size()) ||
        (in_baseSlots.size() != GetRows()->GetSlotCount()))
    {
        SETHROW_INVALID_ARG();
    }
    m_base = std::move(in_base);
    m_baseSlots = std::move(in_baseSlots);
}

void TestStoreComputedResult::AppendRow()
{
    if (m_base.IsNull())
    {
        SETHROW_INVALID_OPR("AppendRow");
    }
    TestStoreTable::AppendRow();
    // Tells OnFinishRowUpdate that the pending row is new and not an update of a slot.
    m_pendingSlot = -1;
}

void TestStoreComputedResult::DeleteRow()
{
    if (m_base.IsNull())
    {
        SETHROW_INVALID_OPR("DeleteRow");
    }
    // Read before the copy's row is deleted, because the base slot is looked up with it
    // afterwards.
    const int64_t slot = GetPosition();
    // The copy first: it refuses a call without a current row, and its failure switch fires
    // before the base table changes.
    TestStoreTable::DeleteRow();
    m_base->DeleteSlot(m_baseSlots[static_cast<size_t>(slot)]);
}

// Writes go to the copy alone; the base table receives the complete row in OnFinishRowUpdate.
bool TestStoreComputedResult::WriteData(uint16_t in_column, SqlData* in_data, int32_t in_offset,
                                        bool in_isDefault)
{
    if (m_base.IsNull())
    {
        SETHROW_INVALID_OPR("WriteData");
    }
    return TestStoreTable::WriteData(in_column, in_data, in_offset, in_isDefault);
}

void TestStoreComputedResult::OnStartRowUpdate()
{
    if (m_base.IsNull())
    {
        SETHROW_INVALID_OPR("OnStartRowUpdate");
    }
    TestStoreTable::OnStartRowUpdate();
    m_pendingSlot = GetPosition();
}

void TestStoreComputedResult::OnFinishRowUpdate()
{
    if (m_base.IsNull() || !HasPendingRow())
    {
        TestStoreTable::OnFinishRowUpdate();
        return;
    }
    const int64_t pendingSlot = m_pendingSlot;
    // Cleared before the calls below, so that an exception from them leaves no old slot behind.
    m_pendingSlot = -1;
    const TestStoreTableRows& rows = *GetRows();
    // Taken before the copy finishes, because an appended row lands at the old count: with 3
    // slots, the new one is slot 3.
    const uint64_t slotsBefore = rows.GetSlotCount();
    TestStoreTable::OnFinishRowUpdate();
    if (pendingSlot < 0)
    {
        // The appended row is the copy's last slot; the base table gets its own copy of it.
        const TestStoreTableRows::Row row = rows.GetRow(slotsBefore);
        if (!row)
        {
            SETHROW_INVALID_OPR("OnFinishRowUpdate");
        }
        // With 3 slots before, the map grows to 4 entries, and entry 3 becomes the slot ApplyRow
        // returns. Later updates and deletes of this row use that entry.
        m_baseSlots.resize(static_cast<size_t>(slotsBefore) + 1, UINT64_MAX);
        m_baseSlots[static_cast<size_t>(slotsBefore)] = m_base->ApplyRow(-1, *row);
        return;
    }
    const TestStoreTableRows::Row row = rows.GetRow(static_cast<uint64_t>(pendingSlot));
    const int64_t baseSlot = static_cast<int64_t>(m_baseSlots[static_cast<size_t>(pendingSlot)]);
    if (!row || (TestStoreTableRows::NO_ROW == m_base->ApplyRow(baseSlot, *row)))
    {
        // The base table's row went away meanwhile: the change reached nothing.
        SETHROW_INVALID_OPR("OnFinishRowUpdate");
    }
}

void TestStoreComputedResult::OnStartDMLBatch(DMLType in_type, uint32_t in_rowCount)
{
    if (m_base.IsNull())
    {
        SETHROW_INVALID_OPR("OnStartDMLBatch");
    }
    m_base->OnStartDMLBatch(in_type, in_rowCount);
    TestStoreTable::OnStartDMLBatch(in_type, in_rowCount);
}

// Unlike the start, this is not refused without a base: only the copy's batch ends then.
void TestStoreComputedResult::OnFinishDMLBatch()
{
    if (!m_base.IsNull())
    {
        m_base->OnFinishDMLBatch();
    }
    TestStoreTable::OnFinishDMLBatch();
}

void TestStoreComputedResult::Reset()
{
    if (!m_base.IsNull())
    {
        m_base->Reset();
    }
    TestStoreTable::Reset();
}

// With a left table of 3 columns, a join of all columns resolves column 1 of the right table to
// output column 4 (3 + 1). The first match wins if a source column appears twice, and io_column is
// unchanged when nothing matches.
bool TestStoreComputedResult::ResolveColumn(SharedPtr<SQLEngine::DSIExtResultSet>& io_table,
                                            uint16_t& io_column)
{
    for (size_t i = 0; i < m_origins.size(); ++i)
    {
        if ((m_origins[i].m_source == io_table.Get()) && (m_origins[i].m_column == io_column))
        {
            io_column = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

} // namespace TestStore
} // namespace Varav
