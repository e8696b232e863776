// The default source of SQLStatistics: the table-statistics row when the table knows its row
// count, then the columns of each listed index of the named table, in key order.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTSTATISTICSMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTSTATISTICSMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;
class IIndexMetadata;

class DSIExtStatisticsMetadataSource : public DSI::DSIMetadataSource
{
public:
    // A null data engine is refused (InvalidArgument). Opens the table the restrictions name;
    // the uniqueness argument, when given, must be a number (0: only unique indexes).
    DSIExtStatisticsMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                   DSIExtSqlDataEngine* in_dataEngine);

    // Releases the table.
    void CloseCursor() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    Support::SharedPtr<DSIExtResultSet> m_table;
    int32_t m_columnIndex;
    uint32_t m_nextIndex;
    IIndexMetadata* m_currentIndex;
    bool m_isUniqueOnly;
    bool m_isStatisticsRowDone;
};

} // namespace SQLEngine
} // namespace Varav

#endif
