// Routines shared by the conversions of REAL, FLOAT and DOUBLE values: into integers with
// exact range tests, the fraction of an interval's seconds, and the texts of NaN and the
// infinities.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTYPESCONVERSION_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class varav_wstring;

class ApproxNumTypesConversion
{
public:
    // Stores the value cut toward zero into out_value, after "FractionalTrunc" (rounded up
    // for a negative value) when a fraction was dropped. A value outside the integer's exact
    // range posts "NumericValOutOfRange" (too large or too small) and stores nothing; so does
    // a NaN, which has no integer at all (invalid).
    template <typename in_Float, typename in_Integer>
    static void ConvertToInt(in_Float in_value, in_Integer& out_value, IConversionListener& in_listener);

    // The fraction of a non-negative number of seconds in units of 10^-in_precision, cut
    // toward zero; "FractionalTrunc" (rounded down) when digits were cut.
    template <typename in_Float>
    static uint32_t CheckFraction(in_Float in_magnitude, int16_t in_precision,
                                  IConversionListener& in_listener);

    // The text of a special value with its terminator, whole or not at all ("NumericValOutOfRange",
    // invalid). io_length: the capacity in bytes on entry, the text's length on return.
    static void ConvertSpecialToChar(const std::string& in_text, void* out_target, int32_t& io_length,
                                     IConversionListener& in_listener);

    // The same in a wide encoding; the capacity counts by its magnitude, and the length
    // returned is in bytes.
    static void ConvertSpecialToWChar(const varav_wstring& in_text, void* out_target, int32_t& io_length,
                                      EncodingType in_encoding, IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
