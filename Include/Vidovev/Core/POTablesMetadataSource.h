// The table list of the Vidovev driver, from the server's tables; every type comes back and the
// catalog result filters them.
#ifndef VARAV_VIDOVEV_CORE_POTABLESMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POTABLESMETADATASOURCE_H

#include "Vidovev/Core/POServerMetadataSource.h"
#include "Vidovev/POCancelFlag.h"

namespace Varav
{
namespace Vidovev
{

class POTablesMetadataSource : public POServerMetadataSource
{
public:
    // Asks the server at once, for the statement whose cancel flag is given.
    POTablesMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                           const VidovevSettings& in_settings,
                           const POCancelFlag& in_cancelFlag = POCancelFlag());

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;
};

} // namespace Vidovev
} // namespace Varav

#endif
