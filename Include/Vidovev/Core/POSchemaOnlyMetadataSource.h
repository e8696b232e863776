// The schema list of the Vidovev driver, from the server's schemas; tables without a schema
// are listed under the synthetic schema.
#ifndef VARAV_VIDOVEV_CORE_POSCHEMAONLYMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POSCHEMAONLYMETADATASOURCE_H

#include "Vidovev/Core/POServerMetadataSource.h"
#include "Vidovev/POCancelFlag.h"

namespace Varav
{
namespace Vidovev
{

class POSchemaOnlyMetadataSource : public POServerMetadataSource
{
public:
    // Asks the server at once, for the statement whose cancel flag is given; its failure leaves
    // the constructor.
    POSchemaOnlyMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                               const VidovevSettings& in_settings,
                               const POCancelFlag& in_cancelFlag = POCancelFlag());

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;
};

} // namespace Vidovev
} // namespace Varav

#endif
