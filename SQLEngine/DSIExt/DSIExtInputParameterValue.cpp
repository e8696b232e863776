/*
 * Reads a parameter's value by evaluating its expression into a SqlData buffer that the object
 * keeps, then returning it through a typed getter. The constructor fixes the value's type family,
 * and each getter passes its own type code to Fetch, which checks it, refuses a default parameter
 * and evaluates the expression. GetFixed then copies fixed-size values out of the buffer, while
 * the binary and string getters work from pointer and length. RetrieveData is a separate path that
 * lets the expression fill a SqlData supplied by the caller, with an offset and a maximum size.
 */
#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"

#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kGetterUnit[] = "DSIExtInputParameterValue";

} // namespace

// One accessor serves each family: the first code of the family stands for all.
ZOVType DSIExtInputParameterValue::ValueFamily(ZOVType in_type)
{
    switch (in_type)
    {
    case ZOV_SQL_VARCHAR:
    case ZOV_SQL_LONGVARCHAR:
        return ZOV_SQL_CHAR;
    case ZOV_SQL_WVARCHAR:
    case ZOV_SQL_WLONGVARCHAR:
        return ZOV_SQL_WCHAR;
    case ZOV_SQL_VARBINARY:
    case ZOV_SQL_LONGVARBINARY:
        return ZOV_SQL_BINARY;
    case ZOV_SQL_DECIMAL:
        return ZOV_SQL_NUMERIC;
    case ZOV_SQL_FLOAT:
        return ZOV_SQL_DOUBLE;
    // Types without variants, such as ZOV_SQL_BIT, form a family of their own. The representatives
    // also land here, so applying the function twice changes nothing.
    default:
        return in_type;
    }
}

// in_type is read in the initializer list and must not be null. in_expression may be null, and the
// parameter then reads as SQL NULL.
DSIExtInputParameterValue::DSIExtInputParameterValue(const SqlTypeMetadata* in_type,
                                                     ETValueExpr* in_expression, bool in_isDefault)
    : m_expression(in_expression), m_valueType(ValueFamily(in_type->GetZOVType())), m_isNull(false),
      m_isDefault(in_isDefault)
{
    m_request.CreateSqlData(const_cast<SqlTypeMetadata*>(in_type), true);
    m_request.SetMaxSize(-1);
}

// m_valueType is already reduced to its family, so callers must pass the family code: for a
// VARCHAR parameter ZOV_SQL_CHAR passes, while ZOV_SQL_VARCHAR would throw. ZOV_SQL_NOTYPE is
// refused even when it equals the stored type. The unit and line only fill in the error message.
void DSIExtInputParameterValue::CheckType(ZOVType in_type, const char* in_unit, int in_line) const
{
    if ((in_type != m_valueType) || (ZOV_SQL_NOTYPE == in_type))
    {
        throw SEInvalidOperationException(SI_EK_INVALID_OPR,
                                          {varav_wstring("CheckType"), varav_wstring(in_unit),
                                           NumberConverter::ConvertIntNativeToWString(in_line)});
    }
}

// Returns true when a non-null value is ready in m_request's SqlData and false for NULL. The
// expression is evaluated again on each call, so calling two getters runs it twice.
bool DSIExtInputParameterValue::Fetch(ZOVType in_type)
{
    // The type is checked before the default flag, so the wrong getter on a default parameter
    // reports the type error.
    CheckType(in_type, kGetterUnit, __LINE__);
    if (m_isDefault)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CANNOT_RETRIEVE_DEFAULT_PARAM));
    }
    SqlData* value = m_request.GetSqlData();
    // The same SqlData serves each fetch, so the null flag and length of the previous one are
    // cleared before the expression writes.
    value->SetNull(false);
    value->SetLength(0);
    // Without an expression the value is NULL, but only m_isNull and the return value say so; the
    // SqlData flag stays false.
    if (nullptr == m_expression)
    {
        m_isNull = true;
        return false;
    }
    m_request.SetOffset(0);
    m_request.SetMaxSize(-1);
    m_expression->RetrieveData(m_request);
    // The result of the expression's RetrieveData is not used here; the null flag left in the
    // SqlData decides.
    m_isNull = value->IsNull();
    return !m_isNull;
}

// T must be the C++ type that the buffer holds for in_type, since the bytes are read as a T
// directly. NULL gives T(), which is 0 for the arithmetic types, so only m_isNull tells it from a
// stored 0.
template <class T> T DSIExtInputParameterValue::GetFixed(ZOVType in_type)
{
    if (!Fetch(in_type))
    {
        return T();
    }
    return *static_cast<const T*>(m_request.GetSqlData()->GetBuffer());
}

bool DSIExtInputParameterValue::RetrieveData(SqlData* io_target, int32_t in_offset, int32_t in_maxSize)
{
    io_target->SetNull(false);
    io_target->SetLength(0);
    if (nullptr == m_expression)
    {
        io_target->SetNull(true);
        return false;
    }
    // A separate request is built around the caller's SqlData, so the offset, size and buffer kept
    // in m_request are not disturbed.
    ETDataRequest request(io_target, in_offset, in_maxSize);
    const bool more = m_expression->RetrieveData(request);
    m_isNull = io_target->IsNull();
    return more;
}

uint8_t DSIExtInputParameterValue::GetBitValue()
{
    return GetFixed<uint8_t>(ZOV_SQL_BIT);
}

// Signed and unsigned codes are separate families: this getter throws for a ZOV_SQL_UTINYINT
// parameter although both values take one byte.
int8_t DSIExtInputParameterValue::GetInt8Value()
{
    return GetFixed<int8_t>(ZOV_SQL_STINYINT);
}

uint8_t DSIExtInputParameterValue::GetUInt8Value()
{
    return GetFixed<uint8_t>(ZOV_SQL_UTINYINT);
}

int16_t DSIExtInputParameterValue::GetInt16Value()
{
    return GetFixed<int16_t>(ZOV_SQL_SSMALLINT);
}

uint16_t DSIExtInputParameterValue::GetUInt16Value()
{
    return GetFixed<uint16_t>(ZOV_SQL_USMALLINT);
}

int32_t DSIExtInputParameterValue::GetInt32Value()
{
    return GetFixed<int32_t>(ZOV_SQL_SINTEGER);
}

uint32_t DSIExtInputParameterValue::GetUInt32Value()
{
    return GetFixed<uint32_t>(ZOV_SQL_UINTEGER);
}

int64_t DSIExtInputParameterValue::GetInt64Value()
{
    return GetFixed<int64_t>(ZOV_SQL_SBIGINT);
}

uint64_t DSIExtInputParameterValue::GetUInt64Value()
{
    return GetFixed<uint64_t>(ZOV_SQL_UBIGINT);
}

float DSIExtInputParameterValue::GetSingleValue()
{
    return GetFixed<float>(ZOV_SQL_REAL);
}

// This also serves ZOV_SQL_FLOAT, which ValueFamily maps to ZOV_SQL_DOUBLE. ZOV_SQL_REAL is not
// mapped and needs GetSingleValue.
double DSIExtInputParameterValue::GetDoubleValue()
{
    return GetFixed<double>(ZOV_SQL_DOUBLE);
}

// DECIMAL parameters are read here too, as they share the NUMERIC family.
ZOVExactNumericType DSIExtInputParameterValue::GetNumericValue()
{
    return GetFixed<ZOVExactNumericType>(ZOV_SQL_NUMERIC);
}

ZOVDate DSIExtInputParameterValue::GetDateValue()
{
    return GetFixed<ZOVDate>(ZOV_SQL_TYPE_DATE);
}

ZOVTime DSIExtInputParameterValue::GetTimeValue()
{
    return GetFixed<ZOVTime>(ZOV_SQL_TYPE_TIME);
}

ZOVTimestamp DSIExtInputParameterValue::GetTimestampValue()
{
    return GetFixed<ZOVTimestamp>(ZOV_SQL_TYPE_TIMESTAMP);
}

ZOVGuid DSIExtInputParameterValue::GetGuidValue()
{
    return GetFixed<ZOVGuid>(ZOV_SQL_GUID);
}

// The day, hour, minute, month and year getters return the same C++ type, so the type code alone
// stops a count of hours from being read as a count of days.
ZOVSingleFieldInterval DSIExtInputParameterValue::GetDayValue()
{
    return GetFixed<ZOVSingleFieldInterval>(ZOV_SQL_INTERVAL_DAY);
}

ZOVSingleFieldInterval DSIExtInputParameterValue::GetHourValue()
{
    return GetFixed<ZOVSingleFieldInterval>(ZOV_SQL_INTERVAL_HOUR);
}

ZOVSingleFieldInterval DSIExtInputParameterValue::GetMinuteValue()
{
    return GetFixed<ZOVSingleFieldInterval>(ZOV_SQL_INTERVAL_MINUTE);
}

ZOVSingleFieldInterval DSIExtInputParameterValue::GetMonthValue()
{
    return GetFixed<ZOVSingleFieldInterval>(ZOV_SQL_INTERVAL_MONTH);
}

ZOVSingleFieldInterval DSIExtInputParameterValue::GetYearValue()
{
    return GetFixed<ZOVSingleFieldInterval>(ZOV_SQL_INTERVAL_YEAR);
}

ZOVSecondInterval DSIExtInputParameterValue::GetSecondValue()
{
    return GetFixed<ZOVSecondInterval>(ZOV_SQL_INTERVAL_SECOND);
}

ZOVDayHourInterval DSIExtInputParameterValue::GetDayHourValue()
{
    return GetFixed<ZOVDayHourInterval>(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
}

ZOVDayMinuteInterval DSIExtInputParameterValue::GetDayMinuteValue()
{
    return GetFixed<ZOVDayMinuteInterval>(ZOV_SQL_INTERVAL_DAY_TO_MINUTE);
}

ZOVDaySecondInterval DSIExtInputParameterValue::GetDaySecondValue()
{
    return GetFixed<ZOVDaySecondInterval>(ZOV_SQL_INTERVAL_DAY_TO_SECOND);
}

ZOVHourMinuteInterval DSIExtInputParameterValue::GetHourMinuteValue()
{
    return GetFixed<ZOVHourMinuteInterval>(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE);
}

ZOVHourSecondInterval DSIExtInputParameterValue::GetHourSecondValue()
{
    return GetFixed<ZOVHourSecondInterval>(ZOV_SQL_INTERVAL_HOUR_TO_SECOND);
}

ZOVMinuteSecondInterval DSIExtInputParameterValue::GetMinuteSecondValue()
{
    return GetFixed<ZOVMinuteSecondInterval>(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND);
}

ZOVYearMonthInterval DSIExtInputParameterValue::GetYearMonthValue()
{
    return GetFixed<ZOVYearMonthInterval>(ZOV_SQL_INTERVAL_YEAR_TO_MONTH);
}

// The returned pointer leads into the buffer that the next fetch reuses, so copy the bytes if they
// must last longer. NULL gives a null pointer and length 0.
const uint8_t* DSIExtInputParameterValue::GetBinaryValue(uint32_t& out_length)
{
    if (!Fetch(ZOV_SQL_BINARY))
    {
        out_length = 0;
        return nullptr;
    }
    SqlData* value = m_request.GetSqlData();
    out_length = value->GetLength();
    return static_cast<const uint8_t*>(value->GetBuffer());
}

// On NULL io_value keeps its old contents, so an unchanged or empty string does not prove what the
// parameter held. The explicit length lets zero bytes inside the text survive.
void DSIExtInputParameterValue::GetStringValue(std::string& io_value)
{
    if (Fetch(ZOV_SQL_CHAR))
    {
        SqlData* value = m_request.GetSqlData();
        io_value.assign(static_cast<const char*>(value->GetBuffer()), value->GetLength());
    }
}

void DSIExtInputParameterValue::GetWideStringValue(varav_wstring& io_value)
{
    if (Fetch(ZOV_SQL_WCHAR))
    {
        SqlData* value = m_request.GetSqlData();
        // The raw bytes are decoded with the encoding recorded in the value's own metadata. As
        // with GetStringValue, NULL leaves io_value as it was.
        io_value = varav_wstring(static_cast<const unsigned char*>(value->GetBuffer()),
                                 static_cast<int>(value->GetLength()), value->GetMetadata()->GetEncoding());
    }
}

} // namespace SQLEngine
} // namespace Varav
