/*
 * Writes an application's SQL_NUMERIC_STRUCT as decimal text. The 128-bit magnitude is first
 * turned into digits, which the scale then splits into a head that must fit whole and fraction
 * digits that may be cut. The array method works on a plain buffer, so the wide-character
 * converter uses it as well. Convert adds the null handling and derives the target's stored length
 * from the text that was written.
 */
#include "Support/TypedDataWrapper/Conversions/CExactNumToCharCvt.h"

#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include "ConverterValueAccess.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Varav
{
namespace Support
{

namespace
{

// The decimal digits of the 128-bit magnitude, least significant byte first in the structure;
// "0" for zero.
std::string MagnitudeDigits(const SQL_NUMERIC_STRUCT& in_source)
{
    uint8_t magnitude[SQL_MAX_NUMERIC_LEN];
    std::memcpy(magnitude, in_source.val, sizeof(magnitude));
    std::string digits;
    bool isZero = false;
    // Each pass divides the whole magnitude by 10, from the top byte down, and yields one digit,
    // lowest first. For 300 (bytes 0x2C, 0x01) the passes leave 30, 3 and 0 and give '0', '0',
    // '3', reversed below to "300". Zero still takes one pass, which gives "0".
    while (!isZero)
    {
        uint32_t remainder = 0;
        isZero = true;
        for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i)
        {
            const uint32_t current = (remainder << 8) | magnitude[i];
            // The carried remainder is at most 9, so current is at most 2559 and the quotient fits
            // in a byte.
            magnitude[i] = static_cast<uint8_t>(current / 10);
            remainder = current % 10;
            isZero = isZero && (0 == magnitude[i]);
        }
        digits.push_back(static_cast<char>('0' + remainder));
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

AutoPtr<ConversionResult> CExactNumToCharCvt::CExactNumToCharArray(const SQL_NUMERIC_STRUCT* in_source,
                                                                   char* out_target, uint32_t in_capacity,
                                                                   int32_t& out_textLength)
{
    const std::string digits = MagnitudeDigits(*in_source);
    const int32_t scale = static_cast<SQLSCHAR>(in_source->scale);
    // A sign of 0 marks a negative value; zero never gets a minus.
    const bool isNegative = (0 == in_source->sign) && ("0" != digits);

    // The text is head (sign, integer part, point) followed by the fraction digits.
    std::string head = isNegative ? "-" : "";
    std::string fraction;
    if (scale <= 0)
    {
        head += digits;
        // A negative scale multiplies: digits "12" with scale -3 become "12000", without a point.
        head.append(static_cast<size_t>(-scale), '0');
    }
    else
    {
        const size_t places = static_cast<size_t>(scale);
        std::string integerPart;
        if (digits.size() > places)
        {
            integerPart = digits.substr(0, digits.size() - places);
            fraction = digits.substr(digits.size() - places);
        }
        else
        {
            // Digits that do not reach the point are padded on the left: "5" with scale 3 gives
            // the fraction "005".
            fraction = std::string(places - digits.size(), '0') + digits;
        }
        // The setting decides between "0.005" and ".005".
        if (integerPart.empty() && ConversionUtilities::s_keepNumstringLeadingZero)
        {
            integerPart = "0";
        }
        head += integerPart + ".";
    }

    const uint32_t headLength = static_cast<uint32_t>(head.size());
    const uint32_t textLength = headLength + static_cast<uint32_t>(fraction.size());
    out_textLength = static_cast<int32_t>(textLength);
    // The sign, integer part and point cannot be cut without changing the value, so a head that
    // does not fit with its terminator is an error and the target stays unwritten.
    if (headLength + 1 > in_capacity)
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    AutoPtr<ConversionResult> result;
    uint32_t kept = static_cast<uint32_t>(fraction.size());
    if (textLength + 1 > in_capacity)
    {
        // The check above keeps this from going below zero. For "-12.345" and a capacity of 6 the
        // head "-12." leaves room for one digit, so "-12.3" is stored.
        kept = in_capacity - headLength - 1;
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    }
    std::memcpy(out_target, head.data(), headLength);
    std::memcpy(out_target + headLength, fraction.data(), kept);
    uint32_t written = headLength + kept;
    if ((0 < scale) && (0 == kept))
    {
        // No fraction digit is left to follow the point.
        --written;
        --out_textLength;
    }
    out_target[written] = '\0';
    return result;
}

AutoPtr<ConversionResult> CExactNumToCharCvt::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetLength(TEXT_CAPACITY);
    // The capacity is what the target reports after the request, which must therefore come first.
    const uint32_t capacity = io_target.GetLength();
    const SQL_NUMERIC_STRUCT source =
        ConverterValueAccess::ReadValue<SQL_NUMERIC_STRUCT>(in_source.GetBuffer());
    char* const target = static_cast<char*>(io_target.GetBuffer());
    int32_t textLength = 0;
    AutoPtr<ConversionResult> result = CExactNumToCharArray(&source, target, capacity, textLength);
    io_target.SetConvertedLength(static_cast<uint32_t>(textLength));
    // The length covers what was stored and its terminator: after a cut the text is shorter
    // than its reported length, and no byte beyond the terminator belongs to the value.
    const uint32_t stored = result.IsNull() || (CONV_STRING_TRUNCATION == result->GetConversionState())
                                ? static_cast<uint32_t>(std::strlen(target)) + 1
                                : 0;
    // An out-of-range result left no text in the target, so strlen is not run on it and the length
    // becomes 0.
    io_target.SetLength(std::min(stored, capacity));
    return result;
}

} // namespace Support
} // namespace Varav
