/*
 * Computes aggregate values over a relational input, giving one row per group or, when not
 * grouped, a single row for the whole input. The left operand supplies the rows and the right
 * operand is the list of aggregates, which also holds the finished values that RetrieveData reads.
 * Each DoMove clears the aggregates, feeds them the next rows and leaves them ready for reading,
 * so values must be fetched before the next move. Open or Reset makes the single ungrouped row
 * available again.
 */
#include "SQLEngine/Executor/ETree/Relational/ETAggregation.h"

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountStarAggrFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETAggregationNames
{
const char kSource[] = "ETree/Relational/ETAggregation";
}

ETAggregation::ETAggregation(AutoPtr<ETRelationalExpr> in_input, AutoPtr<ETValueList> in_aggregates,
                             AEValueList* in_algebraList, const std::atomic<bool>& in_isCanceled,
                             bool in_isGrouped)
    : ETBinaryLeftRelationalExpr(std::move(in_input), std::move(in_aggregates)),
      m_algebraList(in_algebraList), m_rowListener(m_rightOperand.Get()), m_isGrouped(in_isGrouped),
      m_isCountOnly(!in_isGrouped), m_isCanceled(in_isCanceled), m_isDone(false)
{
    if (nullptr == m_algebraList)
    {
        SETHROW_INVALID_ARG_IN(ETAggregationNames::kSource);
    }
    const uint32_t count = m_rightOperand->GetChildCount();
    // An empty list would pass the loop below without a test, so it is ruled out here.
    m_isCountOnly = m_isCountOnly && (0 < count);
    for (uint32_t i = 0; m_isCountOnly && (i < count); ++i)
    {
        // One aggregate of another kind is enough to force reading the rows. The unchecked cast in
        // DoMove relies on this test of every child.
        m_isCountOnly = (ET_NT_COUNT_STAR_AGGR_FN == m_rightOperand->GetChild(i)->GetNodeType());
    }
}

ETAggregation::~ETAggregation() {}

void ETAggregation::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitAggregation(this);
}

varav_wstring ETAggregation::GetLogString() const
{
    return varav_wstring("ETAggregation");
}

void ETAggregation::Open(DSI::DSICursorType)
{
    SECheckRowStackLeft();
    m_isDone = false;
    // The input is read once from its start.
    m_leftOperand->Open(DSI::DSI_FORWARD_ONLY);
    m_rightOperand->Open();
}

void ETAggregation::Close()
{
    SECheckRowStackLeft();
    m_leftOperand->Close();
    m_rightOperand->Close();
}

bool ETAggregation::IsOpen() const
{
    return m_leftOperand->IsOpen();
}

void ETAggregation::Reset()
{
    SECheckRowStackLeft();
    m_rightOperand->Reset();
    m_leftOperand->Reset();
    m_isDone = false;
}

uint16_t ETAggregation::GetColumnCount()
{
    return static_cast<uint16_t>(m_rightOperand->GetChildCount());
}

DSI::IColumn* ETAggregation::GetColumn(uint16_t in_column)
{
    // The algebra list describes the columns while the executor list holds their values, so the
    // zero-based index has to exist in both.
    if ((in_column >= GetColumnCount()) || (in_column >= m_algebraList->GetChildCount()))
    {
        SETHROW_INVALID_ARG_IN(ETAggregationNames::kSource);
    }
    return m_algebraList->GetElement(in_column);
}

bool ETAggregation::IsOffsetSupported()
{
    return m_leftOperand->IsOffsetSupported();
}

bool ETAggregation::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    return m_rightOperand->RetrieveData(in_column, io_request);
}

bool ETAggregation::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    ETCancelCheck::Check(m_isCanceled);
    // Without this, a group would continue from the totals of the one before it.
    m_rightOperand->Reset();
    if (m_isGrouped)
    {
        // The distinct move below reports every row of the group to the row listener.
        return m_leftOperand->Move(in_request);
    }
    // The ungrouped result has one row, so the second move ends it.
    if (m_isDone)
    {
        return false;
    }
    if (m_isCountOnly)
    {
        // Rows the input counts need not be read.
        const uint64_t rows = m_leftOperand->GetRowCount();
        // A known count is added in one step: for an input of 500 rows, each aggregate gets
        // AddRows(500) and no row is moved to. An unknown count falls through to the loop.
        if (ROW_COUNT_UNKNOWN != rows)
        {
            for (uint32_t i = 0; i < m_rightOperand->GetChildCount(); ++i)
            {
                static_cast<ETCountStarAggrFn*>(m_rightOperand->GetChild(i))->AddRows(rows);
            }
            m_isDone = true;
            return true;
        }
    }
    for (;;)
    {
        // Checked for each row, since this one move can read the entire input.
        ETCancelCheck::Check(m_isCanceled);
        if (!m_leftOperand->Move(in_request))
        {
            // The end of the input completes the row. An empty input arrives here on the first
            // pass and still returns true, as SQL gives one row for an aggregate without grouping.
            m_isDone = true;
            return true;
        }
        m_rightOperand->UpdateItems();
    }
}

} // namespace SQLEngine
} // namespace Varav
