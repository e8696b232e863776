// The driver's exact decimal number: a two's complement integer of up to 16 words of 16 bits
// times a power of ten. The whole object is the register that the exact-numeric arithmetic
// (numarith.h) reads and writes field by field, so the fields stay public and in this order.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVEXACTNUMERICTYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVEXACTNUMERICTYPE_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVExactNumericType
{
public:
    // Number of 16-bit words the register can use.
    static const uint16_t MAX_WORDS = 16;

    // A valid zero: exponent 0, two words 0.
    ZOVExactNumericType();

    // Copies all four fields, every word included.
    ZOVExactNumericType(const ZOVExactNumericType& other);

    ZOVExactNumericType& operator=(const ZOVExactNumericType& other);

    // Integers, exponent 0, in the shortest form whose top word is the sign word. Every
    // fundamental integer type has its overload so that no call is ambiguous on either width.
    ZOVExactNumericType(signed char in_value);
    ZOVExactNumericType(unsigned char in_value);
    ZOVExactNumericType(short in_value);
    ZOVExactNumericType(unsigned short in_value);
    ZOVExactNumericType(int in_value);
    ZOVExactNumericType(unsigned int in_value);
    ZOVExactNumericType(long in_value);
    ZOVExactNumericType(unsigned long in_value);
    ZOVExactNumericType(long long in_value);
    ZOVExactNumericType(unsigned long long in_value);
    ZOVExactNumericType& operator=(signed char in_value);
    ZOVExactNumericType& operator=(unsigned char in_value);
    ZOVExactNumericType& operator=(short in_value);
    ZOVExactNumericType& operator=(unsigned short in_value);
    ZOVExactNumericType& operator=(int in_value);
    ZOVExactNumericType& operator=(unsigned int in_value);
    ZOVExactNumericType& operator=(long in_value);
    ZOVExactNumericType& operator=(unsigned long in_value);
    ZOVExactNumericType& operator=(long long in_value);
    ZOVExactNumericType& operator=(unsigned long long in_value);

    // Floating point, kept to 17 (double) or 7 (float) significant digits; infinities and NaN
    // throw "ZOVNumericValueError".
    explicit ZOVExactNumericType(double in_value);
    explicit ZOVExactNumericType(float in_value);
    ZOVExactNumericType& operator=(const double& in_value);
    ZOVExactNumericType& operator=(float in_value);

    // Decimal text: optional sign, digits with at most one point, optional exponent after
    // "E" or "e". A failure marks the value invalid and throws "ZOVNumericStringError" when
    // asked to.
    ZOVExactNumericType(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVExactNumericType(const char* in_text, bool in_throwOnError);
    ZOVExactNumericType(const std::string& in_text, bool in_throwOnError);
    ZOVExactNumericType(const varav_wstring& in_text, bool in_throwOnError);

    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);

    bool IsValid() const { return 0 == m_status; }

    // Significant decimal digits: digits + exponent for e >= 0, else max(digits, -e).
    uint16_t GetPrecision() const;

    bool HasFraction() const;

    // Decimal text; in_leadingZero puts "0" before a point with no integer digits.
    std::string ToString(bool in_leadingZero) const;

    // The same text in a new array (delete[] by the caller); zero is always "0".
    char* ToCharArray(uint32_t& out_length, bool in_leadingZero) const;

    // Integer part (toward zero). The flag forms set out_isOverflow instead of throwing.
    int8_t GetInt8(bool& out_isOverflow) const;
    uint8_t GetUInt8(bool& out_isOverflow) const;
    int16_t GetInt16(bool& out_isOverflow) const;
    uint16_t GetUInt16(bool& out_isOverflow) const;
    int32_t GetInt32(bool& out_isOverflow) const;
    uint32_t GetUInt32(bool& out_isOverflow) const;
    int64_t GetInt64(bool& out_isOverflow) const;
    uint64_t GetUInt64(bool& out_isOverflow) const;
    double GetDouble(bool& out_isOverflow) const;
    float GetSingle(bool& out_isOverflow) const;
    int8_t GetInt8() const;
    uint8_t GetUInt8() const;
    int16_t GetInt16() const;
    uint16_t GetUInt16() const;
    int32_t GetInt32() const;
    uint32_t GetUInt32() const;
    int64_t GetInt64() const;
    uint64_t GetUInt64() const;
    double GetDouble() const;
    float GetSingle() const;

    ZOVExactNumericType& SetScale(int16_t in_scale);
    ZOVExactNumericType& Adjust(uint16_t in_precision, int16_t in_scale);
    ZOVExactNumericType& Round(int16_t in_scale);
    ZOVExactNumericType& Truncate(int16_t in_scale);
    ZOVExactNumericType& MultiplyByTenToThePowerOf(int16_t in_power);
    ZOVExactNumericType& Negate();

    // Negates in place, without a status check.
    ZOVExactNumericType& operator-();

    ZOVExactNumericType operator+(const ZOVExactNumericType& in_other) const;
    ZOVExactNumericType operator-(const ZOVExactNumericType& in_other) const;
    ZOVExactNumericType operator*(const ZOVExactNumericType& in_other) const;
    ZOVExactNumericType operator/(const ZOVExactNumericType& in_other) const;
    ZOVExactNumericType operator%(const ZOVExactNumericType& in_other) const;
    ZOVExactNumericType operator+(int in_other) const;
    ZOVExactNumericType operator/(const uint64_t& in_other) const;
    ZOVExactNumericType& operator+=(const ZOVExactNumericType& in_other);
    ZOVExactNumericType& operator-=(const ZOVExactNumericType& in_other);
    ZOVExactNumericType& operator*=(const ZOVExactNumericType& in_other);
    ZOVExactNumericType& operator/=(const ZOVExactNumericType& in_other);
    ZOVExactNumericType& operator%=(const ZOVExactNumericType& in_other);
    ZOVExactNumericType& operator+=(int in_other);

    // Numeric comparison whatever the exponents; neither operand changes.
    bool operator==(const ZOVExactNumericType& in_other) const;
    bool operator!=(const ZOVExactNumericType& in_other) const;
    bool operator<(const ZOVExactNumericType& in_other) const;
    bool operator<=(const ZOVExactNumericType& in_other) const;
    bool operator>(const ZOVExactNumericType& in_other) const;
    bool operator>=(const ZOVExactNumericType& in_other) const;
    bool operator==(int in_other) const;
    bool operator!=(int in_other) const;
    bool operator<(int in_other) const;
    bool operator<=(int in_other) const;
    bool operator>(int in_other) const;
    bool operator>=(int in_other) const;

    // 0, 1 and 2 in integer form; constant-initialised, so usable from any static initialiser.
    static const ZOVExactNumericType s_zeroNumeric;
    static const ZOVExactNumericType s_oneNumeric;
    static const ZOVExactNumericType s_twoNumeric;

    // 0 while the value is valid; anything else marks it invalid.
    uint16_t m_status;

    // The value is the register integer times 10 to this power.
    int16_t m_exponent;

    // Words in use, 2 to 16; the top one is a pure sign word (0x0000 or 0xFFFF).
    uint16_t m_wordCount;

    // Two's complement integer, least significant word first.
    uint16_t m_words[MAX_WORDS];

private:
    struct SmallValueTag
    {
    };

    constexpr ZOVExactNumericType(SmallValueTag, uint16_t in_value)
        : m_status(0), m_exponent(0), m_wordCount(2), m_words{in_value, 0}
    {
    }

    void SetFromSigned(int64_t in_value);
    void SetFromUnsigned(uint64_t in_value);
    void SetFromDouble(double in_value);
    void SetFromFloat(float in_value);
    bool IsNegative() const { return 0 != (m_words[m_wordCount - 1] & 0x8000); }
    uint16_t CountMantissaDigits() const;
    int Compare(const ZOVExactNumericType& in_other) const;
    void ThrowIfInvalid(const char* in_operation) const;
    bool GetSigned(int64_t in_min, int64_t in_max, int64_t& out_value, const char* in_operation) const;
    bool GetUnsigned(uint64_t in_max, uint64_t& out_value, const char* in_operation) const;
    void ThrowOutOfRange(const char* in_typeText) const;
};

} // namespace Support
} // namespace Varav

#endif
