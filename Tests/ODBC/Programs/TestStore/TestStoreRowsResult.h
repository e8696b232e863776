// A result set held in memory: its columns and rows of cells, each cell the bytes of its value
// as the column's SQL type holds it (or no value for NULL). Reads forward one row at a time, or
// a rowset at a time through bulk processors when the cursor asks for it.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREROWSRESULT_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREROWSRESULT_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreRowsResult : public DSI::DSISimpleResultSet
{
public:
    typedef std::vector<std::optional<std::string>> Row;

    TestStoreRowsResult(Support::AutoPtr<DSI::DSIResultSetColumns> in_columns,
                        const std::vector<Row>& in_rows);
    ~TestStoreRowsResult() override;

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    bool HasWholeValues() override { return true; }

    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return UINT64_MAX; }

    DSI::IColumns* GetSelectColumns() override;

    bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) override;

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;
    uint32_t DoBulkFetch(uint32_t in_rowsetSize,
                         const std::vector<DSI::IBulkProcessor*>& in_processors) override;

private:
    const std::optional<std::string>& Cell(uint16_t in_column) const;

    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    std::vector<Row> m_rows;
    // The index of the row after the current one: 0 before the first row.
    size_t m_next = 0;
};

} // namespace TestStore
} // namespace Varav

#endif
