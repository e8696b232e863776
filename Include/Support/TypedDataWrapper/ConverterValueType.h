// The C++ type that stands for each template argument of the converter classes, so that a
// converter class can map the arguments its table cells name onto its own template arguments.
// Text widths map onto the tag types char* (narrow) and wchar_t* (wide).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERVALUETYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERVALUETYPE_H

#include "Support/TypedDataWrapper/ConverterSpec.h"

#include <sqltypes.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

// Resolves a ConverterValue constant to a C++ type entirely at compile time; nothing here produces
// data or code that runs. The primary template is declared without a body, each supported constant
// gets a full specialization holding one typedef, and the alias at the end saves callers from
// writing typename and ::Type. A constant without a specialization therefore stops compilation
// instead of falling back to some default. The ZOV classes are only declared, which is enough for
// a typedef; code that creates, copies or measures one needs its full definition.
class ZOVDate;
class ZOVDayHourInterval;
class ZOVDayMinuteInterval;
class ZOVDaySecondInterval;
class ZOVExactNumericType;
class ZOVGuid;
class ZOVHourMinuteInterval;
class ZOVHourSecondInterval;
class ZOVMinuteSecondInterval;
class ZOVSecondInterval;
class ZOVSingleFieldInterval;
class ZOVTime;
class ZOVTimestamp;
class ZOVYearMonthInterval;

// Undefined for CV_NONE and CV_BYTES, which stand for no C++ type.
template <ConverterValue Value> struct ConverterValueType;

// Each use defines a full specialization, so it must stand inside this namespace, and a second use
// for the same constant is a redefinition error. The expansion brings its own semicolon, which is
// why the uses below have none. For example, CV_SINT16 with int16_t makes
// ConverterValueTypeT<CV_SINT16> the type int16_t.
#define VARAV_CONVERTER_VALUE_TYPE(in_value, in_type)                                                        \
    template <> struct ConverterValueType<in_value>                                                          \
    {                                                                                                        \
        typedef in_type Type;                                                                                \
    };

// No two constants share a type in this table, so templates specialized on the resulting types can
// still tell the entries apart. Keep that true when adding one.
VARAV_CONVERTER_VALUE_TYPE(CV_NARROW, char*)
VARAV_CONVERTER_VALUE_TYPE(CV_WIDE, wchar_t*)
VARAV_CONVERTER_VALUE_TYPE(CV_SINT8, int8_t)
VARAV_CONVERTER_VALUE_TYPE(CV_UINT8, uint8_t)
VARAV_CONVERTER_VALUE_TYPE(CV_SINT16, int16_t)
VARAV_CONVERTER_VALUE_TYPE(CV_UINT16, uint16_t)
VARAV_CONVERTER_VALUE_TYPE(CV_SINT32, int32_t)
VARAV_CONVERTER_VALUE_TYPE(CV_UINT32, uint32_t)
VARAV_CONVERTER_VALUE_TYPE(CV_SINT64, int64_t)
VARAV_CONVERTER_VALUE_TYPE(CV_UINT64, uint64_t)
VARAV_CONVERTER_VALUE_TYPE(CV_FLOAT32, float)
VARAV_CONVERTER_VALUE_TYPE(CV_FLOAT64, double)
VARAV_CONVERTER_VALUE_TYPE(CV_EXACT_NUMERIC, ZOVExactNumericType)
VARAV_CONVERTER_VALUE_TYPE(CV_NUMERIC_STRUCT, tagSQL_NUMERIC_STRUCT)
VARAV_CONVERTER_VALUE_TYPE(CV_DATE_STRUCT, tagDATE_STRUCT)
VARAV_CONVERTER_VALUE_TYPE(CV_TIME_STRUCT, tagTIME_STRUCT)
VARAV_CONVERTER_VALUE_TYPE(CV_TIMESTAMP_STRUCT, tagTIMESTAMP_STRUCT)
VARAV_CONVERTER_VALUE_TYPE(CV_GUID_STRUCT, SQLGUID)
VARAV_CONVERTER_VALUE_TYPE(CV_DATE, ZOVDate)
VARAV_CONVERTER_VALUE_TYPE(CV_TIME, ZOVTime)
VARAV_CONVERTER_VALUE_TYPE(CV_TIMESTAMP, ZOVTimestamp)
VARAV_CONVERTER_VALUE_TYPE(CV_GUID, ZOVGuid)
VARAV_CONVERTER_VALUE_TYPE(CV_SINGLE_FIELD_INTERVAL, ZOVSingleFieldInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_YEAR_MONTH_INTERVAL, ZOVYearMonthInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_DAY_HOUR_INTERVAL, ZOVDayHourInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_DAY_MINUTE_INTERVAL, ZOVDayMinuteInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_DAY_SECOND_INTERVAL, ZOVDaySecondInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_HOUR_MINUTE_INTERVAL, ZOVHourMinuteInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_HOUR_SECOND_INTERVAL, ZOVHourSecondInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_MINUTE_SECOND_INTERVAL, ZOVMinuteSecondInterval)
VARAV_CONVERTER_VALUE_TYPE(CV_SECOND_INTERVAL, ZOVSecondInterval)

#undef VARAV_CONVERTER_VALUE_TYPE

template <ConverterValue Value> using ConverterValueTypeT = typename ConverterValueType<Value>::Type;

} // namespace Support
} // namespace Varav

#endif
