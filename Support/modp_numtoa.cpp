// Digits are produced with integer arithmetic, least significant first, and the text is
// reversed in place at the end. Only values outside the range that the integer path covers
// go to the C library's formatting.
#include "Support/modp_numtoa.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{

// 10^0 to 10^15 and 10^0 to 10^-15, indexed by a precision of 0 to 15.
const double powers10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const double inverse_powers10[16] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                     1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
const uint64_t integer_powers10[16] = {1ULL,           10ULL,           100ULL,           1000ULL,
                                       10000ULL,       100000ULL,       1000000ULL,       10000000ULL,
                                       100000000ULL,   1000000000ULL,   10000000000ULL,   100000000000ULL,
                                       1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
                                       1000000000000000ULL};

const double THRESHOLD_MAX = 2147483647.0;

void strreverse(char* begin, char* end)
{
    while (end > begin)
    {
        char c = *end;
        *end-- = *begin;
        *begin++ = c;
    }
}

// The C library's formatting in the "C" locale, so that the decimal point is always ".",
// whatever the application set; the switch is per thread.
size_t FormatWithLibrary(char* buffer, const char* format, int precision, double value)
{
    static locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = static_cast<locale_t>(0);
    if (s_cLocale != static_cast<locale_t>(0))
    {
        previous = uselocale(s_cLocale);
    }
    // The longest text, "-1.79769313486232e+308" and the like, has 22 characters.
    char text[48];
    int length = std::snprintf(text, sizeof(text), format, precision, value);
    if (previous != static_cast<locale_t>(0))
    {
        uselocale(previous);
    }
    if (length < 0)
    {
        length = 0;
    }
    std::memcpy(buffer, text, static_cast<size_t>(length) + 1);
    return static_cast<size_t>(length);
}

size_t WriteUnsigned(uint64_t value, bool negative, char* buffer)
{
    char* out = buffer;
    do
    {
        *out++ = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative)
    {
        *out++ = '-';
    }
    *out = '\0';
    strreverse(buffer, out - 1);
    return static_cast<size_t>(out - buffer);
}

int CountDigits(uint64_t value)
{
    int digits = 0;
    while (value != 0)
    {
        ++digits;
        value /= 10;
    }
    return digits;
}

enum FractionStyle
{
    KEEP_TRAILING_ZEROS,
    DROP_TRAILING_ZEROS
};

// The fixed-point writer shared by the three double formatters: `decimals` digits after the
// point, the fraction rounded to nearest (an exact half of an odd or zero fraction going up,
// an exact half of a whole number going to the even neighbour).
size_t WriteFixed(double magnitude, bool negative, int decimals, FractionStyle style, char* buffer)
{
    uint64_t whole = static_cast<uint64_t>(magnitude);
    long double scaled = static_cast<long double>(magnitude - static_cast<double>(whole)) * powers10[decimals];
    uint64_t frac = static_cast<uint64_t>(scaled);
    long double rest = scaled - static_cast<long double>(static_cast<double>(frac));
    if (rest > 0.5L)
    {
        ++frac;
        if (frac >= integer_powers10[decimals])
        {
            frac = 0;
            ++whole;
        }
    }
    else if (rest == 0.5L && (frac == 0 || (frac & 1)))
    {
        ++frac;
        if (decimals > 0 && frac >= integer_powers10[decimals])
        {
            frac = 0;
            ++whole;
        }
    }

    char* out = buffer;
    if (decimals == 0)
    {
        double half = magnitude - static_cast<double>(whole);
        if (half > 0.5 || (half == 0.5 && (whole & 1)))
        {
            ++whole;
        }
    }
    else if (frac != 0 || style == KEEP_TRAILING_ZEROS)
    {
        int count = decimals;
        bool leading = style == DROP_TRAILING_ZEROS;
        do
        {
            --count;
            char digit = static_cast<char>('0' + frac % 10);
            // Built backwards: the trailing zeros of the fraction come first.
            if (!leading || digit != '0')
            {
                leading = false;
                *out++ = digit;
            }
            frac /= 10;
        } while (count > 0);
        *out++ = '.';
    }
    do
    {
        *out++ = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
    {
        *out++ = '-';
    }
    *out = '\0';
    strreverse(buffer, out - 1);
    return static_cast<size_t>(out - buffer);
}

} // namespace

extern "C" {

size_t modp_itoa10(int32_t value, char* buffer)
{
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    return WriteUnsigned(magnitude, value < 0, buffer);
}

size_t modp_uitoa10(uint32_t value, char* buffer)
{
    return WriteUnsigned(value, false, buffer);
}

size_t modp_litoa10(int64_t value, char* buffer)
{
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return WriteUnsigned(magnitude, value < 0, buffer);
}

size_t modp_ulitoa10(uint64_t value, char* buffer)
{
    return WriteUnsigned(value, false, buffer);
}

size_t modp_dtoa(double value, char* buffer, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;
    bool negative = value < 0;
    double magnitude = negative ? -value : value;
    if (!(magnitude <= THRESHOLD_MAX && magnitude >= inverse_powers10[decimals]))
    {
        return FormatWithLibrary(buffer, "%.*e", 6, value);
    }
    return WriteFixed(magnitude, negative, decimals, KEEP_TRAILING_ZEROS, buffer);
}

size_t modp_dtoa2(double value, char* buffer, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;
    bool negative = value < 0;
    double magnitude = negative ? -value : value;
    if (!(magnitude <= THRESHOLD_MAX && magnitude >= inverse_powers10[decimals]))
    {
        return FormatWithLibrary(buffer, "%.*g", decimals, value);
    }
    return WriteFixed(magnitude, negative, decimals, DROP_TRAILING_ZEROS, buffer);
}

size_t modp_dtoa3(double value, char* buffer, unsigned short precision)
{
    int digitsWanted = precision > 15 ? 15 : precision;
    bool negative = value < 0;
    // A negative zero is not below zero: it keeps its sign through the fallback.
    double magnitude = negative ? -value : value;
    if (!(magnitude <= THRESHOLD_MAX && magnitude >= inverse_powers10[digitsWanted]))
    {
        if (std::isfinite(value))
        {
            // The same text as "%.*g" in the C locale (22 characters at most), without the
            // formatter and its locale.
            char* const end = std::to_chars(buffer, buffer + 23, value, std::chars_format::general, digitsWanted).ptr;
            *end = 0;
            return static_cast<size_t>(end - buffer);
        }
        return FormatWithLibrary(buffer, "%.*g", digitsWanted, value);
    }
    // The precision counts the digits of the whole part too.
    int wholeDigits = CountDigits(static_cast<uint64_t>(magnitude));
    if (wholeDigits > digitsWanted)
    {
        wholeDigits = digitsWanted;
    }
    return WriteFixed(magnitude, negative, digitsWanted - wholeDigits, DROP_TRAILING_ZEROS, buffer);
}

} // extern "C"
