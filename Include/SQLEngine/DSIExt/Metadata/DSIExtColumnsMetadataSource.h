// The default source of SQLColumns: the columns of each table the metadata helper lists that
// passes the restrictions, opened one table at a time through the data engine. A table that
// cannot be opened is skipped.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCOLUMNSMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCOLUMNSMETADATASOURCE_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtPartiallyFilteredMetadataSource.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class DSIExtSqlDataEngine;

class DSIExtColumnsMetadataSource : public DSIExtPartiallyFilteredMetadataSource
{
public:
    // A null helper or data engine is refused (InvalidArgument).
    DSIExtColumnsMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                Support::AutoPtr<DSIExtMetadataHelper> in_helper,
                                DSIExtSqlDataEngine* in_dataEngine);

    // Releases the table held.
    void CloseCursor() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    Support::SharedPtr<DSIExtResultSet> m_table;
    DSI::IColumns* m_columns;
    int32_t m_columnIndex;
    DSIExtSqlDataEngine* m_dataEngine;
};

} // namespace SQLEngine
} // namespace Varav

#endif
