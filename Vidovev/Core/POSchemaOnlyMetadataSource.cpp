/*
 * Lists the schemas the server reports, each under the synthetic catalog name. The schema request
 * is sent while the constructor runs, so its errors surface there; the base class then moves
 * through the result.
 */
#include "Vidovev/Core/POSchemaOnlyMetadataSource.h"

#include "DSI/Client/IResult.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/IPOClient.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

POSchemaOnlyMetadataSource::POSchemaOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                       IPOClient& in_client,
                                                       const VidovevSettings& in_settings,
                                                       const POCancelFlag& in_cancelFlag)
    : POServerMetadataSource(in_restrictions, in_client, in_settings,
                             in_client.GetSchemasMetadata(in_cancelFlag), {TAG_TABLE_CAT, TAG_TABLE_SCHEM})
{
}

bool POSchemaOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                             int32_t in_offset, int32_t in_maxSize)
{
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        return POCatalogOnlyMetadataSource::OutputSyntheticName(io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        // A NULL or empty schema name comes out as the synthetic name, so no row has a blank
        // schema.
        return RetrieveSchema(io_data, in_offset, in_maxSize);
    default:
        // Only the two tags passed to the base constructor are served; any other one throws.
        POCatalogOnlyMetadataSource::ThrowBadTag(in_tag);
    }
}

} // namespace Vidovev
} // namespace Varav
