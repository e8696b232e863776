// The catalog result kinds; the ODBC layer maps its catalog functions to 0 to 13 in this order.
#ifndef VARAV_DSI_DSIMETADATATABLEID_H
#define VARAV_DSI_DSIMETADATATABLEID_H

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/varav_wstring.h"

#include <map>

namespace Varav
{
namespace DSI
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum DSIMetadataTableID : int
{
    TABLES_METADATA = 0,
    CATALOG_ONLY_METADATA = 1,
    SCHEMA_ONLY_METADATA = 2,
    TABLETYPE_ONLY_METADATA = 3,
    TABLE_PRIVILEGES_METADATA = 4,
    COLUMNS_METADATA = 5,
    COLUMN_PRIVILEGES_METADATA = 6,
    FOREIGN_KEYS_METADATA = 7,
    PRIMARY_KEYS_METADATA = 8,
    SPECIAL_COLUMNS_METADATA = 9,
    STATISTICS_METADATA = 10,
    PROCEDURES_METADATA = 11,
    PROCEDURE_COLUMNS_METADATA = 12,
    TYPE_INFO_METADATA = 13,
    CATALOG_SCHEMA_ONLY_METADATA = 14,

    // The same kinds under the names the result adapters use.
    DSI_TABLES_METADATA = TABLES_METADATA,
    DSI_CATALOGONLY_METADATA = CATALOG_ONLY_METADATA,
    DSI_SCHEMAONLY_METADATA = SCHEMA_ONLY_METADATA,
    DSI_TABLETYPEONLY_METADATA = TABLETYPE_ONLY_METADATA,
    DSI_TABLE_PRIVILEGES_METADATA = TABLE_PRIVILEGES_METADATA,
    DSI_COLUMNS_METADATA = COLUMNS_METADATA,
    DSI_COLUMN_PRIVILEGES_METADATA = COLUMN_PRIVILEGES_METADATA,
    DSI_FOREIGN_KEYS_METADATA = FOREIGN_KEYS_METADATA,
    DSI_PRIMARY_KEYS_METADATA = PRIMARY_KEYS_METADATA,
    DSI_SPECIAL_COLUMNS_METADATA = SPECIAL_COLUMNS_METADATA,
    DSI_STATISTICS_METADATA = STATISTICS_METADATA,
    DSI_PROCEDURES_METADATA = PROCEDURES_METADATA,
    DSI_PROCEDURE_COLUMNS_METADATA = PROCEDURE_COLUMNS_METADATA,
    DSI_TYPE_INFO_METADATA = TYPE_INFO_METADATA
};

// The client API kind that asks for the OLE DB forms of catalog results.
const int DSI_CLIENT_API_OLEDB = 3;

// What a catalog call asks for, in a form a source can pass on to its server: tag to text.
typedef std::map<DSIOutputMetadataColumnTag, Support::varav_wstring> DSIMetadataRestrictions;

} // namespace DSI
} // namespace Varav

#endif
