// A metadata source with no rows, for a catalog kind that the engine does not serve.
#ifndef VARAV_DSI_DSIEMPTYMETADATASOURCE_H
#define VARAV_DSI_DSIEMPTYMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"

namespace Varav
{
namespace DSI
{

class DSIEmptyMetadataSource : public DSIMetadataSource
{
public:
    explicit DSIEmptyMetadataSource(const DSIMetadataRestrictions& in_restrictions)
        : DSIMetadataSource(in_restrictions)
    {
    }

    void CloseCursor() override {}

    // Marks the value NULL.
    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSIDirection, int32_t) override { return false; }
};

} // namespace DSI
} // namespace Varav

#endif
