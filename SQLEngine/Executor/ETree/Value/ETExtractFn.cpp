/*
 * Takes one field out of a timestamp or an interval. RetrieveData reads the source, gives NULL for
 * a NULL operand, and packs the result slot, the field and the precisions into a Target; the
 * source's C++ type then selects the Extract overload. Intervals of several fields are first laid
 * out as a table of pointers, so one function can serve them all. Whole fields are written as a
 * 32-bit integer and seconds with a fraction as an exact numeric, so the result's buffer must have
 * the type that goes with the field.
 */
#include "SQLEngine/Executor/ETree/Value/ETExtractFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETExtractFnDetail
{

// What the field and the source's type describe, for writing the result.
struct Target
{
    // The request's own data slot, borrowed for one evaluation. The writers cast its buffer to
    // int32_t or ZOVExactNumericType according to the field.
    SqlData* m_result;
    SEExtractType m_field;
    // Fractional-seconds digits of the source, and the leading precision of a SECOND interval.
    int16_t m_fractionDigits;
    // Read only by the ZOVSecondInterval overload; the other sources with seconds allow two
    // integer digits.
    uint32_t m_leadingPrecision;
};

const varav_wstring& FieldText(SEExtractType in_field)
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static const varav_wstring empty;
    switch (in_field)
    {
    case SE_EXTRACT_YEAR:
        return SE_SCALAR_EXTRACT_YEAR_STRING;
    case SE_EXTRACT_MONTH:
        return SE_SCALAR_EXTRACT_MONTH_STRING;
    case SE_EXTRACT_DAY:
        return SE_SCALAR_EXTRACT_DAY_STRING;
    case SE_EXTRACT_HOUR:
        return SE_SCALAR_EXTRACT_HOUR_STRING;
    case SE_EXTRACT_MINUTE:
        return SE_SCALAR_EXTRACT_MINUTE_STRING;
    case SE_EXTRACT_SECOND:
        return SE_SCALAR_EXTRACT_SECOND_STRING;
    default:
        return empty;
    }
}

[[noreturn]] void ThrowInvalidField(int16_t in_sqlType, SEExtractType in_field)
{
    std::vector<varav_wstring> params;
    // The type's name goes first and the field's second. An unknown field adds an empty text, so
    // the error still gets two parameters.
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(FieldText(in_field));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_EXTRACT_TYPE), params);
}

void WriteInteger(const Target& in_target, int32_t in_value)
{
    *static_cast<int32_t*>(in_target.m_result->GetBuffer()) = in_value;
}

// An interval field with the interval's sign. Fields past the 32-bit range (leading precisions of
// ten digits) are refused rather than wrapped.
void WriteIntervalField(const Target& in_target, uint32_t in_value, bool in_isNegative)
{
    // Tested before the cast and the negation. A value of 2147483647 passes with either sign,
    // while 2147483648 is refused even for a negative interval.
    if (in_value > static_cast<uint32_t>(INT32_MAX))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), {varav_wstring("EXTRACT")});
    }
    const int32_t value = static_cast<int32_t>(in_value);
    WriteInteger(in_target, in_isNegative ? -value : value);
}

// Seconds plus a fraction of in_fractionUnit decimal places, cut to the target's precision
// in_precision and scale (the source's fractional digits).
void WriteSeconds(const Target& in_target, uint32_t in_second, uint32_t in_fraction, int16_t in_fractionUnit,
                  uint16_t in_precision, bool in_isNegative)
{
    // With 12 seconds, a fraction of 345000000 and a unit of 9, the fraction is scaled by ten to
    // the power of -9 to 0.345 and the sum is 12.345. Three fractional digits and a precision of 5
    // hold that exactly.
    ZOVExactNumericType value(in_second);
    ZOVExactNumericType fraction(in_fraction);
    fraction.MultiplyByTenToThePowerOf(static_cast<int16_t>(-in_fractionUnit));
    value += fraction;
    value.Adjust(in_precision, in_target.m_fractionDigits);
    // The seconds and the fraction are unsigned magnitudes, so the sign is applied once, to the
    // finished sum.
    if (in_isNegative)
    {
        value.Negate();
    }
    *static_cast<ZOVExactNumericType*>(in_target.m_result->GetBuffer()) = value;
}

// SECOND of an interval whose seconds trail a larger field: two integer digits.
void WriteTrailingSeconds(const Target& in_target, uint32_t in_second, uint32_t in_fraction,
                          bool in_isNegative)
{
    // The source's digit count serves both as the fraction's unit and as the result's scale. With
    // 3 digits, a fraction of 250 means 0.250 and the precision is 5, two digits before the point
    // and three after.
    WriteSeconds(in_target, in_second, in_fraction, in_target.m_fractionDigits,
                 static_cast<uint16_t>(in_target.m_fractionDigits + 2), in_isNegative);
}

void Extract(const Target& in_target, const ZOVTimestamp& in_value)
{
    // Whole fields are copied as they are; only SECOND takes the exact numeric path, and a
    // timestamp has no sign to apply.
    switch (in_target.m_field)
    {
    case SE_EXTRACT_YEAR:
        return WriteInteger(in_target, in_value.year);
    case SE_EXTRACT_MONTH:
        return WriteInteger(in_target, in_value.month);
    case SE_EXTRACT_DAY:
        return WriteInteger(in_target, in_value.day);
    case SE_EXTRACT_HOUR:
        return WriteInteger(in_target, in_value.hour);
    case SE_EXTRACT_MINUTE:
        return WriteInteger(in_target, in_value.minute);
    case SE_EXTRACT_SECOND:
        // A timestamp's fraction counts nanoseconds, whatever the type's precision.
        return WriteSeconds(in_target, in_value.second, in_value.fraction, 9,
                            static_cast<uint16_t>(in_target.m_fractionDigits + 2), false);
    default:
        ThrowInvalidField(SQL_TYPE_TIMESTAMP, in_target.m_field);
    }
}

// The interval's own field, whatever field was asked for (the factory asks only for it).
void Extract(const Target& in_target, const ZOVSingleFieldInterval& in_value)
{
    WriteIntervalField(in_target, in_value.value, in_value.isNegative);
}

// The fields of an interval of more than one field, null where the interval has none.
struct IntervalFields
{
    // These point into the source value and are valid only while it is. A pointer can tell a field
    // the interval lacks from one that is present and zero.
    const uint32_t* m_year;
    const uint32_t* m_month;
    const uint32_t* m_day;
    const uint32_t* m_hour;
    const uint32_t* m_minute;
    const uint32_t* m_second;
    // Counts for something only when m_second is set; the intervals without seconds pass 0.
    uint32_t m_fraction;
    bool m_isNegative;
};

// The asked field of an interval of in_sqlType, with the interval's sign; a field the interval
// lacks is refused.
void ExtractIntervalField(const Target& in_target, int16_t in_sqlType, const IntervalFields& in_fields)
{
    // Stays null both for an unknown field and for one this interval lacks, such as YEAR of a DAY
    // TO HOUR interval, so one test after the switch covers both.
    const uint32_t* field = nullptr;
    switch (in_target.m_field)
    {
    case SE_EXTRACT_YEAR:
        field = in_fields.m_year;
        break;
    case SE_EXTRACT_MONTH:
        field = in_fields.m_month;
        break;
    case SE_EXTRACT_DAY:
        field = in_fields.m_day;
        break;
    case SE_EXTRACT_HOUR:
        field = in_fields.m_hour;
        break;
    case SE_EXTRACT_MINUTE:
        field = in_fields.m_minute;
        break;
    case SE_EXTRACT_SECOND:
        field = in_fields.m_second;
        break;
    default:
        break;
    }
    if (nullptr == field)
    {
        ThrowInvalidField(in_sqlType, in_target.m_field);
    }
    // Seconds leave here because they carry a fraction and are written as an exact numeric; the
    // other fields go out as integers.
    if (SE_EXTRACT_SECOND == in_target.m_field)
    {
        return WriteTrailingSeconds(in_target, *field, in_fields.m_fraction, in_fields.m_isNegative);
    }
    WriteIntervalField(in_target, *field, in_fields.m_isNegative);
}

void Extract(const Target& in_target, const ZOVYearMonthInterval& in_value)
{
    // The braces fill IntervalFields by position: year, month, day, hour, minute, second,
    // fraction, sign. A change to the order of the struct's members has to be made in every
    // overload that builds one.
    ExtractIntervalField(
        in_target, SQL_INTERVAL_YEAR_TO_MONTH,
        {&in_value.year, &in_value.month, nullptr, nullptr, nullptr, nullptr, 0, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVDayHourInterval& in_value)
{
    // The SQL type code is used only to name the interval when the asked field is refused; the
    // pointers alone decide which fields exist.
    ExtractIntervalField(
        in_target, SQL_INTERVAL_DAY_TO_HOUR,
        {nullptr, nullptr, &in_value.day, &in_value.hour, nullptr, nullptr, 0, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVDayMinuteInterval& in_value)
{
    ExtractIntervalField(
        in_target, SQL_INTERVAL_DAY_TO_MINUTE,
        {nullptr, nullptr, &in_value.day, &in_value.hour, &in_value.minute, nullptr, 0, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVDaySecondInterval& in_value)
{
    // This interval has seconds, so its real fraction is passed along instead of 0.
    ExtractIntervalField(in_target, SQL_INTERVAL_DAY_TO_SECOND,
                         {nullptr, nullptr, &in_value.day, &in_value.hour, &in_value.minute, &in_value.second,
                          in_value.fraction, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVHourMinuteInterval& in_value)
{
    ExtractIntervalField(
        in_target, SQL_INTERVAL_HOUR_TO_MINUTE,
        {nullptr, nullptr, nullptr, &in_value.hour, &in_value.minute, nullptr, 0, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVHourSecondInterval& in_value)
{
    ExtractIntervalField(in_target, SQL_INTERVAL_HOUR_TO_SECOND,
                         {nullptr, nullptr, nullptr, &in_value.hour, &in_value.minute, &in_value.second,
                          in_value.fraction, in_value.isNegative});
}

void Extract(const Target& in_target, const ZOVMinuteSecondInterval& in_value)
{
    // MINUTE is the leading field and takes the whole 32-bit check; the seconds trail it and so
    // get two integer digits.
    ExtractIntervalField(in_target, SQL_INTERVAL_MINUTE_TO_SECOND,
                         {nullptr, nullptr, nullptr, nullptr, &in_value.minute, &in_value.second,
                          in_value.fraction, in_value.isNegative});
}

// Handled without the table because these seconds can need more than two integer digits: a leading
// precision of 4 with 3 fractional digits gives a precision of 7, room for 1234.567.
void Extract(const Target& in_target, const ZOVSecondInterval& in_value)
{
    if (SE_EXTRACT_SECOND != in_target.m_field)
    {
        ThrowInvalidField(SQL_INTERVAL_SECOND, in_target.m_field);
    }
    // The seconds lead: as many integer digits as the interval's leading precision.
    WriteSeconds(in_target, in_value.second, in_value.fraction, in_target.m_fractionDigits,
                 static_cast<uint16_t>(in_target.m_leadingPrecision + in_target.m_fractionDigits),
                 in_value.isNegative);
}

} // namespace ETExtractFnDetail

// The first operand is typed unsigned char and stands for the field keyword. Its value is not used
// for the choice of field, which comes from in_extractType.
template <class T>
ETExtractFn<T>::ETExtractFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments, SEExtractType in_extractType)
    : ETBinaryFnT<unsigned char, T>(in_metadata, std::move(in_arguments)), m_extractType(in_extractType)
{
}

template <class T> ETExtractFn<T>::~ETExtractFn() {}

template <class T> varav_wstring ETExtractFn<T>::GetLogString() const
{
    return varav_wstring(L"ETExtractFn");
}

template <class T> bool ETExtractFn<T>::RetrieveData(ETDataRequest& io_request)
{
    // The field keyword was settled when the node was built: only the source is read.
    this->m_argRequest1.GetSqlData()->SetNull(false);
    // Clears a NULL mark that an earlier row may have left. The first argument is not retrieved
    // here, so without the reset an old mark on it would turn this row NULL as well.
    this->m_argRequest2.GetSqlData()->SetNull(false);
    const bool isSourceNull = this->RetrieveArgument2();
    if (isSourceNull || this->m_argRequest1.GetSqlData()->IsNull())
    {
        return ETScalarFn::SetResultNull(io_request);
    }
    const SqlTypeMetadata* sourceType = this->m_argRequest2.GetSqlData()->GetMetadata();
    // The precision is brought into the range 0 to 9, nine being the digits of a nanosecond
    // fraction: -1 becomes 0 and 12 becomes 9. The later scale and precision sums rely on this
    // range.
    int16_t fractionDigits = sourceType->GetPrecision();
    if (fractionDigits < 0)
    {
        fractionDigits = 0;
    }
    else if (fractionDigits > 9)
    {
        fractionDigits = 9;
    }
    ETExtractFnDetail::Target target;
    target.m_result = io_request.GetSqlData();
    target.m_field = m_extractType;
    target.m_fractionDigits = fractionDigits;
    target.m_leadingPrecision = sourceType->GetLengthOrIntervalPrecision();
    // The overload is fixed at compile time by T, so a new source type needs its own Extract
    // function as well as an instantiation below.
    ETExtractFnDetail::Extract(target, *this->m_argValue2);
    return false;
}

// The member definitions are in this source file, so other files can link only against the source
// types instantiated here.
template class ETExtractFn<ZOVTimestamp>;
template class ETExtractFn<ZOVSingleFieldInterval>;
template class ETExtractFn<ZOVYearMonthInterval>;
template class ETExtractFn<ZOVDayHourInterval>;
template class ETExtractFn<ZOVDayMinuteInterval>;
template class ETExtractFn<ZOVDaySecondInterval>;
template class ETExtractFn<ZOVHourMinuteInterval>;
template class ETExtractFn<ZOVHourSecondInterval>;
template class ETExtractFn<ZOVMinuteSecondInterval>;
template class ETExtractFn<ZOVSecondInterval>;

} // namespace SQLEngine
} // namespace Varav
