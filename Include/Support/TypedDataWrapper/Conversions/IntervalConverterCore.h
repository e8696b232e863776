// The conversions of the interval converter classes, written once for every kind: an
// application's SQL_INTERVAL_STRUCT or an SQL interval value into literal text, into a number or
// into an interval of another kind of its group. The converter class templates only name the
// kind and the target and forward here, so the hundreds of table cells share this code.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_INTERVALCONVERTERCORE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_INTERVALCONVERTERCORE_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConverterSpec.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlCData;
class SqlData;
class ZOVExactNumericType;

// The target representation a converter class template argument stands for.
template <class T> struct IntervalTargetValue;
#define VARAV_INTERVAL_TARGET_VALUE(in_type, in_value)                                                       \
    template <> struct IntervalTargetValue<in_type>                                                          \
    {                                                                                                        \
        static constexpr ConverterValue VALUE = in_value;                                                    \
    };
VARAV_INTERVAL_TARGET_VALUE(char*, CV_NARROW)
VARAV_INTERVAL_TARGET_VALUE(wchar_t*, CV_WIDE)
VARAV_INTERVAL_TARGET_VALUE(ZOVExactNumericType, CV_EXACT_NUMERIC)
VARAV_INTERVAL_TARGET_VALUE(int8_t, CV_SINT8)
VARAV_INTERVAL_TARGET_VALUE(uint8_t, CV_UINT8)
VARAV_INTERVAL_TARGET_VALUE(int16_t, CV_SINT16)
VARAV_INTERVAL_TARGET_VALUE(uint16_t, CV_UINT16)
VARAV_INTERVAL_TARGET_VALUE(int32_t, CV_SINT32)
VARAV_INTERVAL_TARGET_VALUE(uint32_t, CV_UINT32)
VARAV_INTERVAL_TARGET_VALUE(int64_t, CV_SINT64)
VARAV_INTERVAL_TARGET_VALUE(uint64_t, CV_UINT64)
#undef VARAV_INTERVAL_TARGET_VALUE

class IntervalConverterCore
{
public:
    // A C interval of type in_cType (21 to 33) into text (CV_NARROW, CV_WIDE), an exact numeric
    // or an integer. Multi-field kinds refuse numbers. Text is the literal body: leading field
    // with its sign, two-digit trailing fields, the fraction cut to the C precision.
    static AutoPtr<ConversionResult> ConvertCInterval(int32_t in_cType, ConverterValue in_target,
                                                      SqlCData& in_source, SqlData& io_target);

    // A C interval into an SQL interval of type in_targetType of the same group.
    static AutoPtr<ConversionResult> ConvertCIntervalToInterval(int32_t in_cType, int32_t in_targetType,
                                                                SqlCData& in_source, SqlData& io_target);

    // An SQL interval of type in_sqlType (65 to 77) into text, an exact numeric or an integer.
    // The five single-field kinds share one layout, so any of their codes serves them all.
    static AutoPtr<ConversionResult> ConvertSqlInterval(int32_t in_sqlType, ConverterValue in_target,
                                                        SqlData& in_source, SqlData& io_target);

    // An SQL interval into an SQL interval of type in_targetType of the same group.
    static AutoPtr<ConversionResult> ConvertSqlIntervalToInterval(int32_t in_sourceType,
                                                                  int32_t in_targetType, SqlData& in_source,
                                                                  SqlData& io_target);
};

} // namespace Support
} // namespace Varav

#endif
