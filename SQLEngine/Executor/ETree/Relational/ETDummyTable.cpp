/*
 * Supplies a single row whose columns all read as NULL, without any child node or stored data. The
 * first move sets m_moved and succeeds; while the flag stays set, further moves report the end.
 * Bookmark calls and requests for a child are refused with an error.
 */
#include "SQLEngine/Executor/ETree/Relational/ETDummyTable.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDummyTable::ETDummyTable() : m_moved(false) {}

ETDummyTable::~ETDummyTable() {}

void ETDummyTable::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitDummyTable(this);
}

varav_wstring ETDummyTable::GetLogString() const
{
    return varav_wstring("ETDummyTable");
}

ETNode* ETDummyTable::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Relational/ETDummyTable");
}

bool ETDummyTable::RetrieveData(uint16_t, ETDataRequest& io_request)
{
    // The column number is ignored, so any column can be asked for; false says that no further
    // part of the value follows.
    io_request.GetSqlData()->SetNull(true);
    return false;
}

void ETDummyTable::GetBookmark(uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GetBookmark", "ETree/Relational/ETDummyTable");
}

bool ETDummyTable::GotoBookmark(const uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GotoBookmark", "ETree/Relational/ETDummyTable");
}

bool ETDummyTable::DoMove(const ETMoveRequest&)
{
    if (m_moved)
    {
        return false;
    }
    m_moved = true;
    return true;
}

} // namespace SQLEngine
} // namespace Varav
