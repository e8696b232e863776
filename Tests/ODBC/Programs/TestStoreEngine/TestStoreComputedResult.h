// A result the store's operation handlers computed in memory from the rows of its tables: a
// table of its own (columns copied from the sources, values copied from their rows) that knows
// which of its columns come from which source, so that it answers ResolveColumn for a join.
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

    // The output column that stands for io_column of io_table.
    bool ResolveColumn(Support::SharedPtr<SQLEngine::DSIExtResultSet>& io_table,
                       uint16_t& io_column) override;

private:
    std::vector<Origin> m_origins;
    // Keeps the sources alive while the origins name them.
    std::vector<Support::SharedPtr<SQLEngine::DSIExtResultSet>> m_sources;
};

} // namespace TestStore
} // namespace Varav

#endif
