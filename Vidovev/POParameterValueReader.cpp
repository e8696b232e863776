#include "Vidovev/POParameterValueReader.h"

#include "DriverSupport/DSConversionUtils.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Vidovev
{

int64_t POParameterValueReader::ReadInteger(Support::SqlData& in_value, size_t in_width, bool in_isUnsigned)
{
    const void* buffer = in_value.GetBuffer();
    switch (in_width)
    {
    case 1:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint8_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int8_t*>(buffer));
    case 2:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint16_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int16_t*>(buffer));
    case 4:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint32_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int32_t*>(buffer));
    default:
        return *static_cast<const int64_t*>(buffer);
    }
}

int64_t POParameterValueReader::ReadDateTime(int16_t in_sqlType, Support::SqlData& in_value)
{
    const void* buffer = in_value.GetBuffer();
    int64_t number = 0;
    bool isHeld = false;
    switch (in_sqlType)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
        isHeld = DriverSupport::DSConversionUtils::ConvertDateToDays(*static_cast<const Support::ZOVDate*>(buffer),
                                                                     number);
        break;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        isHeld = DriverSupport::DSConversionUtils::ConvertTimeToMsManually(
            *static_cast<const Support::ZOVTime*>(buffer), number);
        break;
    default:
        isHeld = DriverSupport::DSConversionUtils::ConvertTimestampToMsManually(
            *static_cast<const Support::ZOVTimestamp*>(buffer), number);
        break;
    }
    if (!isHeld)
    {
        throw Support::ErrorException(Support::DIAG_DATETIME_FIELD_OVERFLOW, 101,
                                      Support::varav_wstring("POParameterDateTimeOutOfRange"),
                                      std::vector<Support::varav_wstring>(
                                          1, Support::varav_wstring(std::to_string(in_sqlType))));
    }
    return number;
}

} // namespace Vidovev
} // namespace Varav
