/*
 * Filters the rows of a relational child by a boolean condition. A move drives the child until the
 * condition is true for the row reached, and column calls then go straight to the child, which
 * still stands on that row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSelect::ETSelect(AutoPtr<ETRelationalExpr> in_child, AutoPtr<ETBooleanExpr> in_condition)
    : ETBinaryLeftRelationalExpr(std::move(in_child), std::move(in_condition))
{
}

ETSelect::~ETSelect() {}

void ETSelect::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSelect(this);
}

varav_wstring ETSelect::GetLogString() const
{
    return varav_wstring("ETSelect");
}

void ETSelect::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    // The condition is opened before the rows and, in Close, closed after them.
    m_rightOperand->Open();
    m_leftOperand->Open(in_cursorType);
}

void ETSelect::Close()
{
    SECheckRowStackLeft();
    m_leftOperand->Close();
    m_rightOperand->Close();
}

bool ETSelect::IsOpen() const
{
    return m_leftOperand->IsOpen() && m_rightOperand->IsOpen();
}

void ETSelect::Reset()
{
    SECheckRowStackLeft();
    m_leftOperand->Reset();
    m_rightOperand->Reset();
}

uint16_t ETSelect::GetColumnCount()
{
    return m_leftOperand->GetColumnCount();
}

DSI::IColumn* ETSelect::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return m_leftOperand->GetColumn(in_column);
}

bool ETSelect::IsOffsetSupported()
{
    return m_leftOperand->IsOffsetSupported();
}

bool ETSelect::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    return m_leftOperand->RetrieveData(in_column, io_request);
}

// Returns false once the child runs out of rows. If only row 2 of four passes, a move to the first
// row tries 1 and then 2, while a move to the last tries 4, 3 and 2.
bool ETSelect::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    ETMoveRequest request = in_request;
    while (m_leftOperand->Move(request))
    {
        // Anything but true rejects the row, not just false.
        if (m_rightOperand->Evaluate().IsTrue())
        {
            return true;
        }
        // A request that names one row would name the rejected row again: go on from it.
        if (DSI::DSI_DIR_LAST == request.m_direction)
        {
            request = ETMoveRequest(DSI::DSI_DIR_PRIOR, 1);
        }
        else if (DSI::DSI_DIR_PRIOR != request.m_direction)
        {
            // The step is a single row whatever the first offset was, so no row after the rejected
            // one is skipped.
            request = ETMoveRequest(DSI::DSI_DIR_NEXT, 1);
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
