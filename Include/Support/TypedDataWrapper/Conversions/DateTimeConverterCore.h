// The conversions of the date, time and timestamp converter classes, written once: a value of
// one kind, from an application structure or an SQL value, into a value of another kind or
// into text, with the checks and truncation outcomes of each direction.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATETIMECONVERTERCORE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATETIMECONVERTERCORE_H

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
class ZOVDate;
class ZOVTime;
class ZOVTimestamp;

// The target representation a converter class template argument stands for.
template <class T> struct DateTimeTargetValue;
template <> struct DateTimeTargetValue<char*>
{
    static constexpr ConverterValue VALUE = CV_NARROW;
};
template <> struct DateTimeTargetValue<wchar_t*>
{
    static constexpr ConverterValue VALUE = CV_WIDE;
};
template <> struct DateTimeTargetValue<ZOVDate>
{
    static constexpr ConverterValue VALUE = CV_DATE;
};
template <> struct DateTimeTargetValue<ZOVTime>
{
    static constexpr ConverterValue VALUE = CV_TIME;
};
template <> struct DateTimeTargetValue<ZOVTimestamp>
{
    static constexpr ConverterValue VALUE = CV_TIMESTAMP;
};

class DateTimeConverterCore
{
public:
    enum Kind
    {
        KIND_DATE,
        KIND_TIME,
        KIND_TIMESTAMP
    };

    // An application's DATE, TIME or TIMESTAMP structure into the target representation
    // (CV_DATE, CV_TIME, CV_TIMESTAMP, CV_NARROW, CV_WIDE).
    static AutoPtr<ConversionResult> ConvertApplicationValue(Kind in_source, ConverterValue in_target,
                                                             SqlCData& in_sourceValue, SqlData& io_target);

    // An SQL DATE, TIME or TIMESTAMP value into the target representation.
    static AutoPtr<ConversionResult> ConvertSqlValue(Kind in_source, ConverterValue in_target,
                                                     SqlData& in_sourceValue, SqlData& io_target);
};

} // namespace Support
} // namespace Varav

#endif
