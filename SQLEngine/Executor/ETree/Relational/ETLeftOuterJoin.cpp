/*
 * Produces the rows of a left outer join by nested loops: for each left row the right operand is
 * rewound and read to its end, and the pairs that meet the condition are returned. A left row
 * without a match is returned once with NULLs in the right columns. Two flags carry the state
 * between moves: m_needLeft says that the next move starts with a new left row, and m_matched says
 * whether the right operand holds a row for the current one. Data retrieval relies on m_matched,
 * so it must follow a successful move or bookmark jump.
 */
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETLeftOuterJoin::ETLeftOuterJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right,
                                 AutoPtr<ETBooleanExpr> in_condition)
    : ETJoin(std::move(in_left), std::move(in_right)), m_needLeft(true), m_matched(false),
      m_condition(std::move(in_condition))
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETLeftOuterJoin");
    }
    // The scans under the right operand have to know that they can be without a row, since column
    // references reach them without passing through RetrieveData here.
    MarkPaddedOperand(m_rightOperand.Get());
}

ETLeftOuterJoin::~ETLeftOuterJoin()
{
    ReleaseChild(m_condition);
}

void ETLeftOuterJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitLeftOuterJoin(this);
}

varav_wstring ETLeftOuterJoin::GetLogString() const
{
    return varav_wstring("ETLeftOuterJoin");
}

void ETLeftOuterJoin::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    OpenOperands(m_condition.Get(), in_cursorType);
}

void ETLeftOuterJoin::Close()
{
    SECheckRowStackLeft();
    CloseOperands(m_condition.Get());
    ResetThisOnly();
}

bool ETLeftOuterJoin::IsOpen() const
{
    return AreOperandsOpen(m_condition.Get());
}

void ETLeftOuterJoin::Reset()
{
    SECheckRowStackLeft();
    ResetOperands(m_condition.Get());
    ResetThisOnly();
}

void ETLeftOuterJoin::ResetThisOnly()
{
    m_matched = false;
    m_needLeft = true;
}

void ETLeftOuterJoin::SetPadded(bool, bool in_right)
{
    // Restores what RetrieveData needs after a bookmark jump: real right values or NULLs. The left
    // flag is ignored because this join pads only its right side.
    m_matched = !in_right;
    if (in_right)
    {
        // A padded row is its left row's last: the next move takes the next left row.
        m_needLeft = true;
    }
}

bool ETLeftOuterJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (in_column < m_leftColumnCount)
    {
        return m_leftOperand->RetrieveData(in_column, io_request);
    }
    // The right operand has run past its last row here, so it must not be asked for data.
    if (!m_matched)
    {
        return AnswerNull(io_request);
    }
    return m_rightOperand->RetrieveData(static_cast<uint16_t>(in_column - m_leftColumnCount), io_request);
}

// Serves callers that number the right operand's columns first; in_outerColumnCount is the number
// of those leading columns. With a count of 2, column 1 is the right operand's column 1 and column
// 3 is the left operand's column 1.
DSI::IColumn* ETLeftOuterJoin::GetExchangedColumn(uint16_t in_column, uint16_t in_outerColumnCount)
{
    SECheckRowStackLeft();
    if (in_column < in_outerColumnCount)
    {
        return m_rightOperand->GetColumn(in_column);
    }
    return m_leftOperand->GetColumn(static_cast<uint16_t>(in_column - in_outerColumnCount));
}

bool ETLeftOuterJoin::GetExchangedDataNeeded(uint16_t in_column, uint16_t in_outerColumnCount)
{
    if (in_column < in_outerColumnCount)
    {
        return m_rightOperand->GetDataNeeded(in_column);
    }
    return m_leftOperand->GetDataNeeded(static_cast<uint16_t>(in_column - in_outerColumnCount));
}

bool ETLeftOuterJoin::RetrieveExchangedData(uint16_t in_column, uint16_t in_outerColumnCount,
                                            ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (in_column < in_outerColumnCount)
    {
        if (!m_matched)
        {
            return AnswerNull(io_request);
        }
        return m_rightOperand->RetrieveData(in_column, io_request);
    }
    return m_leftOperand->RetrieveData(static_cast<uint16_t>(in_column - in_outerColumnCount), io_request);
}

// Suppose left row A has two matches and B none. The first two calls return A with its matches;
// the third exhausts the right side, moves on to B, finds nothing and returns B padded. The fourth
// finds no further left row and returns false.
bool ETLeftOuterJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    for (;;)
    {
        if (!m_needLeft)
        {
            while (m_rightOperand->Move(in_request))
            {
                if (m_condition->Evaluate().IsTrue())
                {
                    m_matched = true;
                    return true;
                }
            }
            // Set before the padded row is returned, so that the next call leaves this left row
            // instead of padding it again.
            m_needLeft = true;
            if (!m_matched)
            {
                // The left row once, padded with NULLs.
                return true;
            }
        }
        if (!m_leftOperand->Move(in_request))
        {
            return false;
        }
        // The previous left row read the right side to its end, so without this the new one would
        // find no matches.
        RewindRight();
        m_matched = false;
        m_needLeft = false;
    }
}

} // namespace SQLEngine
} // namespace Varav
