// Conversions between the native number types and decimal text, the same everywhere in the
// driver: integers as plain digits with a leading "-" for negatives; doubles with 15 and floats
// with 7 significant digits, a three-digit exponent where one is needed, and "NaN", "INFINITY"
// and "-INFINITY" for the special values (a double's shortest form, which names it exactly, has
// the digits that takes). Parsers take a final strict flag: true demands that
// the whole text be the number, false stops at the first character that does not belong to it.
// Failures throw NumberConversionInvalidDataException or NumberConversionOutOfRangeException
// with the text as the one message parameter.
#ifndef VARAV_SUPPORT_NUMBERCONVERTER_H
#define VARAV_SUPPORT_NUMBERCONVERTER_H

#include "Support/varav_wstring.h"

#include <cstddef>
#include <string>

namespace Varav
{
namespace Support
{

class NumberConverter
{
public:
    // Integer buffer forms write the text right-aligned: the NUL goes to in_length - 1, the
    // digits just before it, and the result points at the first character; bytes in front of
    // it are left as they were. Throw NumberConversionInvalidDataException when the text and
    // its NUL do not fit in_length.
    static char* ConvertInt8ToString(signed char in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertUInt8ToString(unsigned char in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertInt16ToString(short in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertUInt16ToString(unsigned short in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertInt32ToString(int in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertUInt32ToString(unsigned int in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertInt64ToString(long long in_value, unsigned short in_length, char* out_buffer);
    static char* ConvertUInt64ToString(unsigned long long in_value, unsigned short in_length, char* out_buffer);

    static std::string ConvertInt8ToString(signed char in_value);
    static std::string ConvertUInt8ToString(unsigned char in_value);
    static std::string ConvertInt16ToString(short in_value);
    static std::string ConvertUInt16ToString(unsigned short in_value);
    static std::string ConvertInt32ToString(int in_value);
    static std::string ConvertIntNativeToString(int in_value);
    static std::string ConvertUInt32ToString(unsigned int in_value);
    static std::string ConvertUIntNativeToString(unsigned int in_value);
    static std::string ConvertInt64ToString(long long in_value);
    static std::string ConvertUInt64ToString(unsigned long long in_value);

    static varav_wstring ConvertInt8ToWString(signed char in_value);
    static varav_wstring ConvertUInt8ToWString(unsigned char in_value);
    static varav_wstring ConvertInt16ToWString(short in_value);
    static varav_wstring ConvertUInt16ToWString(unsigned short in_value);
    static varav_wstring ConvertInt32ToWString(int in_value);
    static varav_wstring ConvertIntNativeToWString(int in_value);
    static varav_wstring ConvertUInt32ToWString(unsigned int in_value);
    static varav_wstring ConvertUIntNativeToWString(unsigned int in_value);
    static varav_wstring ConvertInt64ToWString(long long in_value);
    static varav_wstring ConvertUInt64ToWString(unsigned long long in_value);

    // Floating point. The char-array forms write from the start of the buffer, which holds at
    // least 23 bytes for a double and 15 for a float, and return the text length.
    static size_t ConvertDouble32ToCharArray(float in_value, char* out_buffer);
    static size_t ConvertDouble64ToCharArray(double in_value, char* out_buffer);
    static std::string ConvertDouble32ToString(float in_value);
    static std::string ConvertDouble64ToString(double in_value);
    static varav_wstring ConvertDouble32ToWString(float in_value);
    static varav_wstring ConvertDouble64ToWString(double in_value);

    // The fewest significant digits that read back, correctly rounded, as the same double (17
    // at most), written as "%g" writes them: with an exponent ("1.8446744073709552e+19") below
    // 1e-4 and from 1e6 on. An exact number read from the text holds the double's value. The
    // special values as above.
    static std::string ConvertDouble64ToShortestString(double in_value);

    // The same conversions by type. For float and double the buffer form writes from the start
    // of the buffer and throws NumberConversionInvalidDataException ("NumToStrConvFailed") when
    // the text and its NUL do not fit in_length.
    template <typename T> static char* ConvertToString(T in_value, unsigned short in_length, char* out_buffer);
    template <typename T> static std::string ConvertToString(T in_value);
    template <typename T> static varav_wstring ConvertToWString(T in_value);

    // Decimal digits of the magnitude; zero has 1.
    template <typename T> static unsigned char GetNumberOfDigits(T in_value);

    // True for a NaN (an infinity is not one).
    static bool IsNan(const double& in_value);
    static bool IsNan(const float& in_value);

    // Text to integers: counted text (in_length bytes, a NUL among them is a non-digit),
    // NUL-terminated text, standard strings and wide text (narrowed to the application
    // encoding). The counted forms reject empty text even when not strict.
    static signed char ConvertStringToInt8(const char* in_text, unsigned int in_length, bool in_strict);
    static signed char ConvertStringToInt8(const char* in_text, bool in_strict);
    static signed char ConvertStringToInt8(const std::string& in_text, bool in_strict);
    static signed char ConvertWStringToInt8(const varav_wstring& in_text, bool in_strict);
    static unsigned char ConvertStringToUInt8(const char* in_text, unsigned int in_length, bool in_strict);
    static unsigned char ConvertStringToUInt8(const char* in_text, bool in_strict);
    static unsigned char ConvertStringToUInt8(const std::string& in_text, bool in_strict);
    static unsigned char ConvertWStringToUInt8(const varav_wstring& in_text, bool in_strict);
    static short ConvertStringToInt16(const char* in_text, unsigned int in_length, bool in_strict);
    static short ConvertStringToInt16(const char* in_text, bool in_strict);
    static short ConvertStringToInt16(const std::string& in_text, bool in_strict);
    static short ConvertWStringToInt16(const varav_wstring& in_text, bool in_strict);
    static unsigned short ConvertStringToUInt16(const char* in_text, unsigned int in_length, bool in_strict);
    static unsigned short ConvertStringToUInt16(const char* in_text, bool in_strict);
    static unsigned short ConvertStringToUInt16(const std::string& in_text, bool in_strict);
    static unsigned short ConvertWStringToUInt16(const varav_wstring& in_text, bool in_strict);
    static int ConvertStringToInt32(const char* in_text, unsigned int in_length, bool in_strict);
    static int ConvertStringToInt32(const char* in_text, bool in_strict);
    static int ConvertStringToInt32(const std::string& in_text, bool in_strict);
    static int ConvertWStringToInt32(const varav_wstring& in_text, bool in_strict);
    static int ConvertStringToIntNative(const char* in_text, unsigned int in_length, bool in_strict);
    static int ConvertStringToIntNative(const char* in_text, bool in_strict);
    static int ConvertStringToIntNative(const std::string& in_text, bool in_strict);
    static int ConvertWStringToIntNative(const varav_wstring& in_text, bool in_strict);
    static unsigned int ConvertStringToUInt32(const char* in_text, unsigned int in_length, bool in_strict);
    static unsigned int ConvertStringToUInt32(const char* in_text, bool in_strict);
    static unsigned int ConvertStringToUInt32(const std::string& in_text, bool in_strict);
    static unsigned int ConvertWStringToUInt32(const varav_wstring& in_text, bool in_strict);
    static unsigned int ConvertStringToUIntNative(const char* in_text, unsigned int in_length, bool in_strict);
    static unsigned int ConvertStringToUIntNative(const char* in_text, bool in_strict);
    static unsigned int ConvertStringToUIntNative(const std::string& in_text, bool in_strict);
    static unsigned int ConvertWStringToUIntNative(const varav_wstring& in_text, bool in_strict);
    static long long ConvertStringToInt64(const char* in_text, unsigned int in_length, bool in_strict);
    static long long ConvertStringToInt64(const char* in_text, bool in_strict);
    static long long ConvertStringToInt64(const std::string& in_text, bool in_strict);
    static long long ConvertWStringToInt64(const varav_wstring& in_text, bool in_strict);
    static unsigned long long ConvertStringToUInt64(const char* in_text, unsigned int in_length, bool in_strict);
    static unsigned long long ConvertStringToUInt64(const char* in_text, bool in_strict);
    static unsigned long long ConvertStringToUInt64(const std::string& in_text, bool in_strict);
    static unsigned long long ConvertWStringToUInt64(const varav_wstring& in_text, bool in_strict);

    // Text to double and float: "INFINITY" (at least "inf"), "-INFINITY" (at least "-inf") and
    // "NaN", in any letter case and only as the whole text, give the special values; anything
    // else is read by varav_strtod. Out-of-range values become infinities or zeros. Every form
    // ends the text at its first NUL.
    static double ConvertStringToDouble(const char* in_text, bool in_strict);
    static double ConvertStringToDouble(const char* in_text, unsigned int in_length, bool in_strict);
    static double ConvertStringToDouble(const std::string& in_text, bool in_strict);
    static double ConvertWStringToDouble(const varav_wstring& in_text, bool in_strict);
    static float ConvertStringToSingle(const char* in_text, bool in_strict);
    static float ConvertStringToSingle(const char* in_text, unsigned int in_length, bool in_strict);
    static float ConvertStringToSingle(const std::string& in_text, bool in_strict);
    static float ConvertWStringToSingle(const varav_wstring& in_text, bool in_strict);

    // The same by type; the wide form narrows to UTF-8.
    template <typename T> static T ConvertStringToType(const char* in_text, unsigned int in_length, bool in_strict);
    template <typename T> static T ConvertStringToType(const char* in_text, bool in_strict);
    template <typename T> static T ConvertStringToType(const std::string& in_text, bool in_strict);
    template <typename T> static T ConvertWStringToType(const varav_wstring& in_text, bool in_strict);

    // For text the caller has already validated as an optional sign and digits that fit the
    // type: nothing is checked and nothing is thrown.
    template <typename T> static T ConvertStringToIntegerTypeUnsafe(const char* in_text, unsigned int in_length);
    template <typename T> static T ConvertStringToIntegerTypeUnsafe(const std::string& in_text);
    template <typename T> static T ConvertWStringToIntegerTypeUnsafe(const varav_wstring& in_text);

    // 1 for the bytes "0" to "9", 0 for every other byte value.
    static const unsigned char s_isDigitLookupTable[256];
};

template <> char* NumberConverter::ConvertToString<float>(float in_value, unsigned short in_length, char* out_buffer);
template <> char* NumberConverter::ConvertToString<double>(double in_value, unsigned short in_length, char* out_buffer);
template <> std::string NumberConverter::ConvertToString<float>(float in_value);
template <> std::string NumberConverter::ConvertToString<double>(double in_value);
template <> varav_wstring NumberConverter::ConvertToWString<float>(float in_value);
template <> varav_wstring NumberConverter::ConvertToWString<double>(double in_value);
template <> float NumberConverter::ConvertStringToType<float>(const char* in_text, unsigned int in_length, bool in_strict);
template <> float NumberConverter::ConvertStringToType<float>(const char* in_text, bool in_strict);
template <> float NumberConverter::ConvertStringToType<float>(const std::string& in_text, bool in_strict);
template <> float NumberConverter::ConvertWStringToType<float>(const varav_wstring& in_text, bool in_strict);
template <> double NumberConverter::ConvertStringToType<double>(const char* in_text, unsigned int in_length, bool in_strict);
template <> double NumberConverter::ConvertStringToType<double>(const char* in_text, bool in_strict);
template <> double NumberConverter::ConvertStringToType<double>(const std::string& in_text, bool in_strict);
template <> double NumberConverter::ConvertWStringToType<double>(const varav_wstring& in_text, bool in_strict);

// Digit count of an unsigned value by comparisons, without division.
unsigned char ComputeDecimalDegits(unsigned char in_value);
unsigned char ComputeDecimalDegits(unsigned short in_value);
unsigned char ComputeDecimalDegits(unsigned int in_value);
unsigned char ComputeDecimalDegits(unsigned long long in_value);

// Right-aligned digits of an unsigned value into a buffer known to be large enough (the NUL at
// in_length - 1); returns the first character.
template <typename T, bool TRUSTED_ROOM> char* UIntegerToString(T in_value, unsigned short in_length, char* out_buffer);

// Writes "-2147483648" or "-9223372036854775808" so that it ends just before in_end; throws
// NumberConversionInvalidDataException ("StrToNumConvFailed") when it does not fit.
template <typename T> char* CopyMinimumIntToBuffer(unsigned short in_end, char* out_buffer);

// The two parsing cores over counted and NUL-terminated text.
template <typename T, bool CHECK_RANGE> T StringToInteger(const char* in_text, unsigned int in_length, bool in_strict);
template <typename T, bool CHECK_RANGE> T StringToInteger(const char* in_text, bool in_strict);

} // namespace Support
} // namespace Varav

#endif
