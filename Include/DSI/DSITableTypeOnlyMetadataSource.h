// Answers the table-type enumeration of SQLTables without asking a server: a fixed list of
// table-type names, one per row, under the table-type column.
#ifndef VARAV_DSI_DSITABLETYPEONLYMETADATASOURCE_H
#define VARAV_DSI_DSITABLETYPEONLYMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSITableTypeOnlyMetadataSource : public DSIMetadataSource
{
public:
    // TABLE, SYSTEM TABLE and VIEW, in this order.
    explicit DSITableTypeOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions);

    DSITableTypeOnlyMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                   const std::vector<Support::varav_wstring>& in_tableTypes);

    // The next move starts again at the first type.
    void CloseCursor() override;

    // Only the table-type tag; any other throws "InvalidColumnNum".
    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    // Only forward; any other direction throws "ResultSetTraverseDirNotSupported".
    bool Move(DSIDirection in_direction, int32_t in_offset) override;

private:
    bool m_started;
    std::vector<Support::varav_wstring> m_tableTypes;
    size_t m_position;
};

} // namespace DSI
} // namespace Varav

#endif
