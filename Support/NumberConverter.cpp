/*
 * Converts integers, floats and doubles to text and back, in narrow and varav_wstring form.
 * FormatInteger writes integers backwards from the end of a buffer and FormatReal writes real
 * numbers from its start; small wrappers turn either result into a caller's buffer, a std::string
 * or a varav_wstring. Reading goes through the two StringToInteger templates or ParseDouble, where
 * strict mode refuses characters left after the number and non-strict mode ignores them. Failures
 * are reported by exceptions that carry a message key. Most NumberConverter members only forward
 * to these helpers, and no changeable state is shared between calls.
 */
#include "Support/NumberConverter.h"

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"
#include "Support/modp_numtoa.h"
#include "Support/varav_strtod.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// "00", "01", ... "99": the two digits of n stand at 2n and 2n + 1.
const char DIGIT_PAIRS[] =
                           "00010203040506070809"
                           "10111213141516171819"
                           "20212223242526272829"
                           "30313233343536373839"
                           "40414243444546474849"
                           "50515253545556575859"
                           "60616263646566676869"
                           "70717273747576777879"
                           "80818283848586878889"
                           "90919293949596979899";

// Room for the longest integer text, "-9223372036854775808" or "18446744073709551615", and
// its NUL.
const unsigned short INTEGER_BUFFER_LENGTH = 21;

// Room for the longest floating-point text and its NUL, with some to spare.
const size_t REAL_BUFFER_LENGTH = 32;

// Digit counts that FormatReal hands to modp_dtoa3. They are below the 17 and 9 significant digits
// needed to tell every double and float apart, so text written with them may read back as a
// neighbouring value. ConvertDouble64ToShortestString is the form that reads back exactly.
const int DOUBLE_DIGITS = 15;
const int FLOAT_DIGITS = 7;

// Raised when the caller's buffer is too short for the number and its NUL. Being noreturn, it lets
// the formatting code carry on after the check without an else branch.
[[noreturn]] void ThrowCannotWrite()
{
    throw NumberConversionInvalidDataException(varav_wstring("NumToStrConvFailed"));
}

// The offending text travels as the single parameter of the message key, so the message can quote
// it.
[[noreturn]] void ThrowInvalidText(const varav_wstring& in_text)
{
    throw NumberConversionInvalidDataException(varav_wstring("StrToNumConvFailed"),
                                               std::vector<varav_wstring>(1, in_text));
}

// The key is chosen by the caller, since overflow, underflow and a minus sign on an unsigned type
// each have their own message.
[[noreturn]] void ThrowOutOfRange(const char* in_key, const varav_wstring& in_text)
{
    throw NumberConversionOutOfRangeException(varav_wstring(in_key), std::vector<varav_wstring>(1, in_text));
}

// Text made of ASCII characters only, straight into UTF-16.
varav_wstring AsciiToWString(const char* in_text, size_t in_length)
{
    varav_wstring result;
    // Both buffer calls get twice the character count because each UTF-16 unit takes two bytes,
    // while the loop counts units. The plain cast of each char is enough only for ASCII, which
    // number text is.
    char16_t* units = result.GetWritableBuffer(static_cast<int>(2 * in_length));
    for (size_t i = 0; i < in_length; ++i)
    {
        units[i] = static_cast<char16_t>(in_text[i]);
    }
    result.ReleaseWritableBuffer(static_cast<int>(2 * in_length));
    return result;
}

// The digits of an unsigned magnitude in front of *io_position, two per division while room
// for two remains. Throws when a digit does not fit, unless the room is known to suffice.
template <typename U, bool TRUSTED_ROOM> char* WriteDigits(U in_magnitude, char* in_start, char* in_position)
{
    char* position = in_position;
    // Digits come out lowest first, so the text grows towards in_start. With 12345 this loop
    // writes "45" and then "23", and the loop below adds the "1". If only one place is left while
    // two digits remain, the pair is not written and the check below raises the error.
    while (in_magnitude >= 10 && position - in_start >= 2)
    {
        // For 12345 the remainder is 45, so pair is 90 and the characters at 90 and 91 are taken.
        // The second character is stored first because position moves backwards.
        unsigned int pair = static_cast<unsigned int>(in_magnitude % 100) * 2;
        *--position = DIGIT_PAIRS[pair + 1];
        *--position = DIGIT_PAIRS[pair];
        in_magnitude = static_cast<U>(in_magnitude / 100);
    }
    // The rest one digit at a time; a zero value still writes its "0".
    while (in_magnitude != 0 || position == in_position)
    {
        // With TRUSTED_ROOM the check is left out, and the caller must have made sure that every
        // digit fits in front of in_position.
        if (!TRUSTED_ROOM && position == in_start)
        {
            ThrowCannotWrite();
        }
        *--position = static_cast<char>('0' + in_magnitude % 10);
        in_magnitude = static_cast<U>(in_magnitude / 10);
    }
    return position;
}

// The if constexpr keeps the comparison with zero out of the unsigned instances, where it could
// not be true.
template <typename T> bool IsNegative(T in_value)
{
    if constexpr (std::is_signed<T>::value)
    {
        return in_value < 0;
    }
    else
    {
        return false;
    }
}

// Writes the NUL at out_buffer[in_length - 1] and the text right in front of it. The returned
// pointer is therefore the start of the text and usually lies inside out_buffer, not at its
// beginning; callers must use the result and not out_buffer. When the room is too small it throws,
// and by then the buffer may already have been partly written.
template <typename T> char* FormatInteger(T in_value, unsigned short in_length, char* out_buffer)
{
    typedef typename std::make_unsigned<T>::type U;
    if (in_length == 0)
    {
        ThrowCannotWrite();
    }
    char* position = out_buffer + in_length - 1;
    *position = '\0';
    // An in_length of 1 has room for the NUL alone, so even "0" is refused.
    if (in_value == 0)
    {
        if (position == out_buffer)
        {
            ThrowCannotWrite();
        }
        *--position = '0';
        return position;
    }
    bool negative = IsNegative(in_value);
    U magnitude = static_cast<U>(in_value);
    if constexpr (std::is_signed<T>::value)
    {
        // Types narrower than int skip this branch, because their minimum can be negated in a
        // wider type below. For int and wider the digits of the minimum are copied from a constant
        // instead.
        if constexpr (sizeof(T) >= sizeof(int))
        {
            if (negative && in_value == std::numeric_limits<T>::min())
            {
                // The minimum's magnitude does not fit the type.
                return CopyMinimumIntToBuffer<T>(static_cast<unsigned short>(in_length - 1), out_buffer);
            }
        }
        // For a signed char of -128 the negation gives 128 in long long, which fits unsigned char.
        // A long long minimum has returned above, so the negation here cannot overflow.
        if (negative)
        {
            // Widened first: the 8- and 16-bit minimums negate in int.
            magnitude = static_cast<U>(-static_cast<long long>(in_value));
        }
    }
    position = WriteDigits<U, false>(magnitude, out_buffer, position);
    // The sign needs a place of its own after the digits. For -128 an in_length of 5 is just
    // enough, with the minus at out_buffer[0]; with 4 the digits fill the buffer and the call
    // throws.
    if (negative)
    {
        if (position == out_buffer)
        {
            ThrowCannotWrite();
        }
        *--position = '-';
    }
    return position;
}

// The string is built from the returned pointer up to the NUL, which skips the unused front of the
// buffer.
template <typename T> std::string IntegerToString(T in_value)
{
    char buffer[INTEGER_BUFFER_LENGTH];
    return std::string(FormatInteger(in_value, INTEGER_BUFFER_LENGTH, buffer));
}

template <typename T> varav_wstring IntegerToWString(T in_value)
{
    char buffer[INTEGER_BUFFER_LENGTH];
    const char* text = FormatInteger(in_value, INTEGER_BUFFER_LENGTH, buffer);
    // The NUL stands at the last index, 20, so the length is the distance from the text to it. For
    // 42 the text starts at index 18 and the length is 2.
    return AsciiToWString(text, static_cast<size_t>(buffer + INTEGER_BUFFER_LENGTH - 1 - text));
}

// The text of a double or float: special values by name, otherwise modp_dtoa3 with the
// type's digits, a two-digit exponent widened to three and a dangling point dropped.
size_t FormatReal(double in_value, bool in_isFloat, char* out_buffer)
{
    const std::string* special = nullptr;
    const double maximum = in_isFloat ? static_cast<double>(FLT_MAX) : DBL_MAX;
    // NaN has to be tested first, because it compares false with both limits below and would
    // otherwise reach modp_dtoa3. Past the finite maximum of the type only the infinities remain;
    // for a float the limit is FLT_MAX widened to double.
    if (in_isFloat ? NumberConverter::IsNan(static_cast<float>(in_value)) : NumberConverter::IsNan(in_value))
    {
        special = &NAN_STR();
    }
    else if (in_value > maximum)
    {
        special = &POS_INF_STR();
    }
    else if (in_value < -maximum)
    {
        special = &NEG_INF_STR();
    }
    if (special != nullptr)
    {
        std::memcpy(out_buffer, special->c_str(), special->size() + 1);
        return special->size();
    }

    size_t length = modp_dtoa3(in_value, out_buffer, in_isFloat ? FLOAT_DIGITS : DOUBLE_DIGITS);
    // Matches only an exponent of exactly two digits, since the 'e' is then fourth from the end.
    // For "1e+15" the length is 5; the move shifts "15" and the NUL one place right, and a '0'
    // goes into the gap at index 3. A three-digit exponent such as "1e+100" has its 'e' one place
    // further left and is not touched.
    if (length > 4 && out_buffer[length - 4] == 'e')
    {
        // "1e+15" becomes "1e+015".
        std::memmove(out_buffer + length - 1, out_buffer + length - 2, 3);
        out_buffer[length - 2] = '0';
        ++length;
    }
    // Runs after the widening, because the second test expects an exponent of three digits. "1."
    // becomes "1", and "1.e+015" becomes "1e+015" by moving the five exponent characters and the
    // NUL over the point.
    if (length > 0 && out_buffer[length - 1] == '.')
    {
        out_buffer[--length] = '\0';
    }
    else if (length > 5 && out_buffer[length - 5] == 'e' && out_buffer[length - 6] == '.')
    {
        std::memmove(out_buffer + length - 6, out_buffer + length - 5, 6);
        --length;
    }
    return length;
}

// Formats into a local buffer first, so out_buffer is unchanged when the text does not fit. Unlike
// FormatInteger, the text starts at out_buffer itself, which is also what is returned.
char* RealToBuffer(double in_value, bool in_isFloat, unsigned short in_length, char* out_buffer)
{
    char text[REAL_BUFFER_LENGTH];
    size_t length = FormatReal(in_value, in_isFloat, text);
    // One more than the length accounts for the NUL.
    if (length + 1 > in_length)
    {
        ThrowCannotWrite();
    }
    std::memcpy(out_buffer, text, length + 1);
    return out_buffer;
}

std::string RealToString(double in_value, bool in_isFloat)
{
    char text[REAL_BUFFER_LENGTH];
    size_t length = FormatReal(in_value, in_isFloat, text);
    return std::string(text, length);
}

varav_wstring RealToWString(double in_value, bool in_isFloat)
{
    char text[REAL_BUFFER_LENGTH];
    size_t length = FormatReal(in_value, in_isFloat, text);
    return AsciiToWString(text, length);
}

// ---------------------------------------------------------------------------------------------
// Text to integers

inline bool IsDigit(char in_c)
{
    // The cast to unsigned char matters where char is signed: a byte of 128 or more would
    // otherwise become a negative index.
    return NumberConverter::s_isDigitLookupTable[static_cast<unsigned char>(in_c)] != 0;
}

// Adds one digit to the value in the type itself. Once the value would leave the type's
// range the flag is set and the value is no longer changed.
template <typename T> void AccumulateDigit(T& io_value, bool in_negative, int in_digit, bool& io_outOfRange)
{
    if (io_outOfRange)
    {
        return;
    }
    const T digit = static_cast<T>(in_digit);
    if constexpr (std::is_signed<T>::value)
    {
        // Negative values are built downwards, by subtracting digits, so the minimum can be
        // reached without passing through a positive magnitude that the type cannot hold.
        if (in_negative)
        {
            const T minimum = std::numeric_limits<T>::min();
            // The first test must stand before the multiplication: it guarantees that io_value *
            // 10 stays in range. For signed char the minimum is -128 and a tenth of it is -12.
            // From -12, digit 8 compares -120 with -120 and is accepted, giving -128; digit 9
            // compares -120 with -119 and sets the flag.
            if (io_value < minimum / 10 || static_cast<T>(io_value * 10) < minimum + digit)
            {
                io_outOfRange = true;
                return;
            }
            io_value = static_cast<T>(io_value * 10 - digit);
            return;
        }
    }
    const T maximum = std::numeric_limits<T>::max();
    // The mirror image for the upper limit. From 12 in a signed char, digit 7 compares 120 with
    // 120 and gives 127, while digit 8 compares 120 with 119 and sets the flag. Subtracting the
    // digit from the maximum avoids an overflow in the test itself.
    if (io_value > maximum / 10 || static_cast<T>(io_value * 10) > maximum - digit)
    {
        io_outOfRange = true;
        return;
    }
    io_value = static_cast<T>(io_value * 10 + digit);
}

// A negative number that is too large in magnitude counts as underflow, a positive one as
// overflow.
[[noreturn]] void ThrowIntegerOutOfRange(bool in_negative, const varav_wstring& in_text)
{
    ThrowOutOfRange(in_negative ? "StrToNumConvFailedUnderflow" : "StrToNumConvFailedOverflow", in_text);
}

// Used by the named integer forms only. The templates by type and the floating-point readers
// convert with GetAsUTF8 instead.
std::string Narrow(const varav_wstring& in_text)
{
    return in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
}

// Compares the whole of in_text with the beginning of in_word, so a shortened word matches and a
// longer text does not. Letter case is folded for ASCII a to z only, independent of the locale. A
// length of zero matches any word, so callers have to set a minimum length.
bool EqualsPrefixIgnoringCase(const char* in_text, size_t in_length, const std::string& in_word)
{
    if (in_length > in_word.size())
    {
        return false;
    }
    for (size_t i = 0; i < in_length; ++i)
    {
        char a = in_text[i];
        char b = in_word[i];
        if (a >= 'a' && a <= 'z')
        {
            a = static_cast<char>(a - 'a' + 'A');
        }
        if (b >= 'a' && b <= 'z')
        {
            b = static_cast<char>(b - 'a' + 'A');
        }
        if (a != b)
        {
            return false;
        }
    }
    return true;
}

// The words for the special values, recognised only as the whole text.
bool ReadSpecialWord(const char* in_text, double* out_value)
{
    size_t length = std::strlen(in_text);
    // The minimum lengths here and below stop an empty or very short text from matching as an
    // abbreviation. Not-a-number must have exactly three characters.
    if (length >= 3 && EqualsPrefixIgnoringCase(in_text, length, POS_INF_STR()))
    {
        *out_value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (length >= 4 && EqualsPrefixIgnoringCase(in_text, length, NEG_INF_STR()))
    {
        *out_value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (length == 3 && EqualsPrefixIgnoringCase(in_text, length, NAN_STR()))
    {
        *out_value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// Special words are tried first in both modes, so varav_strtod sees only texts that are not one of
// them. In non-strict mode the value is returned without looking at where reading stopped.
double ParseDouble(const char* in_text, bool in_strict)
{
    double value = 0;
    if (ReadSpecialWord(in_text, &value))
    {
        return value;
    }
    if (!in_strict)
    {
        return varav_strtod(in_text, nullptr);
    }
    char* end = nullptr;
    value = varav_strtod(in_text, &end);
    // Strict mode demands that reading stopped at the terminating NUL; anything else means
    // characters were left over.
    if (*end != '\0')
    {
        ThrowInvalidText(varav_wstring(in_text));
    }
    return value;
}

// Goes through ParseDouble, so special words and strict mode behave the same for float as for
// double.
float ParseSingle(const char* in_text, bool in_strict)
{
    // Rounded once to the nearest float, even where the processor keeps extra precision.
    volatile float result = static_cast<float>(ParseDouble(in_text, in_strict));
    return result;
}

} // namespace

// Indexed by byte value, with a non-zero entry for each character IsDigit accepts. Only the first
// 64 entries are written out; the language sets the rest to zero, so bytes from 64 up are not
// digits.
const unsigned char NumberConverter::s_isDigitLookupTable[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
};

// ---------------------------------------------------------------------------------------------
// Free support routines

unsigned char ComputeDecimalDegits(unsigned char in_value)
{
    return in_value > 99 ? 3 : in_value > 9 ? 2 : 1;
}

unsigned char ComputeDecimalDegits(unsigned short in_value)
{
    return in_value > 9999 ? 5 : in_value > 999 ? 4 : in_value > 99 ? 3 : in_value > 9 ? 2 : 1;
}

// Raises the limit through 9, 99, 999 and so on while the value is larger: 1000 passes three
// limits and yields 4. The bound of 10 digits ends the loop once the next limit would no longer
// fit in 32 bits.
unsigned char ComputeDecimalDegits(unsigned int in_value)
{
    unsigned char digits = 1;
    for (unsigned int limit = 9; in_value > limit && digits < 10; limit = limit * 10 + 9)
    {
        ++digits;
    }
    return digits;
}

// The same ladder in 64 bits. Nineteen nines still fit the type and twenty do not, so the count
// stops at 20.
unsigned char ComputeDecimalDegits(unsigned long long in_value)
{
    unsigned char digits = 1;
    for (unsigned long long limit = 9; in_value > limit && digits < 20; limit = limit * 10 + 9)
    {
        ++digits;
    }
    return digits;
}

// As in FormatInteger, the text ends just before the NUL at in_length - 1 and the result points at
// its first digit. in_length must be at least 1, and with TRUSTED_ROOM also large enough for all
// digits, since neither is checked here.
template <typename T, bool TRUSTED_ROOM> char* UIntegerToString(T in_value, unsigned short in_length, char* out_buffer)
{
    char* position = out_buffer + in_length - 1;
    *position = '\0';
    return WriteDigits<T, TRUSTED_ROOM>(in_value, out_buffer, position);
}

// The template body is in this source file, so the instance has to be spelled out for code
// elsewhere to link with it.
template char* UIntegerToString<unsigned int, true>(unsigned int, unsigned short, char*);

// Places the text of the minimum so that it ends just before out_buffer[in_end]. It writes no NUL;
// FormatInteger has already put one at that index.
template <typename T> char* CopyMinimumIntToBuffer(unsigned short in_end, char* out_buffer)
{
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "the minimum of int or long long");
    const char* text = sizeof(T) == 4 ? "-2147483648" : "-9223372036854775808";
    // The lengths count the minus sign but not a NUL. With in_end 20, the int text starts at index
    // 9 and the long long text at index 0.
    const unsigned short length = sizeof(T) == 4 ? 11 : 20;
    if (in_end < length)
    {
        ThrowInvalidText(varav_wstring(text));
    }
    char* start = out_buffer + in_end - length;
    std::memcpy(start, text, length);
    return start;
}

template char* CopyMinimumIntToBuffer<int>(unsigned short, char*);
template char* CopyMinimumIntToBuffer<long long>(unsigned short, char*);

// Reads exactly in_length characters, so in_text needs no NUL. Empty text is refused even in
// non-strict mode, unlike in the NUL-terminated form below. In non-strict mode reading stops at
// the first character that is not a digit: "12abc" gives 12 and "abc" gives 0.
template <typename T, bool CHECK_RANGE> T StringToInteger(const char* in_text, unsigned int in_length, bool in_strict)
{
    static_assert(CHECK_RANGE, "the range is always checked");
    if (in_length == 0)
    {
        ThrowInvalidText(varav_wstring(in_text, 0));
    }
    unsigned int index = 0;
    bool negative = false;
    if (in_text[0] == '-' || in_text[0] == '+')
    {
        if (in_length == 1 && in_strict)
        {
            ThrowInvalidText(varav_wstring(in_text, 1));
        }
        // For unsigned types even "-0" is refused. Strict mode first looks for characters other
        // than digits, so "-12x" is reported as invalid text and "-12" as out of range; non-strict
        // mode reports both as out of range.
        if (in_text[0] == '-' && !std::numeric_limits<T>::is_signed)
        {
            // No text that begins with "-" yields an unsigned value.
            if (in_strict)
            {
                for (unsigned int i = 1; i < in_length; ++i)
                {
                    if (!IsDigit(in_text[i]))
                    {
                        ThrowInvalidText(varav_wstring(in_text, static_cast<int>(in_length)));
                    }
                }
            }
            ThrowOutOfRange("StrToNumConvFailedUnsigned", varav_wstring(in_text, static_cast<int>(in_length)));
        }
        // A lone sign gets here only in non-strict mode and counts as zero.
        if (in_length == 1)
        {
            return 0;
        }
        negative = in_text[0] == '-';
        index = 1;
    }
    T value = 0;
    bool outOfRange = false;
    // Digits are read to the end even after the range has been left, because the checks below need
    // to know what follows them.
    for (; index < in_length && IsDigit(in_text[index]); ++index)
    {
        AccumulateDigit(value, negative, in_text[index] - '0', outOfRange);
    }
    // Has to come before the range check: a strict "999x" for an 8-bit type is reported as invalid
    // text, not as an overflow.
    if (index < in_length && in_strict)
    {
        ThrowInvalidText(varav_wstring(in_text, static_cast<int>(in_length)));
    }
    if (outOfRange)
    {
        ThrowIntegerOutOfRange(negative, varav_wstring(in_text, static_cast<int>(in_length)));
    }
    return value;
}

// Reads up to the NUL. It differs from the counted form in two cases: empty text gives 0 in
// non-strict mode, and a minus sign on an unsigned type is reported as out of range at once,
// whatever follows it and in either mode.
template <typename T, bool CHECK_RANGE> T StringToInteger(const char* in_text, bool in_strict)
{
    static_assert(CHECK_RANGE, "the range is always checked");
    const char* position = in_text;
    bool negative = false;
    if (*position == '+')
    {
        ++position;
    }
    else if (*position == '-')
    {
        if (!std::numeric_limits<T>::is_signed)
        {
            ThrowOutOfRange("StrToNumConvFailedUnsigned", varav_wstring(in_text));
        }
        negative = true;
        ++position;
    }
    // Covers both empty text and a sign with nothing after it, since position has already moved
    // past the sign.
    if (*position == '\0')
    {
        if (in_strict)
        {
            ThrowInvalidText(varav_wstring(in_text));
        }
        return 0;
    }
    T value = 0;
    bool outOfRange = false;
    for (; IsDigit(*position); ++position)
    {
        AccumulateDigit(value, negative, *position - '0', outOfRange);
    }
    // Malformed text takes precedence over the range here as well.
    if (*position != '\0' && in_strict)
    {
        ThrowInvalidText(varav_wstring(in_text));
    }
    if (outOfRange)
    {
        ThrowIntegerOutOfRange(negative, varav_wstring(in_text));
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Integer to text, named forms

#define VARAV_INTEGER_TO_TEXT(STEM, TYPE)                                                             \
    char* NumberConverter::Convert##STEM##ToString(TYPE in_value, unsigned short in_length, char* out_buffer) \
    {                                                                                                 \
        return FormatInteger<TYPE>(in_value, in_length, out_buffer);                                  \
    }                                                                                                 \
    std::string NumberConverter::Convert##STEM##ToString(TYPE in_value)                               \
    {                                                                                                 \
        return IntegerToString<TYPE>(in_value);                                                       \
    }                                                                                                 \
    varav_wstring NumberConverter::Convert##STEM##ToWString(TYPE in_value)                            \
    {                                                                                                 \
        return IntegerToWString<TYPE>(in_value);                                                      \
    }

// Each line defines three members for its type: one writing to a caller's buffer, one returning
// std::string and one returning varav_wstring. The buffer form returns a pointer into the buffer,
// as FormatInteger does.
VARAV_INTEGER_TO_TEXT(Int8, signed char)
VARAV_INTEGER_TO_TEXT(UInt8, unsigned char)
VARAV_INTEGER_TO_TEXT(Int16, short)
VARAV_INTEGER_TO_TEXT(UInt16, unsigned short)
VARAV_INTEGER_TO_TEXT(Int32, int)
VARAV_INTEGER_TO_TEXT(UInt32, unsigned int)
VARAV_INTEGER_TO_TEXT(Int64, long long)
VARAV_INTEGER_TO_TEXT(UInt64, unsigned long long)

#undef VARAV_INTEGER_TO_TEXT

std::string NumberConverter::ConvertIntNativeToString(int in_value)
{
    return IntegerToString<int>(in_value);
}

std::string NumberConverter::ConvertUIntNativeToString(unsigned int in_value)
{
    return IntegerToString<unsigned int>(in_value);
}

varav_wstring NumberConverter::ConvertIntNativeToWString(int in_value)
{
    return IntegerToWString<int>(in_value);
}

varav_wstring NumberConverter::ConvertUIntNativeToWString(unsigned int in_value)
{
    return IntegerToWString<unsigned int>(in_value);
}

// ---------------------------------------------------------------------------------------------
// Floating point to text

size_t NumberConverter::ConvertDouble32ToCharArray(float in_value, char* out_buffer)
{
    // Returns the length without the NUL. No buffer size is passed, so the caller must supply room
    // for the longest text and its NUL.
    return FormatReal(in_value, true, out_buffer);
}

size_t NumberConverter::ConvertDouble64ToCharArray(double in_value, char* out_buffer)
{
    return FormatReal(in_value, false, out_buffer);
}

std::string NumberConverter::ConvertDouble32ToString(float in_value)
{
    return RealToString(in_value, true);
}

std::string NumberConverter::ConvertDouble64ToString(double in_value)
{
    return RealToString(in_value, false);
}

std::string NumberConverter::ConvertDouble64ToShortestString(double in_value)
{
    // Infinities and NaN take the same names as in the other conversions, so ParseDouble can
    // recognise them.
    if (!std::isfinite(in_value))
    {
        return RealToString(in_value, false);
    }
    // The standard library's shortest digits: the fewest that read back as the double and, of
    // those, the nearest to it; in the C locale whatever the process's. Its form without a
    // format would write an integer's every binary digit (2^64 as 18446744073709551616).
    char text[REAL_BUFFER_LENGTH];
    // std::to_chars writes no NUL, so the string is built from the end pointer it returns. The
    // longest shortest form of a double has 24 characters, as in "-2.2250738585072014e-308", and
    // fits the buffer. The exponent is not widened to three digits as in FormatReal.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), in_value, std::chars_format::general);
    return std::string(text, static_cast<size_t>(written.ptr - text));
}

varav_wstring NumberConverter::ConvertDouble32ToWString(float in_value)
{
    return RealToWString(in_value, true);
}

varav_wstring NumberConverter::ConvertDouble64ToWString(double in_value)
{
    return RealToWString(in_value, false);
}

// Tests the bits instead of comparing the value with itself, so the result holds even when the
// compiler may assume that NaN does not occur. All exponent bits set with a non-zero fraction
// means NaN; with a zero fraction it is an infinity. The memcpy reads the bits without breaking
// the aliasing rules.
bool NumberConverter::IsNan(const double& in_value)
{
    uint64_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return (bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0;
}

// The same test with the 8 exponent bits and 23 fraction bits of a float.
bool NumberConverter::IsNan(const float& in_value)
{
    uint32_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
}

// ---------------------------------------------------------------------------------------------
// Templates by type

template <typename T> char* NumberConverter::ConvertToString(T in_value, unsigned short in_length, char* out_buffer)
{
    return FormatInteger<T>(in_value, in_length, out_buffer);
}

template <typename T> std::string NumberConverter::ConvertToString(T in_value)
{
    return IntegerToString<T>(in_value);
}

template <typename T> varav_wstring NumberConverter::ConvertToWString(T in_value)
{
    return IntegerToWString<T>(in_value);
}

// Counts digits only, without a minus sign; zero has one digit.
template <typename T> unsigned char NumberConverter::GetNumberOfDigits(T in_value)
{
    typedef typename std::make_unsigned<T>::type U;
    if (!IsNegative(in_value))
    {
        // The ladder of the same width (unsigned long has none of its own).
        typedef typename std::conditional<
            sizeof(U) == 1, unsigned char,
            typename std::conditional<sizeof(U) == 2, unsigned short,
                                      typename std::conditional<sizeof(U) == 4, unsigned int,
                                                                unsigned long long>::type>::type>::type Ladder;
        return ComputeDecimalDegits(static_cast<Ladder>(in_value));
    }
    // Negative values are compared with -9, -99, ... so that the minimum needs no negation.
    const unsigned char maximumDigits = static_cast<unsigned char>(std::numeric_limits<T>::digits10 + 1);
    unsigned char digits = 1;
    // For a signed char of -128 the limits -9 and -99 are both passed, and the count reaches 3,
    // the most the type can have. The break must come before the next limit is computed, because
    // -999 would not fit the type.
    for (T limit = -9; in_value < limit; limit = static_cast<T>(limit * 10 - 9))
    {
        if (++digits == maximumDigits)
        {
            break;
        }
    }
    return digits;
}

// Explicit specialisations route float and double to the real-number helpers; the general template
// would end in std::make_unsigned, which accepts no floating-point type. Here the text starts at
// out_buffer, whereas the integer versions return a pointer inside it.
template <> char* NumberConverter::ConvertToString<float>(float in_value, unsigned short in_length, char* out_buffer)
{
    return RealToBuffer(in_value, true, in_length, out_buffer);
}

template <> char* NumberConverter::ConvertToString<double>(double in_value, unsigned short in_length, char* out_buffer)
{
    return RealToBuffer(in_value, false, in_length, out_buffer);
}

template <> std::string NumberConverter::ConvertToString<float>(float in_value)
{
    return RealToString(in_value, true);
}

template <> std::string NumberConverter::ConvertToString<double>(double in_value)
{
    return RealToString(in_value, false);
}

template <> varav_wstring NumberConverter::ConvertToWString<float>(float in_value)
{
    return RealToWString(in_value, true);
}

template <> varav_wstring NumberConverter::ConvertToWString<double>(double in_value)
{
    return RealToWString(in_value, false);
}

// ---------------------------------------------------------------------------------------------
// Text to integers, named forms. The 64-bit standard-string forms read the whole string,
// the narrower ones stop at its first NUL.

#define VARAV_TEXT_TO_INTEGER(STEM, TYPE, STRING_CORE, WSTRING_CORE)                                  \
    TYPE NumberConverter::ConvertStringTo##STEM(const char* in_text, unsigned int in_length, bool in_strict) \
    {                                                                                                 \
        return StringToInteger<TYPE, true>(in_text, in_length, in_strict);                            \
    }                                                                                                 \
    TYPE NumberConverter::ConvertStringTo##STEM(const char* in_text, bool in_strict)                  \
    {                                                                                                 \
        return StringToInteger<TYPE, true>(in_text, in_strict);                                       \
    }                                                                                                 \
    TYPE NumberConverter::ConvertStringTo##STEM(const std::string& in_text, bool in_strict)           \
    {                                                                                                 \
        return STRING_CORE;                                                                           \
    }                                                                                                 \
    TYPE NumberConverter::ConvertWStringTo##STEM(const varav_wstring& in_text, bool in_strict)        \
    {                                                                                                 \
        const std::string narrow = Narrow(in_text);                                                   \
        return WSTRING_CORE;                                                                          \
    }

// Used for types of up to 32 bits. Through the NUL-terminated reader, an empty string gives 0 in
// non-strict mode.
#define VARAV_TERMINATED(TYPE, TEXT) StringToInteger<TYPE, true>(TEXT.c_str(), in_strict)
// Used for the 64-bit types. Through the counted reader, an empty string throws in either mode,
// and an embedded NUL is an ordinary non-digit that strict mode refuses.
#define VARAV_COUNTED(TYPE, TEXT) StringToInteger<TYPE, true>(TEXT.data(), static_cast<unsigned int>(TEXT.size()), in_strict)

// The last two arguments are expressions pasted into the generated bodies, so in_text and narrow
// name the parameter and the local variable there. Int32 and IntNative are both int and differ in
// name only.
VARAV_TEXT_TO_INTEGER(Int8, signed char, VARAV_TERMINATED(signed char, in_text), VARAV_TERMINATED(signed char, narrow))
VARAV_TEXT_TO_INTEGER(UInt8, unsigned char, VARAV_TERMINATED(unsigned char, in_text),
                      VARAV_TERMINATED(unsigned char, narrow))
VARAV_TEXT_TO_INTEGER(Int16, short, VARAV_TERMINATED(short, in_text), VARAV_TERMINATED(short, narrow))
VARAV_TEXT_TO_INTEGER(UInt16, unsigned short, VARAV_TERMINATED(unsigned short, in_text),
                      VARAV_TERMINATED(unsigned short, narrow))
VARAV_TEXT_TO_INTEGER(Int32, int, VARAV_TERMINATED(int, in_text), VARAV_TERMINATED(int, narrow))
VARAV_TEXT_TO_INTEGER(IntNative, int, VARAV_TERMINATED(int, in_text), VARAV_TERMINATED(int, narrow))
VARAV_TEXT_TO_INTEGER(UInt32, unsigned int, VARAV_TERMINATED(unsigned int, in_text),
                      VARAV_TERMINATED(unsigned int, narrow))
VARAV_TEXT_TO_INTEGER(UIntNative, unsigned int, VARAV_TERMINATED(unsigned int, in_text),
                      VARAV_TERMINATED(unsigned int, narrow))
VARAV_TEXT_TO_INTEGER(Int64, long long, VARAV_COUNTED(long long, in_text), VARAV_COUNTED(long long, narrow))
VARAV_TEXT_TO_INTEGER(UInt64, unsigned long long, VARAV_COUNTED(unsigned long long, in_text),
                      VARAV_COUNTED(unsigned long long, narrow))

#undef VARAV_TEXT_TO_INTEGER
#undef VARAV_TERMINATED
#undef VARAV_COUNTED

template <typename T> T NumberConverter::ConvertStringToType(const char* in_text, unsigned int in_length, bool in_strict)
{
    return StringToInteger<T, true>(in_text, in_length, in_strict);
}

template <typename T> T NumberConverter::ConvertStringToType(const char* in_text, bool in_strict)
{
    return StringToInteger<T, true>(in_text, in_strict);
}

// Uses the counted reader for every width, so an empty string throws even for int in non-strict
// mode, where ConvertStringToInt32 on the same string returns 0.
template <typename T> T NumberConverter::ConvertStringToType(const std::string& in_text, bool in_strict)
{
    return StringToInteger<T, true>(in_text.data(), static_cast<unsigned int>(in_text.size()), in_strict);
}

template <typename T> T NumberConverter::ConvertWStringToType(const varav_wstring& in_text, bool in_strict)
{
    const std::string narrow = in_text.GetAsUTF8();
    return StringToInteger<T, true>(narrow.data(), static_cast<unsigned int>(narrow.size()), in_strict);
}

// Takes each character after the sign as a digit without checking it, and reports neither bad text
// nor a value out of range. Use it only on text already known to be a number that fits T.
template <typename T> T NumberConverter::ConvertStringToIntegerTypeUnsafe(const char* in_text, unsigned int in_length)
{
    // Unsigned arithmetic of the type's width: wraps instead of overflowing.
    typedef typename std::make_unsigned<T>::type U;
    // Empty text and a lone sign give zero; the test also keeps in_text[0] from being read when
    // the length is 0.
    if (in_length == 0 || (in_length == 1 && (in_text[0] == '-' || in_text[0] == '+')))
    {
        return 0;
    }
    U value = 0;
    unsigned int index = 0;
    if (in_text[0] == '-')
    {
        for (index = 1; index < in_length; ++index)
        {
            // Subtracting lets the minimum come out right. For "-128" as signed char the unsigned
            // value goes 255, 244, 128, and 128 converts back to -128.
            value = static_cast<U>(value * 10u - static_cast<U>(in_text[index] - '0'));
        }
        return static_cast<T>(value);
    }
    if (in_text[0] == '+')
    {
        index = 1;
    }
    for (; index < in_length; ++index)
    {
        // A number too large wraps round: "300" as unsigned char goes 3, 30, 44.
        value = static_cast<U>(value * 10u + static_cast<U>(in_text[index] - '0'));
    }
    return static_cast<T>(value);
}

template <typename T> T NumberConverter::ConvertStringToIntegerTypeUnsafe(const std::string& in_text)
{
    return ConvertStringToIntegerTypeUnsafe<T>(in_text.data(), static_cast<unsigned int>(in_text.size()));
}

template <typename T> T NumberConverter::ConvertWStringToIntegerTypeUnsafe(const varav_wstring& in_text)
{
    const std::string narrow = in_text.GetAsUTF8();
    return ConvertStringToIntegerTypeUnsafe<T>(narrow.data(), static_cast<unsigned int>(narrow.size()));
}

// ---------------------------------------------------------------------------------------------
// Text to floating point

double NumberConverter::ConvertStringToDouble(const char* in_text, bool in_strict)
{
    return ParseDouble(in_text, in_strict);
}

// Copied into a string because ParseDouble needs a terminating NUL, which in_text need not have at
// in_length.
double NumberConverter::ConvertStringToDouble(const char* in_text, unsigned int in_length, bool in_strict)
{
    const std::string text(in_text, in_length);
    return ParseDouble(text.c_str(), in_strict);
}

double NumberConverter::ConvertStringToDouble(const std::string& in_text, bool in_strict)
{
    return ParseDouble(in_text.c_str(), in_strict);
}

double NumberConverter::ConvertWStringToDouble(const varav_wstring& in_text, bool in_strict)
{
    // A temporary from GetAsUTF8 lives until the end of the full expression, so the pointer stays
    // valid while ParseDouble runs.
    return ParseDouble(in_text.GetAsUTF8().c_str(), in_strict);
}

float NumberConverter::ConvertStringToSingle(const char* in_text, bool in_strict)
{
    return ParseSingle(in_text, in_strict);
}

float NumberConverter::ConvertStringToSingle(const char* in_text, unsigned int in_length, bool in_strict)
{
    const std::string text(in_text, in_length);
    return ParseSingle(text.c_str(), in_strict);
}

float NumberConverter::ConvertStringToSingle(const std::string& in_text, bool in_strict)
{
    return ParseSingle(in_text.c_str(), in_strict);
}

float NumberConverter::ConvertWStringToSingle(const varav_wstring& in_text, bool in_strict)
{
    return ParseSingle(in_text.GetAsUTF8().c_str(), in_strict);
}

// The float and double specialisations replace the integer reader behind the general template with
// the floating-point one; strict mode is passed through unchanged.
template <> float NumberConverter::ConvertStringToType<float>(const char* in_text, unsigned int in_length, bool in_strict)
{
    return ConvertStringToSingle(in_text, in_length, in_strict);
}

template <> float NumberConverter::ConvertStringToType<float>(const char* in_text, bool in_strict)
{
    return ConvertStringToSingle(in_text, in_strict);
}

template <> float NumberConverter::ConvertStringToType<float>(const std::string& in_text, bool in_strict)
{
    return ConvertStringToSingle(in_text.data(), static_cast<unsigned int>(in_text.size()), in_strict);
}

template <> float NumberConverter::ConvertWStringToType<float>(const varav_wstring& in_text, bool in_strict)
{
    const std::string narrow = in_text.GetAsUTF8();
    return ConvertStringToSingle(narrow.data(), static_cast<unsigned int>(narrow.size()), in_strict);
}

template <> double NumberConverter::ConvertStringToType<double>(const char* in_text, unsigned int in_length, bool in_strict)
{
    return ConvertStringToDouble(in_text, in_length, in_strict);
}

template <> double NumberConverter::ConvertStringToType<double>(const char* in_text, bool in_strict)
{
    return ConvertStringToDouble(in_text, in_strict);
}

template <> double NumberConverter::ConvertStringToType<double>(const std::string& in_text, bool in_strict)
{
    return ConvertStringToDouble(in_text.data(), static_cast<unsigned int>(in_text.size()), in_strict);
}

template <> double NumberConverter::ConvertWStringToType<double>(const varav_wstring& in_text, bool in_strict)
{
    const std::string narrow = in_text.GetAsUTF8();
    return ConvertStringToDouble(narrow.data(), static_cast<unsigned int>(narrow.size()), in_strict);
}

// ---------------------------------------------------------------------------------------------
// Instances for every integer type; long and unsigned long as well, so that int64_t, size_t
// and the like work on either width.

#define VARAV_INTEGER_INSTANCES(TYPE)                                                                 \
    template char* NumberConverter::ConvertToString<TYPE>(TYPE, unsigned short, char*);              \
    template std::string NumberConverter::ConvertToString<TYPE>(TYPE);                                \
    template varav_wstring NumberConverter::ConvertToWString<TYPE>(TYPE);                             \
    template unsigned char NumberConverter::GetNumberOfDigits<TYPE>(TYPE);                            \
    template TYPE NumberConverter::ConvertStringToType<TYPE>(const char*, unsigned int, bool);        \
    template TYPE NumberConverter::ConvertStringToType<TYPE>(const char*, bool);                      \
    template TYPE NumberConverter::ConvertStringToType<TYPE>(const std::string&, bool);               \
    template TYPE NumberConverter::ConvertWStringToType<TYPE>(const varav_wstring&, bool);            \
    template TYPE NumberConverter::ConvertStringToIntegerTypeUnsafe<TYPE>(const char*, unsigned int); \
    template TYPE NumberConverter::ConvertStringToIntegerTypeUnsafe<TYPE>(const std::string&);        \
    template TYPE NumberConverter::ConvertWStringToIntegerTypeUnsafe<TYPE>(const varav_wstring&);     \
    template TYPE StringToInteger<TYPE, true>(const char*, unsigned int, bool);                       \
    template TYPE StringToInteger<TYPE, true>(const char*, bool);

// The member templates are defined in this source file, so a type can be used elsewhere only if it
// is listed here, and a new member template has to be added to the macro. Float and double are
// absent because their specialisations above are complete definitions; GetNumberOfDigits and the
// Unsafe readers exist for integers only.
VARAV_INTEGER_INSTANCES(signed char)
VARAV_INTEGER_INSTANCES(unsigned char)
VARAV_INTEGER_INSTANCES(short)
VARAV_INTEGER_INSTANCES(unsigned short)
VARAV_INTEGER_INSTANCES(int)
VARAV_INTEGER_INSTANCES(unsigned int)
VARAV_INTEGER_INSTANCES(long)
VARAV_INTEGER_INSTANCES(unsigned long)
VARAV_INTEGER_INSTANCES(long long)
VARAV_INTEGER_INSTANCES(unsigned long long)

#undef VARAV_INTEGER_INSTANCES

} // namespace Support
} // namespace Varav
