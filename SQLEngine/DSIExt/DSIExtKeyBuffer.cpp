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

template <class T> AutoPtr<DSIExtKeyBuffer> Fixed()
{
    return AutoPtr<DSIExtKeyBuffer>(new DSIExtFixedLengthKeyBuffer<T>());
}

AutoPtr<DSIExtKeyBuffer> Variable(bool in_isOwning)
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
    if (0 != in_type.GetUserDataType())
    {
        return Variable(in_isOwning);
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
        return Variable(in_isOwning);
    case -6: // TINYINT
        return isUnsigned ? Fixed<unsigned char>() : Fixed<signed char>();
    case -7: // BIT
        return Fixed<unsigned char>();
    case 5: // SMALLINT
        return isUnsigned ? Fixed<unsigned short>() : Fixed<short>();
    case 4: // INTEGER
        return isUnsigned ? Fixed<unsigned int>() : Fixed<int>();
    case -5: // BIGINT
        return isUnsigned ? Fixed<unsigned long long>() : Fixed<long long>();
    case 7: // REAL
        return Fixed<float>();
    case 6: // FLOAT
    case 8: // DOUBLE
        return Fixed<double>();
    case 2: // NUMERIC
    case 3: // DECIMAL
        return Fixed<ZOVExactNumericType>();
    case 9:
    case 91:
        return Fixed<ZOVDate>();
    case 10:
    case 92:
        return Fixed<ZOVTime>();
    case 11:
    case 93:
        return Fixed<ZOVTimestamp>();
    case 101: // YEAR
    case 102: // MONTH
    case 103: // DAY
    case 104: // HOUR
    case 105: // MINUTE
        return Fixed<ZOVSingleFieldInterval>();
    case 106:
        return Fixed<ZOVSecondInterval>();
    case 107:
        return Fixed<ZOVYearMonthInterval>();
    case 108:
        return Fixed<ZOVDayHourInterval>();
    case 109:
        return Fixed<ZOVDayMinuteInterval>();
    case 110:
        return Fixed<ZOVDaySecondInterval>();
    case 111:
        return Fixed<ZOVHourMinuteInterval>();
    case 112:
        return Fixed<ZOVHourSecondInterval>();
    case 113:
        return Fixed<ZOVMinuteSecondInterval>();
    case -11: // GUID
        return Fixed<ZOVGuid>();
    default:
        break;
    }
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type.GetSqlType()));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_type.GetSqlType()));
    throw SupportException(SupportError(SI_ERR_SQL_TYPE_NOT_SUPPORTED), params);
}

} // namespace SQLEngine
} // namespace Varav
