// The value of an INTERVAL HOUR TO SECOND: hours, minutes, seconds and a fraction of a second
// counted in units of the fractional precision, with one sign; text [-]H:MM:SS[.F]. The difference
// of two times is one, with its fraction in nanoseconds.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURSECONDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURSECONDINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVHourSecondInterval
{
public:
    // Zero, positive.
    ZOVHourSecondInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVHourSecondInterval(uint32_t in_hour, uint32_t in_minute, uint32_t in_second, uint32_t in_fraction,
                          bool in_isNegative);

    // Start from zero, then parse.
    ZOVHourSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                          uint32_t in_fractionalPrecision, bool in_throwOnError);
    ZOVHourSecondInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVHourSecondInterval(const std::string& in_text, bool in_throwOnError);
    ZOVHourSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVHourSecondInterval(const char* in_text, bool in_throwOnError);

    // With precisions: the leading field must stay below 10^leadingPrecision, the fraction may
    // have at most fractionalPrecision digits and is scaled to that many. Without them the
    // fraction keeps its digits as written and no precision is tested.
    void Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
             uint32_t in_fractionalPrecision, bool in_throwOnError);
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);

    // The fraction, when not 0, in exactly in_fractionalPrecision characters (zero-filled on the
    // left, or its first digits); ToString() uses as many as the fraction has.
    std::string ToString(int16_t in_fractionalPrecision) const;
    std::string ToString() const;

    // Range test of the fields (not of the fraction).
    bool IsValid() const;
    static bool Validate(uint32_t in_hour, uint32_t in_minute, uint32_t in_second, uint32_t in_fraction);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVHourSecondInterval& in_other) const;
    bool operator!=(const ZOVHourSecondInterval& in_other) const;
    bool operator<(const ZOVHourSecondInterval& in_other) const;
    bool operator<=(const ZOVHourSecondInterval& in_other) const;
    bool operator>(const ZOVHourSecondInterval& in_other) const;
    bool operator>=(const ZOVHourSecondInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVHourSecondInterval& operator-();

    // Through the validating constructor; in_fractionalPrecision is 0 to 9.
    ZOVHourSecondInterval Add(const ZOVHourSecondInterval& in_other, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Subtract(const ZOVHourSecondInterval& in_other,
                                   int16_t in_fractionalPrecision) const;

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVHourSecondInterval Multiply(signed char in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(short in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(int in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(long in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(unsigned char in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(unsigned short in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(unsigned int in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(unsigned long in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(unsigned long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(float in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(double in_factor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Multiply(const ZOVExactNumericType& in_factor,
                                   int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(signed char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(unsigned char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(unsigned short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(unsigned int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(unsigned long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(unsigned long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(float in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(double in_divisor, int16_t in_fractionalPrecision) const;
    ZOVHourSecondInterval Divide(const ZOVExactNumericType& in_divisor, int16_t in_fractionalPrecision) const;

    uint32_t hour;
    uint32_t minute;
    uint32_t second;
    uint32_t fraction;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVHourSecondInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
