// The row counts of one execution of a row-count statement over its parameter sets. The object
// is both the list of results and its only result: in summed mode one count for the whole
// parameter array, in list mode one count per parameter set, walked with Next.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULT_H

#include "DSI/Client/IResults.h"
#include "SQLEngine/Executor/ETree/ETResult.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETRowCountResult : public ETResult, public DSI::IResults
{
public:
    // The count that stands for "unknown or not applicable".
    static const uint32_t UNKNOWN_ROW_COUNT = 4294967295U;

    // Empty; list mode reserves room for in_paramSetCount counts.
    ETRowCountResult(uint32_t in_paramSetCount, bool in_isSummed);

    ~ETRowCountResult() override;

    // The count of one parameter set. Summed: an unknown count, or a sum that would not fit in
    // 32 bits, makes the sum unknown for the rest of the execution.
    void AddRowCount(uint32_t in_rowCount);

    uint32_t GetNumRowCountsAdded() const { return m_countsAdded; }

    bool IsSummed() const { return m_isSummed; }

    // IResult. Summed: the sum, unknown while nothing was added. List: the count at the
    // current position. Unknown is UINT64_MAX here, the interface's "no count".
    uint64_t GetRowCount() override;
    bool HasRowCount() override;
    DSI::DSIResultType GetResultType() override { return DSI::DSI_ROW_COUNT; }
    DSI::IColumns* GetSelectColumns() override { return nullptr; }
    void CloseCursor() override {}

    // A row count has no rows: InvalidOperation.
    void SetCursorType(DSI::DSICursorType in_cursorType) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;
    void MarkCell(uint16_t in_column) override;

    ETRowCountResult* GetAsRowCountResult() override { return this; }

    // IResults: the object itself while the position stands on a count.
    DSI::IResult* GetCurrentResult() override;
    uint32_t GetResultsCount() override;
    bool Next() override;
    void Reset() override { m_position = 0; }

    ETRowCountResult(const ETRowCountResult&) = delete;
    ETRowCountResult& operator=(const ETRowCountResult&) = delete;

private:
    bool m_isSummed;
    uint32_t m_countsAdded;
    std::vector<uint32_t> m_rowCounts;
    uint32_t m_sum;
    uint32_t m_position;
};

} // namespace SQLEngine
} // namespace Varav

#endif
