/*
 * Returns the rows of the left operand and then those of the right, duplicates included. m_onLeft
 * says which side holds the current row, and Current directs column and value reads there. A
 * forward walk switches to the right once the left has no more rows; Open, Reset or a bookmark of
 * a left row leads back. Bookmarks carry an extra last byte that names the side.
 */
#include "SQLEngine/Executor/ETree/Relational/ETUnionAll.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETUnionAll::ETUnionAll(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right)
    : ETBinaryRelationalExpr(std::move(in_left), std::move(in_right)), m_onLeft(true), m_bookmarkSize(0)
{
    const uint32_t left = m_leftOperand->GetBookmarkSize();
    const uint32_t right = m_rightOperand->GetBookmarkSize();
    // One byte more than the longer operand bookmark, for the side: sizes 4 and 8 give 9. If
    // either side has no bookmarks, the size is 0 and both bookmark methods refuse to work.
    m_bookmarkSize = ((0 == left) || (0 == right)) ? 0 : std::max(left, right) + 1;
}

ETUnionAll::~ETUnionAll() {}

void ETUnionAll::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitUnionAll(this);
}

varav_wstring ETUnionAll::GetLogString() const
{
    return varav_wstring("ETUnionAll");
}

ETRelationalExpr* ETUnionAll::Current() const
{
    return m_onLeft ? m_leftOperand.Get() : m_rightOperand.Get();
}

void ETUnionAll::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    // Both sides are opened at once, because a bookmark can lead to the right one before the left
    // is used up.
    m_leftOperand->Open(in_cursorType);
    m_rightOperand->Open(in_cursorType);
    m_onLeft = true;
}

void ETUnionAll::Close()
{
    SECheckRowStackLeft();
    m_leftOperand->Close();
    m_rightOperand->Close();
}

bool ETUnionAll::IsOpen() const
{
    return m_leftOperand->IsOpen() && m_rightOperand->IsOpen();
}

void ETUnionAll::Reset()
{
    SECheckRowStackLeft();
    m_leftOperand->Reset();
    m_rightOperand->Reset();
    m_onLeft = true;
}

uint16_t ETUnionAll::GetColumnCount()
{
    // The left side speaks for both: RetrieveData uses the same column number on either, so the
    // operands must match column for column.
    return m_leftOperand->GetColumnCount();
}

bool ETUnionAll::GetDataNeeded(uint16_t in_column)
{
    return m_leftOperand->GetDataNeeded(in_column);
}

DSI::IColumn* ETUnionAll::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return Current()->GetColumn(in_column);
}

bool ETUnionAll::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    return Current()->RetrieveData(in_column, io_request);
}

uint64_t ETUnionAll::GetRowCount()
{
    const uint64_t left = m_leftOperand->GetRowCount();
    const uint64_t right = m_rightOperand->GetRowCount();
    // Tested by subtraction, before the sum could wrap. With right at ROW_COUNT_UNKNOWN - 3, a
    // left of 2 is still added, while 3 would yield the marker itself and counts as unknown.
    if ((ROW_COUNT_UNKNOWN == left) || (ROW_COUNT_UNKNOWN == right) || (left > ROW_COUNT_UNKNOWN - 1 - right))
    {
        return ROW_COUNT_UNKNOWN;
    }
    return left + right;
}

bool ETUnionAll::IsOffsetSupported()
{
    return m_leftOperand->IsOffsetSupported() && m_rightOperand->IsOffsetSupported();
}

void ETUnionAll::GetBookmark(uint8_t* out_bookmark)
{
    if (0 == m_bookmarkSize)
    {
        SETHROW_INVALID_OPR_IN("GetBookmark", "ETree/Relational/ETUnionAll");
    }
    // Bookmarks compare byte for byte: the bytes past the operand's own are zero, never left over.
    std::memset(out_bookmark, 0, m_bookmarkSize);
    Current()->GetBookmark(out_bookmark);
    // The side byte lies behind the longer operand bookmark, so the operand's own bytes do not
    // reach it.
    out_bookmark[m_bookmarkSize - 1] = m_onLeft ? 0 : 1;
}

bool ETUnionAll::GotoBookmark(const uint8_t* in_bookmark)
{
    if (0 == m_bookmarkSize)
    {
        SETHROW_INVALID_OPR_IN("GotoBookmark", "ETree/Relational/ETUnionAll");
    }
    if (0 != in_bookmark[m_bookmarkSize - 1])
    {
        // m_onLeft changes only after the operand has found the row; on failure, reads stay with
        // the former side.
        if (!m_rightOperand->GotoBookmark(in_bookmark))
        {
            return false;
        }
        m_onLeft = false;
        InvalidateCacheListeners();
        return true;
    }
    if (!m_leftOperand->GotoBookmark(in_bookmark))
    {
        return false;
    }
    m_onLeft = true;
    InvalidateCacheListeners();
    return true;
}

bool ETUnionAll::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (m_onLeft)
    {
        if (m_leftOperand->Move(in_request))
        {
            return true;
        }
        // The left is used up, and the same request goes on to the right: a NEXT that fails on the
        // left becomes the right side's first NEXT. Later moves skip the left.
        m_onLeft = false;
    }
    return m_rightOperand->Move(in_request);
}

} // namespace SQLEngine
} // namespace Varav
