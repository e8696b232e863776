/*
 * Serves the rows of a table listing. The server is asked once, while the object is being
 * constructed, and the result goes straight to the base class, through which the later column
 * reads pass. The catalog column is not read from that result but filled with a synthetic name,
 * and the schema has a retrieval path of its own.
 */
#include "Vidovev/Core/POTablesMetadataSource.h"

#include "DSI/Client/IResult.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/IPOClient.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

namespace
{

IResult* RequestTables(const DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                       const POCancelFlag& in_cancelFlag)
{
    // A local copy, so whatever the client does with its argument leaves the caller's restrictions
    // as they were.
    DSIMetadataRestrictions restrictions(in_restrictions);
    return in_client.GetTablesMetadata(restrictions, in_cancelFlag);
}

} // namespace

// The request is an argument of the base constructor, so it runs before any part of this object
// exists and a failure there leaves nothing to destroy.
POTablesMetadataSource::POTablesMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                               IPOClient& in_client, const VidovevSettings& in_settings,
                                               const POCancelFlag& in_cancelFlag)
    : POServerMetadataSource(in_restrictions, in_client, in_settings,
                             RequestTables(in_restrictions, in_client, in_cancelFlag),
                             {TAG_TABLE_CAT, TAG_TABLE_SCHEM, TAG_TABLE_NAME, TAG_TABLE_TYPE, TAG_REMARKS})
{
}

bool POTablesMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                         int32_t in_offset, int32_t in_maxSize)
{
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        return POCatalogOnlyMetadataSource::OutputSyntheticName(io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return RetrieveSchema(io_data, in_offset, in_maxSize);
    case TAG_TABLE_NAME:
    case TAG_TABLE_TYPE:
    case TAG_REMARKS:
        return RetrieveColumn(in_tag, io_data, in_offset, in_maxSize);
    default:
        // No value is returned on this path, so the call has to leave by throwing.
        POCatalogOnlyMetadataSource::ThrowBadTag(in_tag);
    }
}

} // namespace Vidovev
} // namespace Varav
