// Routines the converters and their callers share: the leading field of an interval as text,
// storing wide text into a character SQL value, and turning a conversion's outcome into a
// warning or a thrown error for its row and column.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONUTILITIES_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONUTILITIES_H

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class ConversionResult;
class IWarningListener;
class SqlData;
class varav_wstring;

class ConversionUtilities
{
public:
    // Whether interval leading fields are padded with zeros up to the leading precision. Set
    // once by the driver's start-up from the data-store driver's settings, before any
    // conversion runs; read-only afterwards.
    static bool s_padIntervalLeadingField;

    // How numbers, times and timestamps read as text. Like the flag above, set once at the
    // driver's start-up and read-only afterwards.
    // Decimal text of a value below 1 keeps one "0" before its point ("0.5", not ".5").
    static bool s_keepNumstringLeadingZero;
    // Decimal text of a zero is the single digit "0", whatever its scale.
    static bool s_numstringTruncateZero;
    // Time and timestamp text shows a zero fraction (12:34:56.000) where the precision has one.
    static bool s_keepZeroTimeFraction;
    static bool s_keepZeroTimestampFraction;

    // Writes the leading field (its sign when in_isNegative, even for 0) right-aligned into
    // the end of the buffer, the NUL at index in_length - 1, padded with zeros up to
    // in_leadingPrecision digits when s_padIntervalLeadingField is set, and returns the text's
    // first character. Callers that add further fields continue after the text, over the NUL.
    // Callers pass in_length = in_leadingPrecision + 2 and a value of at most that many digits;
    // text that would not fit throws NumberConversionInvalidDataException ("NumToStrConvFailed")
    // instead of writing outside the buffer.
    static char* GetLeadingIntervalField(uint32_t in_value, bool in_isNegative, uint32_t in_leadingPrecision,
                                         char* out_buffer, uint16_t in_length);

    // Stores the text into a character value in the encoding of the value's metadata: the null
    // string makes the value NULL (its length untouched), any other text sizes the value to the
    // text's byte length in that encoding and writes it.
    static void ConvertWStringToSqlData(const varav_wstring& in_text, SqlData* io_target);

    // Posts a warning outcome (string or fractional truncation) to the listener with the row
    // and column, and throws every other outcome as an error carrying them. The caller keeps
    // the result.
    static void CheckConversionResultUnsafe(IWarningListener& in_listener, const ConversionResult& in_result,
                                            int16_t in_column, int32_t in_row);

    // The same, taking the result over: it is destroyed afterwards, also when the check throws.
    static void CheckConversionResult(IWarningListener& in_listener, AutoPtr<ConversionResult> in_result,
                                      int16_t in_column, int32_t in_row);
};

} // namespace Support
} // namespace Varav

#endif
