/*
 * Pairs each left row with each right row by walking the right operand once per left row. A move
 * tries the right operand first and takes a new left row when that one runs out. m_needLeft
 * carries this state between moves; Close and Reset set it again so that the next pass begins by
 * fetching a left row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCrossJoin::ETCrossJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right)
    : ETJoin(std::move(in_left), std::move(in_right)), m_needLeft(true)
{
}

ETCrossJoin::~ETCrossJoin() {}

void ETCrossJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCrossJoin(this);
}

varav_wstring ETCrossJoin::GetLogString() const
{
    return varav_wstring("ETCrossJoin");
}

void ETCrossJoin::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    OpenOperands(nullptr, in_cursorType);
}

void ETCrossJoin::Close()
{
    SECheckRowStackLeft();
    CloseOperands(nullptr);
    ResetThisOnly();
}

bool ETCrossJoin::IsOpen() const
{
    return AreOperandsOpen(nullptr);
}

void ETCrossJoin::Reset()
{
    SECheckRowStackLeft();
    ResetOperands(nullptr);
    ResetThisOnly();
}

void ETCrossJoin::ResetThisOnly()
{
    m_needLeft = true;
}

// Dividing the limit by the right count keeps the range test itself from overflowing, and the
// check for zero keeps it from dividing by zero. Counts of 3 and 4 give 12; an empty right operand
// gives 0.
uint64_t ETCrossJoin::GetRowCount()
{
    const uint64_t left = m_leftOperand->GetRowCount();
    const uint64_t right = m_rightOperand->GetRowCount();
    if ((ROW_COUNT_UNKNOWN == left) || (ROW_COUNT_UNKNOWN == right))
    {
        return ROW_COUNT_UNKNOWN;
    }
    // A product past the counter's range cannot be told.
    if ((0 != right) && (left > (ROW_COUNT_UNKNOWN - 1) / right))
    {
        return ROW_COUNT_UNKNOWN;
    }
    return left * right;
}

bool ETCrossJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (in_column < m_leftColumnCount)
    {
        return m_leftOperand->RetrieveData(in_column, io_request);
    }
    // Column numbers run on from left to right: with 3 left columns, column 5 is column 2 of the
    // right operand.
    return m_rightOperand->RetrieveData(static_cast<uint16_t>(in_column - m_leftColumnCount), io_request);
}

bool ETCrossJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (!m_needLeft)
    {
        if (m_rightOperand->Move(in_request))
        {
            return true;
        }
        m_needLeft = true;
    }
    // With an empty right operand this loop uses up the left rows and then reports the end.
    while (m_leftOperand->Move(in_request))
    {
        // Without the rewind the right operand would stay at its end, and later left rows would
        // find no partner.
        RewindRight();
        m_needLeft = false;
        if (m_rightOperand->Move(in_request))
        {
            return true;
        }
        m_needLeft = true;
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
