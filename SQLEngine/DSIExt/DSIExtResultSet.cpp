/*
 * Refuses the optional operations of a result set: each body raises an invalid-operation error
 * carrying its own method's name, so a table that offers bulk fetch, bookmarks, indexes or row
 * changes has to supply its own version.
 */
#include "SQLEngine/DSIExt/DSIExtResultSet.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

uint32_t DSIExtResultSet::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    SETHROW_INVALID_OPR("BulkFetch");
}

void DSIExtResultSet::AppendRow()
{
    SETHROW_INVALID_OPR("AppendRow");
}

void DSIExtResultSet::CreateIndex(const varav_wstring&, const std::vector<DSIExtIndexColumn*>&, bool)
{
    SETHROW_INVALID_OPR("CreateIndex");
}

void DSIExtResultSet::DeleteRow()
{
    SETHROW_INVALID_OPR("DeleteRow");
}

void DSIExtResultSet::DropIndex(IIndexMetadata*)
{
    SETHROW_INVALID_OPR("DropIndex");
}

void DSIExtResultSet::GetBookmark(uint8_t*)
{
    SETHROW_INVALID_OPR("GetBookmark");
}

bool DSIExtResultSet::GotoBookmark(const uint8_t*)
{
    SETHROW_INVALID_OPR("GotoBookmark");
}

// The two reference arguments stay as they were: the error ends the call before anything is
// written to them.
bool DSIExtResultSet::ResolveColumn(SharedPtr<DSIExtResultSet>&, uint16_t&)
{
    SETHROW_INVALID_OPR("ResolveColumn");
}

bool DSIExtResultSet::WriteData(uint16_t, SqlData*, int32_t, bool)
{
    SETHROW_INVALID_OPR("WriteData");
}

} // namespace SQLEngine
} // namespace Varav
