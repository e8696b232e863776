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

enum DSIMetadataTableID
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
    CATALOG_SCHEMA_ONLY_METADATA = 14
};

// What a catalog call asks for, in a form a source can pass on to its server: tag to text.
typedef std::map<DSIOutputMetadataColumnTag, Support::varav_wstring> DSIMetadataRestrictions;

} // namespace DSI
} // namespace Varav

#endif
