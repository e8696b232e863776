/*
 * Presents two relational operands as one row source whose columns are the left operand's followed
 * by the right operand's. Derived joins supply the row movement and use the helpers here to open,
 * close, reset and rewind the operands. A joined bookmark is the two operands' bookmarks back to
 * back, plus a mark byte for joins that can produce padded rows. Padding also reaches down to the
 * scans beneath an operand, because column references read those scans directly.
 */
#include "SQLEngine/Executor/ETree/Relational/ETJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Relational/ETSubQuery.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETJoin::ETJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right)
    : ETBinaryRelationalExpr(std::move(in_left), std::move(in_right)), m_leftColumnCount(0),
      m_sizesKnown(false), m_leftBookmarkSize(0), m_rightBookmarkSize(0)
{
    // Taken once, while the right operand is asked again on each call. Column numbers are split at
    // this value, so the left operand's column count must not change after construction.
    m_leftColumnCount = m_leftOperand->GetColumnCount();
}

ETJoin::~ETJoin() {}

uint16_t ETJoin::GetColumnCount()
{
    return static_cast<uint16_t>(m_leftColumnCount + m_rightOperand->GetColumnCount());
}

DSI::IColumn* ETJoin::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    if (in_column < m_leftColumnCount)
    {
        return m_leftOperand->GetColumn(in_column);
    }
    // With 3 left and 2 right columns, column 4 of the join becomes column 1 of the right operand.
    return m_rightOperand->GetColumn(static_cast<uint16_t>(in_column - m_leftColumnCount));
}

bool ETJoin::GetDataNeeded(uint16_t in_column)
{
    if (in_column < m_leftColumnCount)
    {
        return m_leftOperand->GetDataNeeded(in_column);
    }
    if (in_column < GetColumnCount())
    {
        return m_rightOperand->GetDataNeeded(static_cast<uint16_t>(in_column - m_leftColumnCount));
    }
    SETHROW_INVALID_ARG_IN("ETree/Relational/ETJoin");
}

bool ETJoin::IsOffsetSupported()
{
    return m_leftOperand->IsOffsetSupported() && m_rightOperand->IsOffsetSupported();
}

uint32_t ETJoin::GetBookmarkSize()
{
    if (!m_sizesKnown)
    {
        m_leftBookmarkSize = m_leftOperand->GetBookmarkSize();
        m_rightBookmarkSize = m_rightOperand->GetBookmarkSize();
        m_sizesKnown = true;
    }
    // An operand without bookmarks reports 0, and then the join has none either. Sizes 8 and 4
    // give 12, or 13 when padded rows are possible.
    if ((0 == m_leftBookmarkSize) || (0 == m_rightBookmarkSize))
    {
        return 0;
    }
    return m_leftBookmarkSize + m_rightBookmarkSize + (HasPaddedRows() ? 1 : 0);
}

void ETJoin::GetBookmark(uint8_t* out_bookmark)
{
    // Besides checking for support, this call fills in the two cached sizes that serve as offsets
    // below, so it has to come first.
    if (0 == GetBookmarkSize())
    {
        SETHROW_INVALID_OPR_IN("GetBookmark", "ETree/Relational/ETJoin");
    }
    const bool leftPadded = IsLeftPadded();
    const bool rightPadded = IsRightPadded();
    if (leftPadded)
    {
        std::memset(out_bookmark, 0, m_leftBookmarkSize);
    }
    else
    {
        m_leftOperand->GetBookmark(out_bookmark);
    }
    if (rightPadded)
    {
        std::memset(out_bookmark + m_leftBookmarkSize, 0, m_rightBookmarkSize);
    }
    else
    {
        m_rightOperand->GetBookmark(out_bookmark + m_leftBookmarkSize);
    }
    if (HasPaddedRows())
    {
        // The mark, not the zeroed bytes, tells GotoBookmark which side was padded: 1 for the
        // left, 2 for the right, 0 for two real rows. With sizes 8 and 4 it sits at index 12.
        out_bookmark[m_leftBookmarkSize + m_rightBookmarkSize] =
            static_cast<uint8_t>((leftPadded ? 1 : 0) | (rightPadded ? 2 : 0));
    }
}

bool ETJoin::GotoBookmark(const uint8_t* in_bookmark)
{
    if (0 == GetBookmarkSize())
    {
        SETHROW_INVALID_OPR_IN("GotoBookmark", "ETree/Relational/ETJoin");
    }
    const uint8_t mark = HasPaddedRows() ? in_bookmark[m_leftBookmarkSize + m_rightBookmarkSize] : 0;
    const bool leftPadded = (0 != (mark & 1));
    const bool rightPadded = (0 != (mark & 2));
    if (leftPadded)
    {
        // A padded side has no row to go to, and its bytes are only zeros, so its scans are reset
        // instead of positioned.
        LeavePaddedOperand(m_leftOperand.Get());
    }
    else if (!m_leftOperand->GotoBookmark(in_bookmark))
    {
        return false;
    }
    if (rightPadded)
    {
        LeavePaddedOperand(m_rightOperand.Get());
    }
    else if (!m_rightOperand->GotoBookmark(in_bookmark + m_leftBookmarkSize))
    {
        return false;
    }
    if (HasPaddedRows())
    {
        SetPadded(leftPadded, rightPadded);
    }
    // Going to a bookmark does not pass through this node's Move, which otherwise tells the
    // listeners that the row has changed.
    InvalidateCacheListeners();
    return true;
}

void ETJoin::SetPadded(bool, bool) {}

void ETJoin::LeavePaddedOperand(ETRelationalExpr* in_operand)
{
    ForEachPaddedScan(in_operand, false);
}

void ETJoin::DisableCacheSelectivelyInSubtree()
{
    SECheckRowStackLeft();
    // Unlike the base class, which enters all relational children, a join passes the request down
    // its left side only. Caches under the right operand, the side that can be rewound for a new
    // left row, are not touched by it.
    m_leftOperand->DisableCacheSelectivelyInSubtree();
}

bool ETJoin::AnswerNull(ETDataRequest& io_request)
{
    io_request.GetSqlData()->SetNull(true);
    return false;
}

void ETJoin::MarkPaddedOperand(ETRelationalExpr* in_operand)
{
    ForEachPaddedScan(in_operand, true);
}

// Walks down from an operand to the scans below it and either marks them as outer-joined or resets
// them. A scan ends its branch, a select passes the walk to its input, and a join sends it to both
// sides. Another kind of node ends the branch with nothing done, so a new node type whose scans
// are read through column references needs a case here.
void ETJoin::ForEachPaddedScan(ETRelationalExpr* in_operand, bool in_mark)
{
    SECheckRowStackLeft();
    if (nullptr == in_operand)
    {
        return;
    }
    // The scans that column references read: tables, indexes read in place of their tables and
    // derived tables.
    ETTable* table = dynamic_cast<ETTable*>(in_operand);
    ETIndex* index = dynamic_cast<ETIndex*>(in_operand);
    ETSubQuery* subQuery = dynamic_cast<ETSubQuery*>(in_operand);
    if ((nullptr != table) || (nullptr != index) || (nullptr != subQuery))
    {
        if (!in_mark)
        {
            in_operand->Reset();
        }
        else if (nullptr != table)
        {
            table->SetOuterJoin();
        }
        else if (nullptr != index)
        {
            index->SetOuterJoin();
        }
        else
        {
            subQuery->SetOuterJoin();
        }
        return;
    }
    ETSelect* select = dynamic_cast<ETSelect*>(in_operand);
    if (nullptr != select)
    {
        // A filter placed over a table of the join: its table is read through column
        // references all the same.
        ForEachPaddedScan(select->GetLeftOperand(), in_mark);
        return;
    }
    if (in_operand->IsJoinExpr())
    {
        ETJoin* join = in_operand->GetAsJoin();
        ForEachPaddedScan(join->m_leftOperand.Get(), in_mark);
        ForEachPaddedScan(join->m_rightOperand.Get(), in_mark);
    }
}

void ETJoin::RewindRight()
{
    m_rightOperand->Reset();
}

void ETJoin::OpenOperands(ETBooleanExpr* in_condition, DSI::DSICursorType in_cursorType)
{
    if (nullptr != in_condition)
    {
        in_condition->Open();
    }
    m_leftOperand->Open(in_cursorType);
    m_rightOperand->Open(in_cursorType);
}

void ETJoin::CloseOperands(ETBooleanExpr* in_condition)
{
    m_leftOperand->Close();
    m_rightOperand->Close();
    if (nullptr != in_condition)
    {
        in_condition->Close();
    }
}

bool ETJoin::AreOperandsOpen(const ETBooleanExpr* in_condition) const
{
    return m_leftOperand->IsOpen() && m_rightOperand->IsOpen() &&
           ((nullptr == in_condition) || in_condition->IsOpen());
}

void ETJoin::ResetOperands(ETBooleanExpr* in_condition)
{
    // The right operand is deliberately not reset here: a derived join has to call RewindRight
    // before it reads the right side for a new left row.
    m_leftOperand->Reset();
    if (nullptr != in_condition)
    {
        in_condition->Reset();
    }
}

} // namespace SQLEngine
} // namespace Varav
