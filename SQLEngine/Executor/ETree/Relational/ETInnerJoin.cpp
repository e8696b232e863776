/*
 * Joins two operands by nested loops: for each left row the right operand is read from its start,
 * and the pairs whose condition is true are returned. m_needLeft keeps the place between moves:
 * when false, the current left row may still have right rows to try. Close and Reset set it back
 * to true, so the next move begins with a new left row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETInnerJoin::ETInnerJoin(AutoPtr<ETRelationalExpr> in_left, AutoPtr<ETRelationalExpr> in_right,
                         AutoPtr<ETBooleanExpr> in_condition)
    : ETJoin(std::move(in_left), std::move(in_right)), m_condition(std::move(in_condition)), m_needLeft(true)
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETInnerJoin");
    }
}

ETInnerJoin::~ETInnerJoin()
{
    ReleaseChild(m_condition);
}

void ETInnerJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitInnerJoin(this);
}

varav_wstring ETInnerJoin::GetLogString() const
{
    return varav_wstring("ETInnerJoin");
}

void ETInnerJoin::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    OpenOperands(m_condition.Get(), in_cursorType);
}

void ETInnerJoin::Close()
{
    SECheckRowStackLeft();
    CloseOperands(m_condition.Get());
    ResetThisOnly();
}

bool ETInnerJoin::IsOpen() const
{
    return AreOperandsOpen(m_condition.Get());
}

void ETInnerJoin::Reset()
{
    SECheckRowStackLeft();
    ResetOperands(m_condition.Get());
    ResetThisOnly();
}

void ETInnerJoin::ResetThisOnly()
{
    m_needLeft = true;
}

bool ETInnerJoin::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    // With 3 left columns, column 2 is read from the left operand and column 4 becomes column 1 of
    // the right one.
    if (in_column < m_leftColumnCount)
    {
        return m_leftOperand->RetrieveData(in_column, io_request);
    }
    return m_rightOperand->RetrieveData(static_cast<uint16_t>(in_column - m_leftColumnCount), io_request);
}

bool ETInnerJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    for (;;)
    {
        if (m_needLeft)
        {
            if (!m_leftOperand->Move(in_request))
            {
                // m_needLeft stays true here, so a further move asks the left operand again.
                return false;
            }
            // Without the rewind, every left row after the first would meet a right operand
            // already read to its end and find no pairs.
            RewindRight();
            m_needLeft = false;
        }
        while (m_rightOperand->Move(in_request))
        {
            if (m_condition->Evaluate().IsTrue())
            {
                return true;
            }
        }
        m_needLeft = true;
    }
}

} // namespace SQLEngine
} // namespace Varav
