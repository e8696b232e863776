/*
 * Joins two operands and keeps the unmatched rows of both sides, padded with NULLs. The first
 * phase walks the right operand for each left row, returns the matches and marks the matched right
 * rows by ordinal in m_matches. Once the left operand ends, the second phase walks the right
 * operand again and returns the rows without a mark. RetrieveData relies on m_rightPhase and
 * m_leftMatched to know which side reads as NULL.
 */
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include <algorithm>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The marks a full outer join starts with when the right row count is unknown.
const uint64_t ET_FULL_OUTER_JOIN_DEFAULT_MARKS = 1000;

} // namespace

ETFullOuterJoin::ETFullOuterJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right,
                                 AutoPtr<ETBooleanExpr> in_condition)
    : ETJoin(std::move(in_left), std::move(in_right)), m_condition(std::move(in_condition)),
      m_rightOrdinal(-1), m_leftMatched(false), m_needLeft(true), m_rightPhase(false)
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETFullOuterJoin");
    }
    MarkPaddedOperand(m_leftOperand.Get());
    MarkPaddedOperand(m_rightOperand.Get());
}

ETFullOuterJoin::~ETFullOuterJoin()
{
    std::vector<uint8_t>().swap(m_matches);
    ReleaseChild(m_condition);
}

void ETFullOuterJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitFullOuterJoin(this);
}

varav_wstring ETFullOuterJoin::GetLogString() const
{
    return varav_wstring("ETFullOuterJoin");
}

void ETFullOuterJoin::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    OpenOperands(m_condition.Get(), in_cursorType);
    // The count only sets the starting size, one byte per right row; MarkThrough extends the marks
    // when more rows turn up.
    const uint64_t count = m_rightOperand->GetRowCount();
    const uint64_t marks = (ROW_COUNT_UNKNOWN == count) ? ET_FULL_OUTER_JOIN_DEFAULT_MARKS : count;
    // A new pass: no right row has matched yet.
    m_matches.assign(static_cast<size_t>(std::min<uint64_t>(marks, SIZE_MAX / 2)), 0);
    ResetThisOnly();
}

void ETFullOuterJoin::Close()
{
    SECheckRowStackLeft();
    CloseOperands(m_condition.Get());
    ResetThisOnly();
}

bool ETFullOuterJoin::IsOpen() const
{
    return AreOperandsOpen(m_condition.Get());
}

void ETFullOuterJoin::Reset()
{
    SECheckRowStackLeft();
    ResetOperands(m_condition.Get());
    ResetThisOnly();
}

void ETFullOuterJoin::ResetThisOnly()
{
    m_leftMatched = false;
    m_needLeft = true;
    m_rightPhase = false;
    m_rightOrdinal = -1;
    // Marks of an earlier pass would hide right rows that this pass leaves unmatched.
    std::fill(m_matches.begin(), m_matches.end(), 0);
}

// Makes sure that a mark exists for this ordinal; added marks start as unmatched. Ordinal 1000
// with 1000 marks grows them to 1001.
void ETFullOuterJoin::MarkThrough(uint64_t in_ordinal)
{
    if (m_matches.size() <= in_ordinal)
    {
        m_matches.resize(static_cast<size_t>(in_ordinal) + 1, 0);
    }
}

// Sets the flags that RetrieveData reads: (true, false) makes the left columns NULL, (false, true)
// the right ones, and (false, false) neither.
void ETFullOuterJoin::SetPadded(bool in_left, bool in_right)
{
    m_rightPhase = in_left;
    m_leftMatched = in_left || !in_right;
    if (in_right)
    {
        // A padded left row is its last: the next move takes the next left row.
        m_needLeft = true;
    }
}

bool ETFullOuterJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (in_column < m_leftColumnCount)
    {
        if (m_rightPhase)
        {
            return AnswerNull(io_request);
        }
        return m_leftOperand->RetrieveData(in_column, io_request);
    }
    if (!m_leftMatched)
    {
        return AnswerNull(io_request);
    }
    return m_rightOperand->RetrieveData(static_cast<uint16_t>(in_column - m_leftColumnCount), io_request);
}

// With left rows 1, 2 and right rows 2, 3 joined on equality, the moves return (1, NULL), (2, 2)
// and (NULL, 3), then false. The match marks right ordinal 0, so the second phase skips it.
bool ETFullOuterJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (m_rightPhase)
    {
        return MoveRightNonMatches(in_request);
    }
    for (;;)
    {
        if (!m_needLeft)
        {
            while (m_rightOperand->Move(in_request))
            {
                // Ordinals start at 0 after each rewind, so a mark finds its row again only if the
                // right operand repeats its rows in the same order.
                ++m_rightOrdinal;
                // UNKNOWN counts as no match, just as FALSE does.
                if (m_condition->Evaluate().IsTrue())
                {
                    m_leftMatched = true;
                    MarkThrough(static_cast<uint64_t>(m_rightOrdinal));
                    m_matches[static_cast<size_t>(m_rightOrdinal)] = 1;
                    return true;
                }
            }
            if (0 <= m_rightOrdinal)
            {
                MarkThrough(static_cast<uint64_t>(m_rightOrdinal));
            }
            // Set before the padded row is returned, so that the next move goes on to another left
            // row instead of padding this one again.
            m_needLeft = true;
            if (!m_leftMatched)
            {
                // The left row once, padded with NULLs.
                return true;
            }
        }
        // Rewinding before the left move serves both outcomes: the next left row and the second
        // phase each need the right operand at its start with the ordinal at -1.
        RewindRight();
        m_rightOrdinal = -1;
        if (!m_leftOperand->Move(in_request))
        {
            m_rightPhase = true;
            // No left row has matched here; the flag is set so that RetrieveData reads the right
            // columns instead of answering NULL.
            m_leftMatched = true;
            return MoveRightNonMatches(in_request);
        }
        m_leftMatched = false;
        m_needLeft = false;
    }
}

bool ETFullOuterJoin::MoveRightNonMatches(const ETMoveRequest& in_request)
{
    while (m_rightOperand->Move(in_request))
    {
        ++m_rightOrdinal;
        const uint64_t ordinal = static_cast<uint64_t>(m_rightOrdinal);
        // An ordinal beyond the marks was never matched, so its row is returned too.
        if ((ordinal >= m_matches.size()) || (0 == m_matches[static_cast<size_t>(ordinal)]))
        {
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
