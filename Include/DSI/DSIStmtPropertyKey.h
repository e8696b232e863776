// Keys of a statement's property map: the statement properties and the limits that bound
// some of them.
#ifndef VARAV_DSI_DSISTMTPROPERTYKEY_H
#define VARAV_DSI_DSISTMTPROPERTYKEY_H

#include <cstdint>
#include <map>

namespace Varav
{
namespace Support
{
class AttributeData;
} // namespace Support

namespace DSI
{

enum DSIStmtPropertyKey : int32_t
{
    DSI_STMT_MAX_LENGTH = 1,
    DSI_STMT_MAX_ROWS = 2,
    DSI_STMT_QUERY_TIMEOUT = 3,
    DSI_STMT_UNMAPPED_4 = 4,
    DSI_STMT_RETRIEVE_DATA = 5,
    DSI_STMT_ROWSET_SIZE = 6,
    DSI_STMT_MAX_LENGTH_UPPER_LIMIT = 100,
    DSI_STMT_MAX_LENGTH_LOWER_LIMIT = 101,
    DSI_STMT_MAX_ROWS_UPPER_LIMIT = 102,
    DSI_STMT_MAX_ROWS_LOWER_LIMIT = 103,
    DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT = 104,
    DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT = 105,
    DSI_STMT_ROWSET_SIZE_UPPER_LIMIT = 106,
    DSI_STMT_ROWSET_SIZE_LOWER_LIMIT = 107
};

// The upper-limit key first, the lower-limit key second.
typedef std::pair<DSIStmtPropertyKey, DSIStmtPropertyKey> DSIStmtPropertyLimitKeys;

// Values owned by whoever holds the map.
typedef std::map<DSIStmtPropertyKey, Support::AttributeData*> DSIStmtPropertyKeyValueMap;

} // namespace DSI
} // namespace Varav

#endif
