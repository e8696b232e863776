// A result of generated rows: row i (from 1) holds ID = i, NAME = "row<i>" (NULL on every third
// row) and AMOUNT = i * 1.5, read forward one row at a time.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREGENERATEDRESULT_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREGENERATEDRESULT_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace TestStore
{

class TestStoreGeneratedResult : public DSI::DSISimpleResultSet
{
public:
    explicit TestStoreGeneratedResult(uint32_t in_rowCount);
    ~TestStoreGeneratedResult() override;

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;

    // A result set has no count of affected rows.
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return UINT64_MAX; }

    DSI::IColumns* GetSelectColumns() override;

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;

private:
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    uint32_t m_rowCount;
    // The 1-based row the result stands on; 0 before the first.
    uint32_t m_row = 0;
};

} // namespace TestStore
} // namespace Varav

#endif
