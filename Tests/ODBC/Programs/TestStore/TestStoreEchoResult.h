// The result of the test store's ECHO statement: rows of values kept as the store received
// them, one column per echoed parameter, read forward one row at a time.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREECHORESULT_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREECHORESULT_H

#include "TestStoreParamExecutor.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"

#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreEchoResult : public DSI::DSISimpleResultSet
{
public:
    // The columns take their SQL descriptions from the first row's values.
    explicit TestStoreEchoResult(std::vector<std::vector<TestStoreParamValue>>& io_rows);
    ~TestStoreEchoResult() override;

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return UINT64_MAX; }
    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }
    // The values are held whole, so a cut piece tells what remains of its value.
    bool HasWholeValues() override { return true; }

protected:
    void DoCloseCursor() override { m_row = 0; }
    bool MoveToNextRow() override;

private:
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    std::vector<std::vector<TestStoreParamValue>> m_rows;
    size_t m_row = 0;
};

} // namespace TestStore
} // namespace Varav

#endif
