/*
 * Reads table rows through a bookmark source that is handed to the result set, while ETTable does
 * the actual moving. The source is opened and attached by the first move rather than by Open, and
 * Close detaches it, so a reopened table attaches it again. Only forward-only cursors and moves to
 * the next row are accepted.
 */
#include "SQLEngine/Executor/ETree/Relational/ETIndexedTable.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexedTableDetail
{

const char PATH[] = "ETree/Relational/ETIndexedTable";

} // namespace ETIndexedTableDetail

ETIndexedTable::ETIndexedTable(SharedPtr<DSIExtResultSet> in_resultSet, AutoPtr<ETBookmarkSource> in_source,
                               bool in_isOuterJoin)
    : ETTable(in_resultSet, in_isOuterJoin), m_source(std::move(in_source)), m_isAttached(false)
{
    if (m_source.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTableDetail::PATH);
    }
}

ETIndexedTable::~ETIndexedTable()
{
    // Close resets the flag, so this applies to a table destroyed after a move without being
    // closed.
    if (m_isAttached)
    {
        // The result set must not keep a source that is going away.
        GetResultSet()->SetBookmarkSource(nullptr);
    }
    ReleaseChild(m_source);
}

void ETIndexedTable::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexedTable(this);
}

ETNode* ETIndexedTable::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTableDetail::PATH);
    }
    return m_source.Get();
}

varav_wstring ETIndexedTable::GetLogString() const
{
    return varav_wstring("ETIndexedTable");
}

void ETIndexedTable::Open(DSI::DSICursorType in_cursorType)
{
    if (DSI::DSI_FORWARD_ONLY != in_cursorType)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTableDetail::PATH);
    }
    ETTable::Open(in_cursorType);
}

void ETIndexedTable::Close()
{
    SECheckRowStackLeft();
    // The result set lets go of the source before it is closed, and does so even if no move ever
    // attached it.
    GetResultSet()->SetBookmarkSource(nullptr);
    m_source->Close();
    m_isAttached = false;
    ETTable::Close();
}

void ETIndexedTable::AppendRow()
{
    SETHROW_INVALID_OPR_IN("AppendRow", ETIndexedTableDetail::PATH);
}

bool ETIndexedTable::DoMove(const ETMoveRequest& in_request)
{
    if (DSI::DSI_DIR_NEXT != in_request.m_direction)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTableDetail::PATH);
    }
    // The source must be in place before ETTable moves. The flag is set last, so if opening or
    // attaching throws, the next move tries again.
    if (!m_isAttached)
    {
        m_source->Open();
        GetResultSet()->SetBookmarkSource(m_source.Get());
        m_isAttached = true;
    }
    return ETTable::DoMove(in_request);
}

} // namespace SQLEngine
} // namespace Varav
