// The default source of SQLTables: one row per table the metadata helper lists that passes the
// restrictions and the filters it took; every table's type is TABLE.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTTABLESMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTTABLESMETADATASOURCE_H

#include "SQLEngine/DSIExt/Metadata/DSIExtPartiallyFilteredMetadataSource.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtTablesMetadataSource : public DSIExtPartiallyFilteredMetadataSource
{
public:
    // A null helper or data engine is refused (InvalidArgument).
    DSIExtTablesMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                               Support::AutoPtr<DSIExtMetadataHelper> in_helper,
                               DSIExtSqlDataEngine* in_dataEngine);

    void CloseCursor() override {}

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
