// A builder of the bulk converter table: makes a new bulk converter for the pair of type
// descriptions, owned by the caller.
#ifndef VARAV_DSI_SQLTOCBULKBUILDERFUNC_H
#define VARAV_DSI_SQLTOCBULKBUILDERFUNC_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Varav
{
namespace Support
{
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace DSI
{

class IConnection;

typedef Support::AutoPtr<Support::ISqlToCBulkConverter> (*SqlToCBulkBuilderFunc)(
    IConnection&, const Support::SqlTypeMetadata&, const Support::SqlCTypeMetadata&);

// The bulk table spans the type codes 0 to 79, so that the row of ZOV_SQL_NOTYPE exists.
constexpr int32_t SQL_TO_C_BULK_TABLE_SIZE = 80;

} // namespace DSI
} // namespace Varav

#endif
