// The catalog list of the Vidovev driver: one row, the synthetic catalog "VIDOVEV#".
#ifndef VARAV_VIDOVEV_CORE_POCATALOGONLYMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POCATALOGONLYMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"

namespace Varav
{
namespace Vidovev
{

// The catalog name of every catalog row, and the schema of rows the server gives without one.
extern const char* const PO_SYNTH_CATALOG_SCHEMA;

class POCatalogOnlyMetadataSource : public DSI::DSIMetadataSource
{
public:
    explicit POCatalogOnlyMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions)
        : DSIMetadataSource(in_restrictions), m_rowPending(true)
    {
    }

    void CloseCursor() override {}

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // Moving anything but forward fails with "POAvaticaResultSetTraverseDirNotSupported".
    static void CheckDirection(DSI::DSIDirection in_direction);

    // Throws "InvalidColumnNum" for the tag.
    [[noreturn]] static void ThrowBadTag(DSI::DSIOutputMetadataColumnTag in_tag);

    // Writes the synthetic name.
    static bool OutputSyntheticName(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);

private:
    bool m_rowPending;
};

} // namespace Vidovev
} // namespace Varav

#endif
