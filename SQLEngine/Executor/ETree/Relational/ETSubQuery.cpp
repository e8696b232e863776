#include "SQLEngine/Executor/ETree/Relational/ETSubQuery.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSubQuery::ETSubQuery(AutoPtr<ETRelationalExpr> in_child, bool in_isCorrelated, bool in_isOuterJoin,
                       bool in_isInFrom)
    : ETUnaryRelationalExpr(std::move(in_child)), m_isCorrelated(in_isCorrelated),
      m_isOuterJoin(in_isOuterJoin), m_isInFrom(in_isInFrom), m_hasRow(false), m_childOpen(false),
      m_openPending(false)
{
    if (m_isCorrelated)
    {
        m_operand->SetCanReopenAfterClose();
    }
    ETCorrelatedIndexScan::CollectOwned(m_operand.Get(), m_indexScans);
}

ETSubQuery::~ETSubQuery() {}

void ETSubQuery::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSubQuery(this);
}

varav_wstring ETSubQuery::GetLogString() const
{
    return varav_wstring("ETSubQuery");
}

void ETSubQuery::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    m_hasRow = false;
    if (m_isCorrelated && !m_isInFrom)
    {
        // Opened by the first Reset, for the first outer row.
        return;
    }
    m_operand->Open(in_cursorType);
    m_childOpen = true;
}

void ETSubQuery::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
    for (ETCorrelatedIndexScan* scan : m_indexScans)
    {
        scan->ReleaseIndex();
    }
    m_childOpen = false;
    m_openPending = false;
    m_hasRow = false;
}

bool ETSubQuery::IsOpen() const
{
    return m_isCorrelated ? true : m_operand->IsOpen();
}

void ETSubQuery::Reset()
{
    SECheckRowStackLeft();
    m_hasRow = false;
    if (m_isCorrelated)
    {
        // Evaluated afresh for the current outer row, when it is read: a Reset also comes while
        // the operators around rewind, when the outer relations may stand on no row (a child
        // that reads all its rows on opening, a sort, would read their values then).
        if (m_childOpen)
        {
            m_operand->Close();
            m_childOpen = false;
        }
        m_openPending = true;
        return;
    }
    m_operand->Reset();
}

void ETSubQuery::OpenPending()
{
    if (!m_openPending)
    {
        return;
    }
    m_openPending = false;
    m_operand->Open(DSI::DSI_FORWARD_ONLY);
    m_childOpen = true;
}

bool ETSubQuery::GotoBookmark(const uint8_t* in_bookmark)
{
    SECheckRowStackLeft();
    OpenPending();
    // The row of the bookmark is a row to read, as one a move reached: a temporary table that
    // reads long values again by bookmark comes here after the moves ran out.
    m_hasRow = ETUnaryRelationalExpr::GotoBookmark(in_bookmark);
    return m_hasRow;
}

DSI::IColumn* ETSubQuery::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return m_operand->GetColumn(in_column);
}

uint16_t ETSubQuery::GetColumnCount()
{
    return m_operand->GetColumnCount();
}

uint64_t ETSubQuery::GetRowCount()
{
    return m_operand->GetRowCount();
}

bool ETSubQuery::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (m_isOuterJoin && !m_hasRow)
    {
        if (in_column >= GetColumnCount())
        {
            SETHROW_INVALID_ARG_IN("ETree/Relational/ETSubQuery");
        }
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    OpenPending();
    return m_operand->RetrieveData(in_column, io_request);
}

bool ETSubQuery::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    OpenPending();
    m_hasRow = m_operand->Move(in_request);
    return m_hasRow;
}

} // namespace SQLEngine
} // namespace Varav
