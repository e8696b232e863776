// Routines shared by the conversions of numbers into exact-numeric C forms: filling an ODBC
// SQL_NUMERIC_STRUCT from an exact numeric value, and writing exact numerics as wide text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMERICTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMERICTYPESCONVERSION_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVExactNumericType;

class NumericTypesConversion
{
public:
    // Size of the ODBC SQL_NUMERIC_STRUCT.
    static const int32_t NUMERIC_STRUCT_SIZE = 19;

    // Fills the structure from the ZOVExactNumericType at in_value, rescaled to in_targetScale
    // digits (cut toward zero, never rounded) and tested against in_targetPrecision: the
    // scaled magnitude must have at most that many digits and fit 128 bits, else
    // "NumericValOutOfRange" (too small for a negative value, too large otherwise) with the
    // precision, scale and sign bytes written and a zero magnitude; a scale the structure's
    // signed byte cannot state (past -128 to 127) gives it too, whatever the value. Dropped
    // non-zero digits post "FractionalTrunc" rounded down. A null target converts into a
    // scratch structure, so a length query posts the same outcomes. in_sourcePrecision is the
    // caller's count of the value's digits; the length is neither read nor written.
    static void ConvertToExactNumeric(const void* in_value, int16_t in_sourcePrecision, void* out_target,
                                      int32_t& io_length, int16_t in_targetPrecision, int16_t in_targetScale,
                                      IConversionListener& in_listener);

    // The decimal text of a valid exact numeric as the driver writes it (shaped by the flags of
    // ConversionUtilities), and the number of fraction digits at its end (0 without a point).
    // False for an exponent beyond MAX_TEXT_EXPONENT, which no register holds.
    static bool FormatExactNumeric(const ZOVExactNumericType& in_value, std::string& out_text,
                                   int32_t& out_fractionDigits);

    // How a text of FormatExactNumeric meets a buffer of in_room characters, its terminator
    // among them.
    enum TextFit
    {
        TEXT_WHOLE,  // the text and its terminator fit
        TEXT_CUT,    // fraction digits were dropped, and the point with the last of them
        TEXT_REFUSED // the sign and the whole digits do not fit before the terminator
    };
    // Cuts io_text to the room where only fraction digits and the point have to go: the
    // application gets the sign, every whole digit and as many fraction digits as its buffer
    // holds, or nothing. A value below 1 written without a zero before its point has no whole
    // digit (-.5 into 2 characters leaves "-"). io_text is left as it was when refused.
    static TextFit FitExactNumericText(std::string& io_text, int32_t in_fractionDigits, int32_t in_room);

    // The largest exponent magnitude of a register value; it keeps the digit text within the
    // 16-bit positions that the register's digit routine counts in.
    static const int32_t MAX_TEXT_EXPONENT = 8191;

    // Posts "FractionalTrunc" when the value has a non-zero fraction: an integer read from it
    // lies toward zero, so above a negative value (rounded up) and below a positive one. The
    // integer type T does not change the outcome.
    template <typename T>
    static void CheckFractTruncation(const ZOVExactNumericType& in_value, IConversionListener& in_listener)
    {
        CheckFraction(in_value, in_listener);
    }

    static void CheckFraction(const ZOVExactNumericType& in_value, IConversionListener& in_listener);

    // Writes the ZOVExactNumericType at in_value as decimal text in the encoding: io_length is
    // the buffer's size in bytes on entry and the whole text's byte length (without terminator)
    // on return. Fraction digits that do not fit are dropped with "StrRightTrunc"; text whose
    // sign and whole digits do not fit, or a value beyond MAX_TEXT_EXPONENT, gives
    // "NumericValOutOfRange" (invalid) and nothing is written.
    static void ConvertExactNumericToWChar(const void* in_value, int32_t in_valueLength, void* out_target,
                                           int32_t& io_length, EncodingType in_encoding,
                                           IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
