/*
 * Checks the text that NumberConverter produces for integers, doubles and floats, and the values
 * or errors it gives when it reads text. Most tests walk a table and send each row through several
 * equivalent entry points (narrow string, wide string, caller's buffer, counted or NUL-terminated
 * text), so one expected string holds them to the same answer. Failures are compared as text as
 * well: Outcome runs a call and turns a thrown conversion error into a "!Key" string, ParseAs
 * picks the integer parser for a type letter and a form, and DoubleText prints a parsed double
 * with enough digits to identify it. The tests share only these helpers and constant key strings,
 * so they can run in any order.
 */
#include "Support/NumberConverter.h"

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

using Varav::Support::ErrorException;
using Varav::Support::NumberConversionInvalidDataException;
using Varav::Support::NumberConversionOutOfRangeException;
using Varav::Support::NumberConverter;
using Varav::Support::varav_wstring;

namespace
{

// "value", or "!Key" or "!Key(parameter)" for a thrown number conversion error; "?" marks an
// exception of the wrong class.
std::string Outcome(const std::function<std::string()>& in_call)
{
    // Handlers are tried in order, so the general ErrorException handler has to stay last; placed
    // first, it would take any derived error before its key could be read. An exception of an
    // unrelated class leaves this function and fails the test through the framework.
    try
    {
        return in_call();
    }
    catch (const NumberConversionInvalidDataException& e)
    {
        std::string text = "!" + e.GetMessageKeyOrText().GetAsUTF8();
        // The two directions differ here: a failed format into a buffer is expected as a bare
        // "!NumToStrConvFailed", while a failed parse carries the rejected text, as in
        // "!StrToNumConvFailed(12abc)".
        if (e.HasMessageParams())
        {
            // A flagged but empty parameter list prints as "()", the same as a single empty
            // parameter, so the first element is not read from an empty list.
            text += "(" + (e.GetMessageParams().empty() ? std::string() : e.GetMessageParams()[0].GetAsUTF8()) + ")";
        }
        return text;
    }
    catch (const NumberConversionOutOfRangeException& e)
    {
        // The range error is read without a check, so this handler relies on such an error
        // carrying at least one parameter.
        return "!" + e.GetMessageKeyOrText().GetAsUTF8() + "(" + e.GetMessageParams()[0].GetAsUTF8() + ")";
    }
    catch (const ErrorException&)
    {
        return "?";
    }
}

// ---------------------------------------------------------------------------------------------
// Integers to text

TEST(NumberConverterFormat, IntegersEveryForm)
{
    // One row holds the same value as three deferred calls, so that each runs inside the loop
    // under the trace of its own row.
    struct Case
    {
        std::function<std::string()> narrow;
        std::function<varav_wstring()> wide;
        std::function<std::string()> buffer;
        const char* expected;
    };
    // Scratch space shared by the buffer lambdas through their reference capture. Each lambda
    // copies its result into a std::string before it returns, so the next row may overwrite the
    // array. It must outlive the table below.
    char b[32];
    // Rows sit mostly at the ends of each type's range, where negation or a digit count is
    // likeliest to go wrong: -128, -32768, -2147483648 and the largest unsigned values. The named
    // functions and the template forms are mixed across the columns.
    const Case kCases[] = {
        {[] { return NumberConverter::ConvertInt32ToString(0); }, [] { return NumberConverter::ConvertInt32ToWString(0); },
         [&b] { return std::string(NumberConverter::ConvertInt32ToString(0, 32, b)); }, "0"},
        {[] { return NumberConverter::ConvertIntNativeToString(-1); },
         [] { return NumberConverter::ConvertIntNativeToWString(-1); },
         [&b] { return std::string(NumberConverter::ConvertToString<int>(-1, 32, b)); }, "-1"},
        {[] { return NumberConverter::ConvertInt8ToString(static_cast<signed char>(127)); },
         [] { return NumberConverter::ConvertInt8ToWString(127); },
         [&b] { return std::string(NumberConverter::ConvertInt8ToString(static_cast<signed char>(127), 32, b)); },
         "127"},
        {[] { return NumberConverter::ConvertToString<signed char>(-128); },
         [] { return NumberConverter::ConvertToWString<signed char>(-128); },
         [&b] { return std::string(NumberConverter::ConvertInt8ToString(static_cast<signed char>(-128), 32, b)); },
         "-128"},
        {[] { return NumberConverter::ConvertUInt8ToString(static_cast<unsigned char>(255)); },
         [] { return NumberConverter::ConvertUInt8ToWString(255); },
         [&b] { return std::string(NumberConverter::ConvertToString<unsigned char>(255, 32, b)); }, "255"},
        {[] { return NumberConverter::ConvertInt16ToString(static_cast<short>(-32768)); },
         [] { return NumberConverter::ConvertInt16ToWString(-32768); },
         [&b] { return std::string(NumberConverter::ConvertToString<short>(-32768, 32, b)); }, "-32768"},
        {[] { return NumberConverter::ConvertUInt16ToString(static_cast<unsigned short>(65535)); },
         [] { return NumberConverter::ConvertUInt16ToWString(65535); },
         [&b] { return std::string(NumberConverter::ConvertUInt16ToString(static_cast<unsigned short>(65535), 32, b)); },
         "65535"},
        {[] { return NumberConverter::ConvertInt32ToString(std::numeric_limits<int>::min()); },
         [] { return NumberConverter::ConvertToWString<int>(std::numeric_limits<int>::min()); },
         [&b] { return std::string(NumberConverter::ConvertInt32ToString(std::numeric_limits<int>::min(), 32, b)); },
         "-2147483648"},
        {[] { return NumberConverter::ConvertUIntNativeToString(4294967295u); },
         [] { return NumberConverter::ConvertUIntNativeToWString(4294967295u); },
         [&b] { return std::string(NumberConverter::ConvertUInt32ToString(4294967295u, 32, b)); }, "4294967295"},
        {[] { return NumberConverter::ConvertUInt32ToString(1234567890u); },
         [] { return NumberConverter::ConvertUInt32ToWString(1234567890u); },
         [&b] { return std::string(NumberConverter::ConvertToString<unsigned int>(1234567890u, 32, b)); },
         "1234567890"},
        {[] { return NumberConverter::ConvertInt64ToString(std::numeric_limits<long long>::min()); },
         [] { return NumberConverter::ConvertInt64ToWString(std::numeric_limits<long long>::min()); },
         [&b] { return std::string(NumberConverter::ConvertToString<long long>(std::numeric_limits<long long>::min(), 32, b)); },
         "-9223372036854775808"},
        {[] { return NumberConverter::ConvertToString<long long>(9223372036854775807LL); },
         [] { return NumberConverter::ConvertToWString<long long>(9223372036854775807LL); },
         [&b] { return std::string(NumberConverter::ConvertInt64ToString(9223372036854775807LL, 32, b)); },
         "9223372036854775807"},
        {[] { return NumberConverter::ConvertUInt64ToString(18446744073709551615ULL); },
         [] { return NumberConverter::ConvertUInt64ToWString(18446744073709551615ULL); },
         [&b] { return std::string(NumberConverter::ConvertUInt64ToString(18446744073709551615ULL, 32, b)); },
         "18446744073709551615"},
        {[] { return NumberConverter::ConvertToString(static_cast<int64_t>(-1000000007)); },
         [] { return NumberConverter::ConvertToWString(static_cast<uint64_t>(1000000007)); },
         [&b] { return std::string(NumberConverter::ConvertToString(static_cast<int64_t>(-100), 32, b)); },
         "-1000000007"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, c.narrow());
        // The last row holds three different values: -1000000007 for the narrow call, 1000000007
        // for the wide one and -100 for the buffer. Only the narrow result matches its expected
        // text, so the other two are skipped here and checked after the loop.
        if (std::string(c.expected) != "-1000000007")
        {
            EXPECT_EQ(c.expected, c.wide().GetAsUTF8());
            EXPECT_EQ(c.expected, c.buffer());
        }
    }
    EXPECT_EQ("1000000007", NumberConverter::ConvertToWString(static_cast<uint64_t>(1000000007)).GetAsUTF8());
    EXPECT_EQ("-100", std::string(NumberConverter::ConvertToString(static_cast<int64_t>(-100), 32, b)));
}

// The length argument counts the closing NUL. "42" therefore needs 3 and fails with 2, and "-42"
// needs 4 because the sign takes a place too.
TEST(NumberConverterFormat, BufferFormsAreRightAlignedAndChecked)
{
    struct Case
    {
        // Takes the buffer as a parameter, so every row gets a fresh array from the loop instead
        // of sharing one.
        std::function<std::string(char*)> call;
        const char* expected;
    };
    // Rows come mostly in pairs, the smallest length that works and the one just below it. The
    // most negative 32-bit and 64-bit values report a short buffer with another key and with the
    // number as its parameter, whereas -128 as an 8-bit value gives the ordinary
    // "!NumToStrConvFailed".
    const Case kCases[] = {
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(42, 3, b)); }, "42"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(42, 2, b)); }, "!NumToStrConvFailed"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(-42, 4, b)); }, "-42"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(-42, 3, b)); }, "!NumToStrConvFailed"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(0, 2, b)); }, "0"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(0, 1, b)); }, "!NumToStrConvFailed"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(5, 0, b)); }, "!NumToStrConvFailed"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(std::numeric_limits<int>::min(), 12, b)); },
         "-2147483648"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt32ToString(std::numeric_limits<int>::min(), 11, b)); },
         "!StrToNumConvFailed(-2147483648)"},
        {[](char* b) {
             // The text is a sign and 19 digits, 20 characters, so it needs a length of 21 and 20
             // is one short.
             return std::string(NumberConverter::ConvertInt64ToString(std::numeric_limits<long long>::min(), 20, b));
         },
         "!StrToNumConvFailed(-9223372036854775808)"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt8ToString(static_cast<signed char>(-128), 5, b)); },
         "-128"},
        {[](char* b) { return std::string(NumberConverter::ConvertInt8ToString(static_cast<signed char>(-128), 4, b)); },
         "!NumToStrConvFailed"},
        {[](char* b) { return std::string(NumberConverter::ConvertUInt64ToString(18446744073709551615ULL, 21, b)); },
         "18446744073709551615"},
        {[](char* b) { return std::string(NumberConverter::ConvertUInt64ToString(18446744073709551615ULL, 20, b)); },
         "!NumToStrConvFailed"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        // Larger than the largest length passed in the table, 21, so the refusals come from the
        // length argument and not from the real size of the array.
        char buffer[32];
        EXPECT_EQ(c.expected, Outcome([&] { return c.call(buffer); }));
    }

    // The text ends at length - 1; what stands in front of it is left alone.
    char buffer[4] = {'x', 'y', 'z', 'w'};
    // With length 4 the NUL goes to index 3 and the single digit to index 2. Callers must use the
    // returned pointer, since the start of the buffer still holds its old bytes.
    char* text = NumberConverter::ConvertInt32ToString(7, 4, buffer);
    EXPECT_EQ(buffer + 2, text);
    EXPECT_EQ('x', buffer[0]);
    EXPECT_EQ('y', buffer[1]);
    EXPECT_EQ('7', buffer[2]);
    EXPECT_EQ('\0', buffer[3]);

    // Zero-padded milliseconds: a pre-filled buffer and a right-aligned value.
    char millis[] = "000";
    // Length 4 covers the three zeros and their NUL. The 7 replaces only the last zero, so the
    // text is read from the start of the array and the returned pointer is not needed. A value of
    // 42 would give "042" in the same way.
    NumberConverter::ConvertToString<unsigned short>(7, 4, millis);
    EXPECT_STREQ("007", millis);

    // Ten digits and the NUL fill these 11 characters exactly.
    char trusted[11];
    EXPECT_STREQ("4294967295", (Varav::Support::UIntegerToString<unsigned int, true>(4294967295u, 11, trusted)));
}

// The sign is not counted: -9 has one digit and -10 has two. Code that sizes a buffer from this
// number must add room for a minus sign and the NUL.
TEST(NumberConverterFormat, NumberOfDigits)
{
    EXPECT_EQ(1, NumberConverter::GetNumberOfDigits<int>(0));
    EXPECT_EQ(1, NumberConverter::GetNumberOfDigits<int>(-9));
    EXPECT_EQ(2, NumberConverter::GetNumberOfDigits<int>(-10));
    // The most negative value has no positive counterpart in its own type, so its digits can't be
    // counted by simply negating it as an int.
    EXPECT_EQ(10, NumberConverter::GetNumberOfDigits<int>(std::numeric_limits<int>::min()));
    EXPECT_EQ(10, NumberConverter::GetNumberOfDigits<unsigned int>(4294967295u));
    EXPECT_EQ(19, NumberConverter::GetNumberOfDigits<long long>(std::numeric_limits<long long>::min()));
    EXPECT_EQ(19, NumberConverter::GetNumberOfDigits<long long>(std::numeric_limits<long long>::max()));
    EXPECT_EQ(20, NumberConverter::GetNumberOfDigits<unsigned long long>(18446744073709551615ULL));
    EXPECT_EQ(3, NumberConverter::GetNumberOfDigits<signed char>(-128));
    EXPECT_EQ(3, NumberConverter::GetNumberOfDigits<unsigned char>(255));
    EXPECT_EQ(5, NumberConverter::GetNumberOfDigits<short>(-32768));
    // 10000 and 9999 lie on either side of a power of ten, where a comparison off by one would
    // give the wrong count.
    EXPECT_EQ(5, NumberConverter::GetNumberOfDigits<unsigned short>(10000));
    EXPECT_EQ(4, NumberConverter::GetNumberOfDigits<unsigned short>(9999));
    EXPECT_EQ(1, Varav::Support::ComputeDecimalDegits(static_cast<unsigned char>(9)));
    EXPECT_EQ(2, Varav::Support::ComputeDecimalDegits(static_cast<unsigned long long>(10)));
}

// ---------------------------------------------------------------------------------------------
// Floating point to text

TEST(NumberConverterFormat, Doubles)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    // This form keeps at most 15 significant digits, drops trailing zeros and writes exponents
    // with at least three digits. 1e15 already takes the exponent form, while 1e-15 is still
    // written out in full and 1e-16 is not. 1234567890.1234567 has ten digits before the point, so
    // five remain after it: 1234567890.12346. Negative zero keeps its sign.
    const Case kCases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {2147483647.0, "2147483647"},
        {2147483648.0, "2147483648"},
        {2147483647.5, "2147483647.5"},
        {1e15, "1e+015"},
        {1e20, "1e+020"},
        {1e100, "1e+100"},
        {1e-15, "0.000000000000001"},
        {1e-16, "1e-016"},
        {1.5e-17, "1.5e-017"},
        {123456789012345678.0, "1.23456789012346e+017"},
        {12345.678901234567, "12345.6789012346"},
        {1234567890.1234567, "1234567890.12346"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {1e308, "1e+308"},
        {-2.2250738585072014e-308, "-2.2250738585072e-308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "INFINITY"},
        {-std::numeric_limits<double>::infinity(), "-INFINITY"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberConverter::ConvertDouble64ToString(c.value));
        EXPECT_EQ(c.expected, NumberConverter::ConvertToString<double>(c.value));
        EXPECT_EQ(c.expected, NumberConverter::ConvertDouble64ToWString(c.value).GetAsUTF8());
        EXPECT_EQ(c.expected, NumberConverter::ConvertToWString<double>(c.value).GetAsUTF8());
        // In exponent form the longest text is a sign, 15 digits, a point and five exponent
        // characters, 22 in all, and the NUL makes 23.
        char buffer[23];
        size_t length = NumberConverter::ConvertDouble64ToCharArray(c.value, buffer);
        EXPECT_EQ(c.expected, std::string(buffer));
        // The returned length leaves out the NUL, which is why one is added for the exact-fit call
        // below.
        EXPECT_EQ(std::strlen(c.expected), length);
        char exact[32];
        // Comparing two char pointers with EXPECT_EQ compares addresses, not text. When the length
        // fits exactly, the text has to begin at the start of the buffer; the characters are
        // checked on the next line.
        EXPECT_EQ(exact, NumberConverter::ConvertToString<double>(c.value, static_cast<unsigned short>(length + 1), exact));
        EXPECT_EQ(c.expected, std::string(exact));
    }
}

// The shortest form names the double exactly: the fewest digits that read back as it, where the
// 15-digit form names another double (2^64 as 18446744073709600000).
TEST(NumberConverterFormat, ShortestDoublesReadBackAsThemselves)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    // The number of digits varies with the value: 0.1 needs one, 0.30000000000000004 needs 17.
    // Exponents here have at least two digits (1e+22, 1.2e-05), unlike the three of the 15-digit
    // form. The float 0.1f widened to double is not the double 0.1, so it comes out as
    // 0.10000000149011612.
    const Case kCases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {3.141592653589793, "3.141592653589793"},
        {9007199254740992.0, "9.007199254740992e+15"},
        {18446744073709551616.0, "1.8446744073709552e+19"},
        {1e22, "1e+22"},
        {0.0001, "0.0001"},
        {1.2e-05, "1.2e-05"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "INFINITY"},
        {-std::numeric_limits<double>::infinity(), "-INFINITY"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberConverter::ConvertDouble64ToShortestString(c.value));
    }
    // Doubles of every exponent from a fixed sequence: each text reads back as its double, and
    // one significant digit fewer, rounded, names another double.
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence is the same on
        // every run and a failing value can be reproduced.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double value = 0;
        // The mask clears the sign bit and the lowest exponent bit. The exponent field can then
        // never be all ones, so no infinity or NaN appears; a NaN would fail the comparison below,
        // as it is unequal even to itself.
        const uint64_t bits = state & 0x7FEFFFFFFFFFFFFFULL;
        // Copying the bytes reinterprets the bit pattern without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&value, &bits, sizeof(value));
        const std::string text = NumberConverter::ConvertDouble64ToShortestString(value);
        // strtod serves as an independent reader, so a fault shared by the converter's own
        // formatter and parser can't cancel itself out.
        ASSERT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
        // Counts significant digits only: the exponent is cut off and zeros before the first
        // nonzero digit are skipped. "0.0012" and "1.2e-05" both count as 2. Without an 'e', find
        // returns npos and the whole text is scanned.
        size_t digits = 0;
        for (const char c : text.substr(0, text.find('e')))
        {
            digits += ((c >= '0') && (c <= '9') && ((0 != digits) || ('0' != c))) ? 1 : 0;
        }
        // 17 significant digits are enough to identify any double, so a longer text can't be the
        // shortest.
        ASSERT_GE(17u, digits) << text;
        // A one-digit text can't lose a digit, and the precision passed below would become
        // negative.
        if (digits > 1)
        {
            char fewer[40];
            // The precision of %e counts the digits after the point, and one more stands before
            // it. Digits minus 2 therefore prints one significant digit fewer: for a 17-digit text
            // the precision is 15, which gives 16 digits.
            std::snprintf(fewer, sizeof(fewer), "%.*e", static_cast<int>(digits) - 2, value);
            ASSERT_NE(value, std::strtod(fewer, nullptr)) << text << " and " << fewer;
        }
    }
}

TEST(NumberConverterFormat, Floats)
{
    struct Case
    {
        float value;
        const char* expected;
    };
    // Floats are rounded to seven significant digits, as 3.14159274 to 3.141593, yet 16777216
    // keeps all eight of its digits and 3e9 takes the exponent form. The two values ending in .5
    // are exact ties that go to the even neighbour: 1234567.5 rounds up and 1234568.5 rounds down,
    // both to 1234568.
    const Case kCases[] = {
        {0.1f, "0.1"},
        {3.14159274f, "3.141593"},
        {16777216.0f, "16777216"},
        {1234567.5f, "1234568"},
        {1234568.5f, "1234568"},
        {1e-8f, "1e-008"},
        {3e9f, "3e+009"},
        {-3.4028235e38f, "-3.402823e+038"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "INFINITY"},
        {-std::numeric_limits<float>::infinity(), "-INFINITY"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, NumberConverter::ConvertDouble32ToString(c.value));
        EXPECT_EQ(c.expected, NumberConverter::ConvertToString<float>(c.value));
        EXPECT_EQ(c.expected, NumberConverter::ConvertDouble32ToWString(c.value).GetAsUTF8());
        // The longest row, "-3.402823e+038", has 14 characters, so 15 with the NUL is an exact
        // fit.
        char buffer[15];
        EXPECT_EQ(std::strlen(c.expected), NumberConverter::ConvertDouble32ToCharArray(c.value, buffer));
        EXPECT_EQ(c.expected, std::string(buffer));
    }
}

// The floating-point buffer forms honour their length: a buffer too small for the text and its
// NUL is refused, not overrun.
TEST(NumberConverterFormat, RealBufferFormsRefuseShortBuffers)
{
    char buffer[32];
    // A known filler makes a write to the buffer visible after a refused call.
    std::memset(buffer, 'x', sizeof(buffer));
    // "1e+015" has six characters and needs 7 with its NUL. At 6 the call must throw, and the
    // first byte must still be the filler.
    EXPECT_EQ("!NumToStrConvFailed", Outcome([&] { return std::string(NumberConverter::ConvertToString<double>(1e15, 6, buffer)); }));
    EXPECT_EQ('x', buffer[0]);
    EXPECT_EQ("1e+015", Outcome([&] { return std::string(NumberConverter::ConvertToString<double>(1e15, 7, buffer)); }));
    // The special words obey the length as well: "NaN" needs 4 and "-INFINITY" needs 10, so 3 and
    // 9 are each one short.
    EXPECT_EQ("!NumToStrConvFailed",
              Outcome([&] { return std::string(NumberConverter::ConvertToString<double>(std::nan(""), 3, buffer)); }));
    EXPECT_EQ("!NumToStrConvFailed",
              Outcome([&] { return std::string(NumberConverter::ConvertToString<float>(-INFINITY, 9, buffer)); }));
    EXPECT_EQ("-INFINITY", Outcome([&] { return std::string(NumberConverter::ConvertToString<float>(-INFINITY, 10, buffer)); }));
    // Zero length leaves no room even for the NUL and must be refused; subtracting one from it in
    // an unsigned type would wrap to a huge size.
    EXPECT_EQ("!NumToStrConvFailed", Outcome([&] { return std::string(NumberConverter::ConvertToString<float>(0.5f, 0, buffer)); }));
}

TEST(NumberConverterFormat, IsNan)
{
    EXPECT_TRUE(NumberConverter::IsNan(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(NumberConverter::IsNan(std::numeric_limits<float>::quiet_NaN()));
    // Infinity has the same all-ones exponent field as NaN and differs only in its zero fraction,
    // so a check of the exponent alone would fail here.
    EXPECT_FALSE(NumberConverter::IsNan(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(NumberConverter::IsNan(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(NumberConverter::IsNan(1.0));
}

// ---------------------------------------------------------------------------------------------
// Text to integers

enum Form
{
    // The ways to hand over the text: pointer with length, pointer up to the NUL, std::string, and
    // wide string. Traces print the form as its number, so COUNTED shows as 0 and WIDE as 3.
    COUNTED,
    TERMINATED,
    STD_STRING,
    WIDE
};

// One named operation of a type in one form; the result as decimal text.
std::string ParseAs(char in_type, Form in_form, const std::string& in_text, bool in_strict)
{
    // Points into in_text, which outlives the call. When the text contains a NUL, the terminated
    // form stops there, while the length below still counts the characters after it.
    const char* t = in_text.c_str();
    unsigned int n = static_cast<unsigned int>(in_text.size());
    varav_wstring w(in_text);
    return Outcome([&]() -> std::string {
        // A lowercase letter picks a signed type and an uppercase one its unsigned counterpart.
        // The default branch serves 'L', but a mistyped letter would land there too and be parsed
        // as unsigned 64-bit.
        switch (in_type)
        {
        case 'b':
            // Only the chosen branch of the conditional is evaluated, so one parser runs per call.
            // to_string promotes the 8-bit result to int, so 65 comes out as "65" and not as the
            // letter A.
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToInt8(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToInt8(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToInt8(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToInt8(w, in_strict));
        case 'B':
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToUInt8(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToUInt8(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToUInt8(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToUInt8(w, in_strict));
        case 's':
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToInt16(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToInt16(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToInt16(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToInt16(w, in_strict));
        case 'S':
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToUInt16(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToUInt16(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToUInt16(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToUInt16(w, in_strict));
        case 'i':
            // The terminated form goes through the IntNative name and the others through Int32, so
            // the 'i' rows cover both names. The 'I' case mixes the two spellings in a similar
            // way.
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToInt32(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToIntNative(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToInt32(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToInt32(w, in_strict));
        case 'I':
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToUInt32(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToUInt32(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToUIntNative(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToUIntNative(w, in_strict));
        case 'l':
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToInt64(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToInt64(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToInt64(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToInt64(w, in_strict));
        default:
            return std::to_string(in_form == COUNTED      ? NumberConverter::ConvertStringToUInt64(t, n, in_strict)
                                  : in_form == TERMINATED ? NumberConverter::ConvertStringToUInt64(t, in_strict)
                                  : in_form == STD_STRING ? NumberConverter::ConvertStringToUInt64(in_text, in_strict)
                                                          : NumberConverter::ConvertWStringToUInt64(w, in_strict));
        }
    });
}

// The "!" matches the prefix that Outcome adds and tells an expected error from an expected value.
// The parameter is left out, because it depends on the text of the row.
const char* const INVALID = "!StrToNumConvFailed";
const char* const OVERFLOW_KEY = "!StrToNumConvFailedOverflow";
const char* const UNDERFLOW_KEY = "!StrToNumConvFailedUnderflow";
const char* const UNSIGNED_KEY = "!StrToNumConvFailedUnsigned";

// Cases that every form of a type treats alike.
TEST(NumberConverterParse, IntegersInEveryForm)
{
    struct Case
    {
        char type;
        const char* text;
        const char* strict;  // value or "!Key"; the parameter is the text
        // Lenient mode forgives trailing characters, not range errors. For 'B', "300x" is invalid
        // in strict mode because of the x, while lenient mode stops at the x with 300, which is
        // above 255, and reports overflow. Unsigned types refuse a minus sign even for "-0".
        // Leading zeros don't count towards overflow, so a very long text can still be in range.
        const char* lenient;
    };
    const Case kCases[] = {
        {'i', "123", "123", "123"},
        {'i', "+7", "7", "7"},
        {'i', "007", "7", "7"},
        {'i', "-0", "0", "0"},
        {'i', " 12", INVALID, "0"},
        {'i', "12 ", INVALID, "12"},
        {'i', "12abc", INVALID, "12"},
        {'i', "+", INVALID, "0"},
        {'i', "-", INVALID, "0"},
        {'i', "2147483647", "2147483647", "2147483647"},
        {'i', "2147483648", OVERFLOW_KEY, OVERFLOW_KEY},
        {'i', "-2147483648", "-2147483648", "-2147483648"},
        {'i', "-2147483649", UNDERFLOW_KEY, UNDERFLOW_KEY},
        {'b', "127", "127", "127"},
        {'b', "128", OVERFLOW_KEY, OVERFLOW_KEY},
        {'b', "-128", "-128", "-128"},
        {'b', "-129", UNDERFLOW_KEY, UNDERFLOW_KEY},
        {'B', "255", "255", "255"},
        {'B', "256", OVERFLOW_KEY, OVERFLOW_KEY},
        {'B', "300x", INVALID, OVERFLOW_KEY},
        {'s', "-32768", "-32768", "-32768"},
        {'s', "32768", OVERFLOW_KEY, OVERFLOW_KEY},
        {'S', "65535", "65535", "65535"},
        {'S', "65536", OVERFLOW_KEY, OVERFLOW_KEY},
        {'I', "4294967295", "4294967295", "4294967295"},
        {'I', "4294967296", OVERFLOW_KEY, OVERFLOW_KEY},
        {'I', "-5", UNSIGNED_KEY, UNSIGNED_KEY},
        {'I', "-0", UNSIGNED_KEY, UNSIGNED_KEY},
        {'l', "9223372036854775807", "9223372036854775807", "9223372036854775807"},
        {'l', "9223372036854775808", OVERFLOW_KEY, OVERFLOW_KEY},
        {'l', "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"},
        {'l', "-9223372036854775809", UNDERFLOW_KEY, UNDERFLOW_KEY},
        {'l', "99999999999999999999x", INVALID, OVERFLOW_KEY},
        {'L', "18446744073709551615", "18446744073709551615", "18446744073709551615"},
        {'L', "18446744073709551616", OVERFLOW_KEY, OVERFLOW_KEY},
        {'L', "00000000000000000000000000018446744073709551615", "18446744073709551615", "18446744073709551615"},
    };
    const Form kForms[] = {COUNTED, TERMINATED, STD_STRING, WIDE};
    for (const Case& c : kCases)
    {
        for (Form form : kForms)
        {
            SCOPED_TRACE(std::string(1, c.type) + " [" + c.text + "] form " + std::to_string(form));
            for (bool strict : {true, false})
            {
                std::string expected = strict ? c.strict : c.lenient;
                // Relies on table entries never being empty. A value is compared as it stands; a
                // key first gets the source text as its parameter, so "128" for 'b' becomes
                // "!StrToNumConvFailedOverflow(128)".
                if (expected[0] == '!')
                {
                    expected += std::string("(") + c.text + ")";
                }
                EXPECT_EQ(expected, ParseAs(c.type, form, c.text, strict)) << (strict ? "strict" : "lenient");
            }
        }
    }
}

// Where the counted and the NUL-terminated cores differ.
TEST(NumberConverterParse, CountedAndTerminatedForms)
{
    struct Case
    {
        char type;
        Form form;
        // A std::string keeps an embedded NUL together with its length; a plain C string would
        // already end there.
        std::string text;
        bool strict;
        const char* expected;
    };
    // The std::string and wide forms don't behave alike across types. For 'i' an empty text gives
    // 0 in lenient mode, as in the terminated form, while for 'l' it is refused, as in the counted
    // form. The same split shows with "12" followed by a NUL: strict 'i' accepts the std::string,
    // strict 'l' does not.
    const Case kCases[] = {
        // Empty text: the counted forms refuse it in both modes.
        {'i', COUNTED, "", false, "!StrToNumConvFailed()"},
        {'i', COUNTED, "", true, "!StrToNumConvFailed()"},
        {'i', TERMINATED, "", false, "0"},
        {'i', TERMINATED, "", true, "!StrToNumConvFailed()"},
        {'i', STD_STRING, "", false, "0"},
        {'i', WIDE, "", false, "0"},
        {'l', STD_STRING, "", false, "!StrToNumConvFailed()"},
        {'l', WIDE, "", false, "!StrToNumConvFailed()"},
        // A lone minus sign for an unsigned type.
        {'I', COUNTED, "-", false, "!StrToNumConvFailedUnsigned(-)"},
        {'I', COUNTED, "-", true, "!StrToNumConvFailed(-)"},
        {'I', TERMINATED, "-", true, "!StrToNumConvFailedUnsigned(-)"},
        // A minus sign and a letter: the counted form looks at the rest first.
        {'I', COUNTED, "-5x", true, "!StrToNumConvFailed(-5x)"},
        {'I', COUNTED, "-5x", false, "!StrToNumConvFailedUnsigned(-5x)"},
        {'I', TERMINATED, "-5x", true, "!StrToNumConvFailedUnsigned(-5x)"},
        {'L', STD_STRING, "-5x", true, "!StrToNumConvFailed(-5x)"},
        // A NUL inside counted text is a non-digit; terminated text ends there.
        {'i', COUNTED, std::string("12\0", 3), true, "!StrToNumConvFailed(12)"},
        {'i', COUNTED, std::string("12\0", 3), false, "12"},
        {'i', TERMINATED, std::string("12\0", 3), true, "12"},
        {'l', STD_STRING, std::string("12\0", 3), true, "!StrToNumConvFailed(12)"},
        {'i', STD_STRING, std::string("12\0", 3), true, "12"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(1, c.type) + " [" + c.text + "] form " + std::to_string(c.form));
        std::string outcome = ParseAs(c.type, c.form, c.text, c.strict);
        // The parameter may hold the NUL; compare what comes before it.
        EXPECT_EQ(c.expected, outcome.substr(0, outcome.find('\0')) + (outcome.find('\0') != std::string::npos ? ")" : ""));
    }
}

TEST(NumberConverterParse, TemplateForms)
{
    EXPECT_EQ(-12, NumberConverter::ConvertStringToType<int>("-12", true));
    // The count of 2 ends the text before the x, so even strict mode accepts it.
    EXPECT_EQ(12u, NumberConverter::ConvertStringToType<unsigned int>("12x", 2, true));
    EXPECT_EQ(255, NumberConverter::ConvertStringToType<unsigned char>(std::string("255"), true));
    EXPECT_EQ(-5, NumberConverter::ConvertWStringToType<short>(varav_wstring("-5"), true));
    // Depending on the platform, int64_t is long or long long, and these are distinct types even
    // at equal width. The template has to accept the alias as well as the built-in names, and
    // size_t below likewise.
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), NumberConverter::ConvertStringToType<int64_t>("-9223372036854775808", true));
    EXPECT_EQ(7u, NumberConverter::ConvertStringToType<size_t>("7", true));
    EXPECT_EQ(INVALID + std::string("(1 )"),
              Outcome([] { return std::to_string(NumberConverter::ConvertStringToType<long long>(std::string("1 "), true)); }));
    EXPECT_EQ(12, (Varav::Support::StringToInteger<int, true>("12", true)));
}

// These parsers report no errors, so the caller has to know that the text is a number in range.
// The cases fix what comes out at the edges: no characters or a lone sign give 0.
TEST(NumberConverterParse, UnvalidatedParsers)
{
    EXPECT_EQ(4294967295u, NumberConverter::ConvertStringToIntegerTypeUnsafe<unsigned int>("4294967295", 10));
    EXPECT_EQ(0u, NumberConverter::ConvertStringToIntegerTypeUnsafe<unsigned int>("", 0));
    EXPECT_EQ(0, NumberConverter::ConvertStringToIntegerTypeUnsafe<int>("-", 1));
    EXPECT_EQ(0, NumberConverter::ConvertStringToIntegerTypeUnsafe<int>("+", 1));
    // A minus sign on an unsigned type wraps around instead of being refused: -1 modulo 256 is
    // 255.
    EXPECT_EQ(255, NumberConverter::ConvertStringToIntegerTypeUnsafe<unsigned char>("-1", 2));
    EXPECT_EQ(-123, NumberConverter::ConvertStringToIntegerTypeUnsafe<int>(std::string("-123")));
    EXPECT_EQ(42, NumberConverter::ConvertWStringToIntegerTypeUnsafe<long long>(varav_wstring("+42")));
    // The magnitude 9223372036854775808 is one more than the largest long long, so the value can't
    // be built as a positive signed number and negated afterwards.
    EXPECT_EQ(std::numeric_limits<long long>::min(),
              NumberConverter::ConvertStringToIntegerTypeUnsafe<long long>(std::string("-9223372036854775808")));
}

TEST(NumberConverterParse, DigitTable)
{
    // A sum of 10 over the 256 entries, together with the checks of '0', '9' and the neighbouring
    // '/', would expose a table shifted by one place.
    int digits = 0;
    for (int i = 0; i < 256; ++i)
    {
        digits += NumberConverter::s_isDigitLookupTable[i];
    }
    EXPECT_EQ(10, digits);
    // The table is indexed by unsigned char. Plain char may be signed, and a byte above 127 would
    // then become a negative index.
    EXPECT_EQ(1, NumberConverter::s_isDigitLookupTable[static_cast<unsigned char>('0')]);
    EXPECT_EQ(1, NumberConverter::s_isDigitLookupTable[static_cast<unsigned char>('9')]);
    EXPECT_EQ(0, NumberConverter::s_isDigitLookupTable[static_cast<unsigned char>('/')]);
}

// ---------------------------------------------------------------------------------------------
// Text to floating point

std::string DoubleText(double in_value)
{
    // The C library's spelling of NaN can differ between platforms, so it is written here by hand,
    // with its sign kept visible.
    if (std::isnan(in_value))
    {
        return std::signbit(in_value) ? "-nan" : "nan";
    }
    char buffer[40];
    // 17 significant digits tell any two doubles apart, so comparing these texts is as strict as
    // comparing values, and it also separates 0 from -0. This is why 0.1 appears in the table as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof(buffer), "%.17g", in_value);
    return buffer;
}

TEST(NumberConverterParse, Doubles)
{
    struct Case
    {
        const char* text;
        const char* strict;
        const char* lenient;
    };
    // Unlike the integer parsers, these skip a leading blank and read empty text as 0 even in
    // strict mode. Values out of range don't throw: 1e400 becomes infinity and -1e-400 becomes -0.
    // Words must match as a whole: "infin" passes, but "in", "+inf" and "-nan" don't, and
    // "infinityx" gives 0 in lenient mode instead of infinity. 9007199254740993 is 2^53 + 1, a tie
    // that rounds to the even 9007199254740992.
    const Case kCases[] = {
        {"1.5", "1.5", "1.5"},
        {"+1.5", "1.5", "1.5"},
        {".5", "0.5", "0.5"},
        {"5.", "5", "5"},
        {"1E3", "1000", "1000"},
        {" 1.5", "1.5", "1.5"},
        {"1.5 ", "!StrToNumConvFailed(1.5 )", "1.5"},
        {"1,5", "!StrToNumConvFailed(1,5)", "1"},
        {"1e", "!StrToNumConvFailed(1e)", "1"},
        {"", "0", "0"},
        {" ", "!StrToNumConvFailed( )", "0"},
        {"+", "!StrToNumConvFailed(+)", "0"},
        {".", "!StrToNumConvFailed(.)", "0"},
        {"inf", "inf", "inf"},
        {"INF", "inf", "inf"},
        {"Infinity", "inf", "inf"},
        {"infin", "inf", "inf"},
        {"-inf", "-inf", "-inf"},
        {"-INFINITY", "-inf", "-inf"},
        {"nan", "nan", "nan"},
        {"NAN", "nan", "nan"},
        {"in", "!StrToNumConvFailed(in)", "0"},
        {"infinityx", "!StrToNumConvFailed(infinityx)", "0"},
        {"+inf", "!StrToNumConvFailed(+inf)", "0"},
        {"-nan", "!StrToNumConvFailed(-nan)", "0"},
        {"0x10", "!StrToNumConvFailed(0x10)", "0"},
        {"1e400", "inf", "inf"},
        {"-1e400", "-inf", "-inf"},
        {"1e-400", "0", "0"},
        {"-1e-400", "-0", "-0"},
        {"1e100000000000", "inf", "inf"},
        {"9007199254740993", "9007199254740992", "9007199254740992"},
        {"0.1", "0.10000000000000001", "0.10000000000000001"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        for (bool strict : {true, false})
        {
            const std::string expected = strict ? c.strict : c.lenient;
            const std::string text = c.text;
            // The same row goes through the C string, std::string, counted, wide and template
            // forms, which must agree in both modes.
            EXPECT_EQ(expected, Outcome([&] { return DoubleText(NumberConverter::ConvertStringToDouble(c.text, strict)); }));
            EXPECT_EQ(expected, Outcome([&] { return DoubleText(NumberConverter::ConvertStringToDouble(text, strict)); }));
            EXPECT_EQ(expected, Outcome([&] {
                          return DoubleText(NumberConverter::ConvertStringToDouble(
                              c.text, static_cast<unsigned int>(text.size()), strict));
                      }));
            EXPECT_EQ(expected,
                      Outcome([&] { return DoubleText(NumberConverter::ConvertWStringToDouble(varav_wstring(text), strict)); }));
            EXPECT_EQ(expected, Outcome([&] { return DoubleText(NumberConverter::ConvertStringToType<double>(text, strict)); }));
        }
    }
    // The NaN word gives the quiet NaN with its sign bit clear.
    double nan = NumberConverter::ConvertStringToDouble("NaN", true);
    uint64_t bits;
    std::memcpy(&bits, &nan, sizeof(bits));
    // NaN is unequal to itself, so only its bit pattern can be compared. The expected pattern has
    // a clear sign, an all-ones exponent and just the top fraction bit set.
    EXPECT_EQ(0x7FF8000000000000ULL, bits);
}

// Here a NUL ends the number even in strict mode, and the 9 behind it is ignored. The counted
// integer forms differ: for them a NUL is an invalid character.
TEST(NumberConverterParse, CountedTextEndsAtItsFirstNul)
{
    // The array has no NUL after its last byte, so a reader that ignored both the inner NUL and
    // the count of 5 would run past its end.
    const char bytes[] = {'1', '.', '5', '\0', '9'};
    EXPECT_EQ(1.5, NumberConverter::ConvertStringToDouble(bytes, 5, true));
    EXPECT_EQ(1.5f, NumberConverter::ConvertStringToSingle(bytes, 5, true));
    EXPECT_EQ(1.5, NumberConverter::ConvertStringToType<double>(bytes, 5, true));
}

TEST(NumberConverterParse, Floats)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // The first two rows straddle the point where rounding turns from the largest float to
    // infinity. 16777217 is 2^24 + 1, halfway between two floats, and goes to the even 16777216.
    // 1e-46 is less than half the smallest subnormal, about 1.4e-45, and so becomes zero.
    const Case kCases[] = {
        {"3.4028235e38", FLT_MAX},
        {"3.4028236e38", std::numeric_limits<float>::infinity()},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
        {"1e-46", 0.0f},
        {"16777217", 16777216.0f},
        {"0.1", 0.1f},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"1.401298464324817e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // Exact equality is intended: parsing must give the nearest float, not merely one close to
        // it.
        EXPECT_EQ(c.expected, NumberConverter::ConvertStringToSingle(c.text, true));
        EXPECT_EQ(c.expected, NumberConverter::ConvertStringToSingle(std::string(c.text), true));
        EXPECT_EQ(c.expected, NumberConverter::ConvertWStringToSingle(varav_wstring(c.text), true));
        EXPECT_EQ(c.expected, NumberConverter::ConvertStringToType<float>(c.text, true));
        EXPECT_EQ(c.expected, NumberConverter::ConvertWStringToType<float>(varav_wstring(c.text), true));
    }
    // EXPECT_EQ can't see the sign of a zero, since -0 equals 0, so underflow from a negative text
    // is checked through its sign bit.
    EXPECT_TRUE(std::signbit(NumberConverter::ConvertStringToSingle("-1e-46", true)));
    EXPECT_TRUE(std::isnan(NumberConverter::ConvertStringToSingle("nan", false)));
    // A C++ float suffix is not part of the number, so strict mode rejects the text as it would
    // any other trailing letter.
    EXPECT_EQ("!StrToNumConvFailed(1f)",
              Outcome([] { return std::to_string(NumberConverter::ConvertStringToSingle("1f", true)); }));
}

} // namespace
