// A result the store's operation handlers computed in memory from the rows of its tables: a
// table of its own (columns copied from the sources, values copied from their rows) that knows
// which of its columns come from which source, so that it answers ResolveColumn for a join.
// A result whose rows are rows of one base table (a filter) passes row changes through to that
// table (TestStoreTable::MakeRowChanger), keeping its own copy in step: they count in the table's
// DML batch (a statement that fails changes nothing), keep its keys and reach its listener (the
// connection's transaction); any other result refuses them (InvalidOperation), so that a change
// is never made to the copy alone.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECOMPUTEDRESULT_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECOMPUTEDRESULT_H

#include "TestStoreTable.h"

#include "Support/SharedPtr.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreComputedResult : public TestStoreTable
{
public:
    // An output column: the source result set and its column there.
    struct Origin
    {
        SQLEngine::DSIExtResultSet* m_source;
        uint16_t m_column;
    };

    // A seed holding one empty table named like in_named, with the columns in_columns of
    // in_tables (one entry per output column: the table's index in in_tables and its column).
    static std::shared_ptr<TestStoreSeed>
    MakeShape(const std::vector<const TestStoreSeedTable*>& in_tables,
              const std::vector<std::pair<size_t, uint16_t>>& in_columns, const TestStoreSeedTable& in_named);

    // Appends a row of copies of the values (null pointers are NULLs) to the shape's table.
    static void AppendRow(TestStoreSeed& io_shape, const std::vector<const Support::SqlData*>& in_values);

    // A result over in_sources (store tables): output column i is column in_columns[i].second
    // of source in_columns[i].first; each output row gives one source row per source (null:
    // NULLs). Named like the first source.
    static Support::SharedPtr<SQLEngine::DSIExtResultSet>
    Build(const std::vector<Support::SharedPtr<SQLEngine::DSIExtResultSet>>& in_sources,
          const std::vector<std::pair<size_t, uint16_t>>& in_columns,
          const std::vector<std::vector<const TestStoreSeedRow*>>& in_rows);

    // All columns of one source, in order.
    static std::vector<std::pair<size_t, uint16_t>> AllColumns(const TestStoreSeedTable& in_table,
                                                               size_t in_source = 0);

    TestStoreComputedResult(std::shared_ptr<TestStoreSeed> in_shape, std::vector<Origin> in_origins,
                            std::vector<Support::SharedPtr<SQLEngine::DSIExtResultSet>> in_sources);

    // The rows of in_source with their slots in the base table they come from, for a result
    // made of whole rows of in_source: out_base, a table that changes the base table's rows, is
    // null when in_source's rows are not a base table's (a join, projection, aggregate...), and
    // the slots are then of in_source alone. False when in_source is not a store table.
    static bool RowsOf(SQLEngine::DSIExtResultSet* in_source, Support::SharedPtr<TestStoreTable>& out_base,
                       std::vector<std::pair<TestStoreTableRows::Row, uint64_t>>& out_rows);

    // Row changes go through to in_base: the result's row of slot i is in_base's row of slot
    // in_baseSlots[i]. The result's columns must be in_base's.
    void PassChangesTo(Support::SharedPtr<TestStoreTable> in_base, std::vector<uint64_t> in_baseSlots);

    // Refused (InvalidOperation) unless changes pass through to a base table.
    void AppendRow() override;
    void DeleteRow() override;
    bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override;
    void OnStartRowUpdate() override;
    void OnFinishRowUpdate() override;
    // The DML batch and its parameter sets start and end in the base table too: a statement that
    // fails undoes its changes there as in the copy.
    void OnStartDMLBatch(DMLType in_type, uint32_t in_rowCount) override;
    void OnFinishDMLBatch() override;
    void Reset() override;

    // The output column that stands for io_column of io_table.
    bool ResolveColumn(Support::SharedPtr<SQLEngine::DSIExtResultSet>& io_table,
                       uint16_t& io_column) override;

private:
    std::vector<Origin> m_origins;
    // Keeps the sources alive while the origins name them.
    std::vector<Support::SharedPtr<SQLEngine::DSIExtResultSet>> m_sources;
    // The table changes pass through to (null: refused), over the base table's rows, and its
    // slot of each own slot.
    Support::SharedPtr<TestStoreTable> m_base;
    std::vector<uint64_t> m_baseSlots;
    // The own slot of the row being updated; -1 for a row being appended.
    int64_t m_pendingSlot;
};

} // namespace TestStore
} // namespace Varav

#endif
