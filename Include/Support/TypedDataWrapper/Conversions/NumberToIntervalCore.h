// The conversions of the number-to-interval converter classes, written once for every source
// representation: an integer, an application NUMERIC structure or an SQL exact numeric into a
// single-field interval or an INTERVAL SECOND.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTOINTERVALCORE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMBERTOINTERVALCORE_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConverterSpec.h"

#include <sqltypes.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlCData;
class SqlData;
class ZOVExactNumericType;

// The source representation a converter class template argument stands for.
template <class T> struct NumberSourceValue;
#define VARAV_NUMBER_SOURCE_VALUE(in_type, in_value)                                                         \
    template <> struct NumberSourceValue<in_type>                                                            \
    {                                                                                                        \
        static constexpr ConverterValue VALUE = in_value;                                                    \
    };
VARAV_NUMBER_SOURCE_VALUE(int8_t, CV_SINT8)
VARAV_NUMBER_SOURCE_VALUE(uint8_t, CV_UINT8)
VARAV_NUMBER_SOURCE_VALUE(int16_t, CV_SINT16)
VARAV_NUMBER_SOURCE_VALUE(uint16_t, CV_UINT16)
VARAV_NUMBER_SOURCE_VALUE(int32_t, CV_SINT32)
VARAV_NUMBER_SOURCE_VALUE(uint32_t, CV_UINT32)
VARAV_NUMBER_SOURCE_VALUE(int64_t, CV_SINT64)
VARAV_NUMBER_SOURCE_VALUE(uint64_t, CV_UINT64)
VARAV_NUMBER_SOURCE_VALUE(tagSQL_NUMERIC_STRUCT, CV_NUMERIC_STRUCT)
VARAV_NUMBER_SOURCE_VALUE(ZOVExactNumericType, CV_EXACT_NUMERIC)
#undef VARAV_NUMBER_SOURCE_VALUE

class NumberToIntervalCore
{
public:
    // The number into the single field (in_isSecond false) or into INTERVAL SECOND, whose
    // fraction takes the number's fraction digits cut to the target's precision.
    static AutoPtr<ConversionResult> Convert(ConverterValue in_source, bool in_isSecond, SqlCData& in_value,
                                             SqlData& io_target);
    static AutoPtr<ConversionResult> Convert(ConverterValue in_source, bool in_isSecond, SqlData& in_value,
                                             SqlData& io_target);
};

} // namespace Support
} // namespace Varav

#endif
