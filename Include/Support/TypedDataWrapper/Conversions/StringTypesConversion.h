// Routines shared by the conversions of character data: re-encoding a text from one encoding
// into another through a stream converter kept by the caller, and reading numbers, bits,
// dates, times, timestamps and GUIDs from narrow text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STRINGTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STRINGTYPESCONVERSION_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class ZOVExactNumericType;
class ZOVTimestamp;

class StringTypesConversion
{
public:
    // Re-encodes in_sourceLength bytes of text into the target (null: nothing is written).
    // Whole code points only; with in_terminate the target ends with one zero code unit.
    // out_written receives the bytes written (0 without a target); out_wholeLength, when
    // given, the byte length of the whole re-encoded text, measured through a stack buffer
    // where it did not fit. Text left over posts "StrRightTrunc". The stream converter is
    // reused when it suits the two encodings, otherwise replaced by a new one from the
    // platform's factory. Errors of the character-set conversion are thrown.
    static void ConvertCharHelper(const void* in_source, int32_t in_sourceLength,
                                  EncodingType in_sourceEncoding, void* out_target, int32_t in_targetLength,
                                  EncodingType in_targetEncoding, int32_t* out_written,
                                  int32_t* out_wholeLength, bool in_terminate,
                                  AutoPtr<IWStreamConverter>& io_streamConverter,
                                  IConversionListener& in_listener);

    // The readers below take the text between leading and trailing spaces (only the space is
    // a blank) and post what is wrong with it; none reads past in_length.

    // An integer of type T (the eight fixed-width integers): a decimal number with an optional
    // sign, point and exponent. A dropped non-zero fraction is "FractionalTrunc", or
    // "StrRightTruncErr" with in_fractionIsError; a value outside T is "NumericValOutOfRange"
    // (the converter's result stays stored); INFINITY, -INFINITY and NaN are out of range.
    template <typename T>
    static void StringToInteger(const char* in_text, uint32_t in_length, bool in_fractionIsError,
                                T& out_value, IConversionListener& in_listener);

    // False, with the outcome posted, when the text is no exact number.
    static bool StringToExactNumeric(const char* in_text, uint32_t in_length, ZOVExactNumericType& out_value,
                                     IConversionListener& in_listener);

    // A float (in_isDouble false) or double at out_dst when it is not null; the special words
    // give the infinities and NaN. The length argument is not touched.
    static void ConvertCharToApproxNum(const char* in_text, int32_t in_length, void* out_dst,
                                       int32_t& io_dstLen, IConversionListener& in_listener,
                                       bool in_isDouble);

    static void ConvertCharToBit(const char* in_text, uint32_t in_length, uint8_t& out_value,
                                 IConversionListener& in_listener);

    // A date, or the date of a timestamp (whose time is then a fractional truncation), plain
    // or in the escapes {d '...'} and {ts '...'}.
    static void StringToDate(const char* in_text, uint32_t in_length, int16_t& out_year, uint16_t& out_month,
                             uint16_t& out_day, IConversionListener& in_listener);

    // A time, or the time of a timestamp, plain or in {t '...'} and {ts '...'}; the fraction is
    // cut to in_precision digits.
    static void StringToTime(const char* in_text, uint32_t in_length, int16_t in_precision,
                             uint16_t& out_hour, uint16_t& out_minute, uint16_t& out_second,
                             uint32_t& out_fraction, IConversionListener& in_listener);

    // A timestamp, a date (midnight) or a time (today), plain or in {ts '...'}; the fraction is
    // cut to in_precision digits.
    static void StringToTimestamp(const char* in_text, uint32_t in_length, int16_t in_precision,
                                  ZOVTimestamp& out_value, IConversionListener& in_listener);

    // A GUID into SQLGUID at out_dst (when not null), plain, in braces or in {guid '...'}.
    static void ConvertCharToGuid(const char* in_text, uint32_t in_length, void* out_dst, int32_t& io_dstLen,
                                  IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
