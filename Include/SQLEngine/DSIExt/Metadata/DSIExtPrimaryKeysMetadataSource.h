// The default source of SQLPrimaryKeys: the key columns of the named table's primary-key
// index, in key order.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPRIMARYKEYSMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPRIMARYKEYSMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;
class IIndexMetadata;

class DSIExtPrimaryKeysMetadataSource : public DSI::DSIMetadataSource
{
public:
    // A null data engine is refused (InvalidArgument). Opens the table the restrictions name,
    // if they name one; the engine's failure to open it passes on.
    DSIExtPrimaryKeysMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                    DSIExtSqlDataEngine* in_dataEngine);

    // Releases the table.
    void CloseCursor() override;

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    Support::SharedPtr<DSIExtResultSet> m_table;
    Support::varav_wstring m_keyColumnName;
    int32_t m_keyColumnIndex;
    IIndexMetadata* m_primaryKey;
};

} // namespace SQLEngine
} // namespace Varav

#endif
