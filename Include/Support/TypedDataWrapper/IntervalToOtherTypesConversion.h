// The routines that deliver an SQL interval as something other than an interval: its text
// form in narrow or wide characters, and the value of a single-unit interval as a C integer or
// as SQL_NUMERIC_STRUCT.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_INTERVALTOOTHERTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_INTERVALTOOTHERTYPESCONVERSION_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class IConversionListener;

class IntervalToOtherTypesConversion
{
public:
    // Dropping a part moves a value toward zero: rounded up when negative, down otherwise.
    static void PostFractionalTruncationWarning(bool in_isNegative, IConversionListener& in_listener);

    // The text form: "-" when negative, the leading field (padded with zeros to
    // in_leadingPrecision digits when in_padLeading), each trailing field as two digits after
    // its separator ("-" in year-month kinds, " " after the day, ":" otherwise), and for the
    // kinds with seconds and in_secondsPrecision above 0, "." and that many fraction digits.
    // out_fractionStart receives the position of the ".", or the text's length without one.
    // A trailing field of 100 or more, or a fraction of more digits than the precision, is not
    // a value of the kind: NumberConversionInvalidDataException ("NumToStrConvFailed").
    static std::string FormatInterval(const IntervalToIntervalTypesConversion::IntervalKind& in_kind,
                                      const IntervalToIntervalTypesConversion::IntervalValue& in_value,
                                      uint32_t in_leadingPrecision, int16_t in_secondsPrecision,
                                      bool in_padLeading, size_t& out_fractionStart);

    // The routine of the pairs from an SQL interval to SQL_C_CHAR (in_encoding
    // ENC_UNSPECIFIED: one byte per character) or SQL_C_WCHAR (characters widened into code
    // units of in_encoding); in_padLeading is the driver's padding setting. The capacity is in_targetLength.
    // A text that does not fit whole loses fraction digits only, with a fractional truncation when one of
    // them was not 0; when the digits before the fraction and the terminator do not fit, the numeric value
    // out of range (invalid) is posted and nothing is written.
    static void ConvertToChar(ZOVType in_source, const void* in_src, void* out_dst, int32_t& io_dstLen,
                              uint32_t in_leadingPrecision, int16_t in_secondsPrecision,
                              int32_t in_targetLength, EncodingType in_encoding, bool in_padLeading,
                              IConversionListener& in_listener);

    // Stores the value, or its negation, in T's width and tests T's range; false (with the
    // numeric value out of range posted) when io_dstLen is below T's width or the value does
    // not fit. The low-order bits stay stored after a range failure.
    template <typename T>
    static bool ConvertToIntegerHelper(uint32_t in_value, bool in_isNegative, T& out_target,
                                       int32_t& io_dstLen, IConversionListener& in_listener);

    // The routine of the pairs from a single-unit SQL interval (DAY, HOUR, MINUTE, MONTH,
    // SECOND, YEAR) to a C integer of type T; SECOND delivers its whole seconds.
    template <typename T>
    static void ConvertToInteger(ZOVType in_source, const void* in_src, void* out_dst, int32_t& io_dstLen,
                                 int32_t in_targetLength, IConversionListener& in_listener);

    // The routine of the pairs from a single-unit SQL interval to SQL_NUMERIC_STRUCT.
    // in_sourcePrecision is the seconds precision of SECOND, in_sourceLeadingPrecision the
    // precision byte a single-field value is delivered with.
    static void ConvertToNumeric(ZOVType in_source, const void* in_src, void* out_dst, int32_t& io_dstLen,
                                 int16_t in_sourcePrecision, uint32_t in_sourceLeadingPrecision,
                                 int16_t in_targetPrecision, int16_t in_targetScale,
                                 IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
