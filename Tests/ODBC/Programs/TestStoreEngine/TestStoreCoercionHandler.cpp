/*
 * Gives the sum of two INTEGER operands the type BIGINT, so that 2147483647 + 1 has a type wide
 * enough for 2147483648.
 */
#include "TestStoreCoercionHandler.h"

#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

AutoPtr<SqlTypeMetadata> TestStoreCoercionHandler::CoercePlusType(const SqlTypeMetadata& in_left,
                                                                  const SqlTypeMetadata& in_right, uint32_t,
                                                                  uint32_t)
{
    if ((SQL_INTEGER == in_left.GetSqlType()) && (SQL_INTEGER == in_right.GetSqlType()))
    {
        return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT);
    }
    // An empty pointer leaves the type to the engine's rules; INTEGER with BIGINT ends here too.
    return AutoPtr<SqlTypeMetadata>();
}

} // namespace TestStore
} // namespace Varav
