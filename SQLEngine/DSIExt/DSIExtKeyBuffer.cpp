/*
 * Chooses the key buffer class that fits a column's SQL type. CreateBuffer sends character, binary
 * and user-defined types to a variable-length buffer, either owning or attached as the caller
 * asks, and the other supported types to a fixed-length buffer built for the C++ type of the
 * value. A type it does not know ends in an exception, so callers never receive an empty pointer.
 */
#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"

#include "SQLEngine/DSIExt/DSIExtAttachedKeyBuffer.h"
#include "SQLEngine/DSIExt/DSIExtFixedLengthKeyBuffer.h"
#include "SQLEngine/DSIExt/DSIExtVarLengthKeyBuffer.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

template <class T> AutoPtr<DSIExtKeyBuffer> FixedKeyBuffer()
{
    // Fixed-length keys use the same class whatever in_isOwning says; only VariableKeyBuffer is
    // given that flag.
    return AutoPtr<DSIExtKeyBuffer>(new DSIExtFixedLengthKeyBuffer<T>());
}

AutoPtr<DSIExtKeyBuffer> VariableKeyBuffer(bool in_isOwning)
{
    if (in_isOwning)
    {
        return AutoPtr<DSIExtKeyBuffer>(new DSIExtVarLengthKeyBuffer());
    }
    return AutoPtr<DSIExtKeyBuffer>(new DSIExtAttachedKeyBuffer());
}

} // namespace

AutoPtr<DSIExtKeyBuffer> DSIExtKeyBuffer::CreateBuffer(const SqlTypeMetadata& in_type, bool in_isOwning)
{
    // This test comes before the switch, so a nonzero user data type gets a variable-length buffer
    // even if its SQL type is INTEGER.
    if (0 != in_type.GetUserDataType())
    {
        return VariableKeyBuffer(in_isOwning);
    }
    const bool isUnsigned = in_type.IsUnsigned();
    switch (in_type.GetSqlType())
    {
    case 1:   // CHAR
    case 12:  // VARCHAR
    case -1:  // LONGVARCHAR
    case -2:  // BINARY
    case -3:  // VARBINARY
    case -4:  // LONGVARBINARY
    case -8:  // WCHAR
    case -9:  // WVARCHAR
    case -10: // WLONGVARCHAR
        return VariableKeyBuffer(in_isOwning);
    case -6: // TINYINT
        // Signedness has to be part of the buffer's type: 200 is a valid unsigned TINYINT but lies
        // beyond 127, the top of signed char.
        return isUnsigned ? FixedKeyBuffer<unsigned char>() : FixedKeyBuffer<signed char>();
    case -7: // BIT
        return FixedKeyBuffer<unsigned char>();
    case 5: // SMALLINT
        return isUnsigned ? FixedKeyBuffer<unsigned short>() : FixedKeyBuffer<short>();
    case 4: // INTEGER
        return isUnsigned ? FixedKeyBuffer<unsigned int>() : FixedKeyBuffer<int>();
    case -5: // BIGINT
        return isUnsigned ? FixedKeyBuffer<unsigned long long>() : FixedKeyBuffer<long long>();
    case 7: // REAL
        return FixedKeyBuffer<float>();
    case 6: // FLOAT
    case 8: // DOUBLE
        return FixedKeyBuffer<double>();
    case 2: // NUMERIC
    case 3: // DECIMAL
        return FixedKeyBuffer<ZOVExactNumericType>();
    // Dates, times and timestamps are each reached by two codes: 9 or 91, 10 or 92, 11 or 93. Both
    // codes of a pair must build the same buffer so that their keys share one layout.
    case 9:
    case 91:
        return FixedKeyBuffer<ZOVDate>();
    case 10:
    case 92:
        return FixedKeyBuffer<ZOVTime>();
    case 11:
    case 93:
        return FixedKeyBuffer<ZOVTimestamp>();
    // One struct holds any single-field interval, so these five codes can share a buffer type.
    case 101: // YEAR
    case 102: // MONTH
    case 103: // DAY
    case 104: // HOUR
    case 105: // MINUTE
        return FixedKeyBuffer<ZOVSingleFieldInterval>();
    case 106:
        return FixedKeyBuffer<ZOVSecondInterval>();
    case 107:
        return FixedKeyBuffer<ZOVYearMonthInterval>();
    case 108:
        return FixedKeyBuffer<ZOVDayHourInterval>();
    case 109:
        return FixedKeyBuffer<ZOVDayMinuteInterval>();
    case 110:
        return FixedKeyBuffer<ZOVDaySecondInterval>();
    case 111:
        return FixedKeyBuffer<ZOVHourMinuteInterval>();
    case 112:
        return FixedKeyBuffer<ZOVHourSecondInterval>();
    case 113:
        return FixedKeyBuffer<ZOVMinuteSecondInterval>();
    case -11: // GUID
        return FixedKeyBuffer<ZOVGuid>();
    default:
        break;
    }
    // Only the default case gets here, as the other cases return. The message carries both the
    // type's name and its number.
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type.GetSqlType()));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_type.GetSqlType()));
    throw SupportException(SupportError(SI_ERR_SQL_TYPE_NOT_SUPPORTED), params);
}

} // namespace SQLEngine
} // namespace Varav
