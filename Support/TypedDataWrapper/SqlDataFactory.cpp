/*
 * Creates the SqlData object that holds a value of a given SQL type. A custom hook may supply it;
 * otherwise a switch over the type in the metadata picks either a variable length holder for
 * character and binary data or a fixed length holder built around one C++ type. A type with no
 * case raises an exception, so a caller never gets a null pointer back. The factory is reached
 * through a singleton that can be replaced by an installed one.
 */
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include "Support/NumberConverter.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// T is the type in which the value is stored, so the choice made in the switch must match what
// converters for that SQL type read and write.
template <class T> AutoPtr<SqlData> MakeFixed(SqlTypeMetadata* in_metadata)
{
    return AutoPtr<SqlData>(new SqlFixedLengthType<T>(in_metadata));
}

// The metadata decides who holds the bytes: ZOV_BUFFER_OWNED gives a value with its own buffer,
// and any other setting gives one that works on an attached buffer.
AutoPtr<SqlData> MakeVariable(SqlTypeMetadata* in_metadata)
{
    if (ZOV_BUFFER_OWNED == in_metadata->GetBufferOwnership())
    {
        return AutoPtr<SqlData>(new SqlVarLengthOwnedType(in_metadata));
    }
    return AutoPtr<SqlData>(new SqlVarLengthAttachedType(in_metadata));
}

// Puts the numeric type code into the message. The noreturn mark lets the switch below end in this
// call without a return value.
[[noreturn]] void ThrowNotSupported(ZOVType in_type)
{
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt32ToWString(in_type));
    throw SupportException(SupportError(SI_ERR_SQLTDW_TYPE_NOT_SUPPORTED), params);
}

} // namespace

// Prefers an installed factory and otherwise builds its own on the first such call. The pointer is
// read each time, so a later installation takes effect for the calls after it.
SqlDataFactory& SqlDataFactory::GetInstance()
{
    SqlDataFactory* installed = SingletonWrapperT<SqlDataFactory>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    static SqlDataFactory s_builtIn;
    return s_builtIn;
}

// Declines every type by returning null, which tells CreateNewSqlData to go on with its own
// switch.
AutoPtr<SqlData> SqlDataFactory::CreateNewCustomSqlData(SqlTypeMetadata*)
{
    return AutoPtr<SqlData>();
}

// The metadata is used again after the hook has declined, so a hook that returns null must leave
// it alive and unchanged.
AutoPtr<SqlData> SqlDataFactory::CreateNewSqlData(SqlTypeMetadata* in_metadata)
{
    AutoPtr<SqlData> custom = CreateNewCustomSqlData(in_metadata);
    if (!custom.IsNull())
    {
        return custom;
    }

    const ZOVType type = in_metadata->GetZOVType();
    switch (type)
    {
    // Character, wide character and binary types share one kind of holder, since it is the buffer
    // ownership and not the element type that matters here.
    case ZOV_SQL_CHAR:
    case ZOV_SQL_VARCHAR:
    case ZOV_SQL_LONGVARCHAR:
    case ZOV_SQL_WCHAR:
    case ZOV_SQL_WVARCHAR:
    case ZOV_SQL_WLONGVARCHAR:
    case ZOV_SQL_BINARY:
    case ZOV_SQL_VARBINARY:
    case ZOV_SQL_LONGVARBINARY:
        return MakeVariable(in_metadata);

    case ZOV_SQL_STINYINT:
        return MakeFixed<int8_t>(in_metadata);
    // A bit is stored as a whole byte, in the same C++ type as an unsigned tiny integer.
    case ZOV_SQL_BIT:
    case ZOV_SQL_UTINYINT:
        return MakeFixed<uint8_t>(in_metadata);
    case ZOV_SQL_SSMALLINT:
        return MakeFixed<int16_t>(in_metadata);
    case ZOV_SQL_USMALLINT:
        return MakeFixed<uint16_t>(in_metadata);
    case ZOV_SQL_SINTEGER:
        return MakeFixed<int32_t>(in_metadata);
    case ZOV_SQL_UINTEGER:
        return MakeFixed<uint32_t>(in_metadata);
    case ZOV_SQL_SBIGINT:
        return MakeFixed<int64_t>(in_metadata);
    case ZOV_SQL_UBIGINT:
        return MakeFixed<uint64_t>(in_metadata);
    case ZOV_SQL_REAL:
        return MakeFixed<float>(in_metadata);
    // SQL_FLOAT is a double precision type in ODBC, so it shares double with SQL_DOUBLE; only
    // SQL_REAL is stored as float.
    case ZOV_SQL_FLOAT:
    case ZOV_SQL_DOUBLE:
        return MakeFixed<double>(in_metadata);
    // Both exact types use one holder.
    case ZOV_SQL_NUMERIC:
    case ZOV_SQL_DECIMAL:
        return MakeFixed<ZOVExactNumericType>(in_metadata);
    case ZOV_SQL_TYPE_DATE:
        return MakeFixed<ZOVDate>(in_metadata);
    case ZOV_SQL_TYPE_TIME:
        return MakeFixed<ZOVTime>(in_metadata);
    case ZOV_SQL_TYPE_TIMESTAMP:
        return MakeFixed<ZOVTimestamp>(in_metadata);
    // The five intervals with a single field share one type. SECOND is not among them and has its
    // own case below, as does each interval that spans several fields.
    case ZOV_SQL_INTERVAL_DAY:
    case ZOV_SQL_INTERVAL_HOUR:
    case ZOV_SQL_INTERVAL_MINUTE:
    case ZOV_SQL_INTERVAL_MONTH:
    case ZOV_SQL_INTERVAL_YEAR:
        return MakeFixed<ZOVSingleFieldInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_DAY_TO_HOUR:
        return MakeFixed<ZOVDayHourInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_DAY_TO_MINUTE:
        return MakeFixed<ZOVDayMinuteInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_DAY_TO_SECOND:
        return MakeFixed<ZOVDaySecondInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_HOUR_TO_MINUTE:
        return MakeFixed<ZOVHourMinuteInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_HOUR_TO_SECOND:
        return MakeFixed<ZOVHourSecondInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_MINUTE_TO_SECOND:
        return MakeFixed<ZOVMinuteSecondInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_SECOND:
        return MakeFixed<ZOVSecondInterval>(in_metadata);
    case ZOV_SQL_INTERVAL_YEAR_TO_MONTH:
        return MakeFixed<ZOVYearMonthInterval>(in_metadata);
    case ZOV_SQL_GUID:
        return MakeFixed<ZOVGuid>(in_metadata);

    // C type codes end up here as well, because only SQL types have a case.
    default:
        ThrowNotSupported(type);
    }
}

} // namespace Support
} // namespace Varav
