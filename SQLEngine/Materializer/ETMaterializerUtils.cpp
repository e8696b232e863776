#include "SQLEngine/Materializer/ETMaterializerUtils.h"

#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETMaterializerUtils::IsMetadataEqual(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right)
{
    if ((in_left.GetSqlType() != in_right.GetSqlType()) || (in_left.GetUserDataType() != in_right.GetUserDataType()))
    {
        return false;
    }
    const bool isCharacter = in_left.IsAnyCharacterType() && in_right.IsAnyCharacterType();
    if (isCharacter && (0 == in_left.GetUserDataType()))
    {
        return in_left.GetEncoding() == in_right.GetEncoding();
    }
    if (isCharacter || (in_left.IsBinaryType() && in_right.IsBinaryType()))
    {
        return in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision();
    }
    switch (in_left.GetSqlType())
    {
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return (in_left.GetPrecision() == in_right.GetPrecision()) && (in_left.GetScale() == in_right.GetScale());
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return in_left.IsUnsigned() == in_right.IsUnsigned();
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return in_left.GetPrecision() == in_right.GetPrecision();
    case SQL_INTERVAL_SECOND:
    case SQL_INTERVAL_DAY_TO_SECOND:
    case SQL_INTERVAL_HOUR_TO_SECOND:
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        return (in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision()) &&
               (in_left.GetPrecision() == in_right.GetPrecision());
    default:
        break;
    }
    if (in_left.IsIntervalType())
    {
        return in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision();
    }
    return true;
}

} // namespace SQLEngine
} // namespace Varav
