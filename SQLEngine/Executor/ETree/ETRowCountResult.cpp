/*
 * Gathers the row counts of a statement's parameter sets and serves them as results, either added
 * into one total or kept one per set in the order they arrive. One object is both the collection
 * and its current result: m_position selects the count that GetRowCount reports and decides
 * whether GetCurrentResult has anything to give. There are no rows behind it, so the cursor, move
 * and data calls throw.
 */
#include "SQLEngine/Executor/ETree/ETRowCountResult.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETRowCountResult::ETRowCountResult(uint32_t in_paramSetCount, bool in_isSummed)
    : m_isSummed(in_isSummed), m_countsAdded(0), m_sum(0), m_position(0)
{
    if (!m_isSummed)
    {
        m_rowCounts.reserve(in_paramSetCount);
    }
}

ETRowCountResult::~ETRowCountResult() {}

void ETRowCountResult::AddRowCount(uint32_t in_rowCount)
{
    if (m_isSummed)
    {
        // Unknown is sticky: one unknown count makes the whole total unknown. The subtraction
        // detects overflow before the addition: with m_sum at UNKNOWN_ROW_COUNT - 5, adding 6
        // gives unknown, and adding 5 lands on the marker itself, which reads the same.
        if ((UNKNOWN_ROW_COUNT == in_rowCount) || (UNKNOWN_ROW_COUNT == m_sum) ||
            (in_rowCount > (UNKNOWN_ROW_COUNT - m_sum)))
        {
            m_sum = UNKNOWN_ROW_COUNT;
        }
        else
        {
            m_sum += in_rowCount;
        }
    }
    else
    {
        m_rowCounts.push_back(in_rowCount);
    }
    ++m_countsAdded;
}

uint64_t ETRowCountResult::GetRowCount()
{
    uint32_t count = UNKNOWN_ROW_COUNT;
    if (m_isSummed)
    {
        // Until a count is added, the zero in m_sum is only a start value and must not be reported
        // as zero rows.
        if (0 != m_countsAdded)
        {
            count = m_sum;
        }
    }
    else if (m_position < m_rowCounts.size())
    {
        count = m_rowCounts[m_position];
    }
    // The 32-bit marker becomes UINT64_MAX, which HasRowCount tests for; a plain cast would make
    // it an ordinary large count.
    return (UNKNOWN_ROW_COUNT == count) ? UINT64_MAX : static_cast<uint64_t>(count);
}

bool ETRowCountResult::HasRowCount()
{
    return UINT64_MAX != GetRowCount();
}

void ETRowCountResult::SetCursorType(DSI::DSICursorType)
{
    SETHROW_INVALID_OPR_IN("SetCursorType", "ETRowCountResult");
}

bool ETRowCountResult::RetrieveData(uint16_t, Support::SqlData*, int32_t, int32_t)
{
    SETHROW_INVALID_OPR_IN("RetrieveData", "ETRowCountResult");
}

bool ETRowCountResult::Move(DSI::DSIDirection, int32_t)
{
    SETHROW_INVALID_OPR_IN("Move", "ETRowCountResult");
}

void ETRowCountResult::MarkCell(uint16_t)
{
    SETHROW_INVALID_OPR_IN("MarkCell", "ETRowCountResult");
}

DSI::IResult* ETRowCountResult::GetCurrentResult()
{
    const uint32_t count = m_isSummed ? 1 : static_cast<uint32_t>(m_rowCounts.size());
    return (m_position < count) ? static_cast<DSI::IResult*>(this) : nullptr;
}

uint32_t ETRowCountResult::GetResultsCount()
{
    return m_isSummed ? 1 : static_cast<uint32_t>(m_rowCounts.size());
}

bool ETRowCountResult::Next()
{
    if (m_isSummed)
    {
        m_position = 1;
        return false;
    }
    if ((m_position + 1) < m_rowCounts.size())
    {
        ++m_position;
        return true;
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
