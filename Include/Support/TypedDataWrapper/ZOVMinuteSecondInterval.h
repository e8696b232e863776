// The value of an INTERVAL MINUTE TO SECOND: minutes, seconds and a fraction of a second counted in
// units of the fractional precision, with one sign; text [-]M:SS[.F].
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVMINUTESECONDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVMINUTESECONDINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVMinuteSecondInterval
{
public:
    // Zero, positive.
    ZOVMinuteSecondInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVMinuteSecondInterval(uint32_t in_minute, uint32_t in_second, uint32_t in_fraction, bool in_isNegative);

    // Start from zero, then parse.
    ZOVMinuteSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                            uint32_t in_fractionalPrecision, bool in_throwOnError);
    ZOVMinuteSecondInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVMinuteSecondInterval(const std::string& in_text, bool in_throwOnError);
    ZOVMinuteSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVMinuteSecondInterval(const char* in_text, bool in_throwOnError);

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
    std::string ToString(uint16_t in_fractionalPrecision) const;
    std::string ToString() const;

    // Range test of the fields (not of the fraction).
    bool IsValid() const;
    static bool Validate(uint32_t in_minute, uint32_t in_second, uint32_t in_fraction);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVMinuteSecondInterval& in_other) const;
    bool operator!=(const ZOVMinuteSecondInterval& in_other) const;
    bool operator<(const ZOVMinuteSecondInterval& in_other) const;
    bool operator<=(const ZOVMinuteSecondInterval& in_other) const;
    bool operator>(const ZOVMinuteSecondInterval& in_other) const;
    bool operator>=(const ZOVMinuteSecondInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVMinuteSecondInterval& operator-();

    // Through the validating constructor; in_fractionalPrecision is 0 to 9.
    ZOVMinuteSecondInterval Add(const ZOVMinuteSecondInterval& in_other,
                                int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Subtract(const ZOVMinuteSecondInterval& in_other,
                                     int16_t in_fractionalPrecision) const;

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVMinuteSecondInterval Multiply(signed char in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(short in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(int in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(long in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(unsigned char in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(unsigned short in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(unsigned int in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(unsigned long in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(unsigned long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(float in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(double in_factor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Multiply(const ZOVExactNumericType& in_factor,
                                     int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(signed char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(unsigned char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(unsigned short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(unsigned int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(unsigned long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(unsigned long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(float in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(double in_divisor, int16_t in_fractionalPrecision) const;
    ZOVMinuteSecondInterval Divide(const ZOVExactNumericType& in_divisor,
                                   int16_t in_fractionalPrecision) const;

    uint32_t minute;
    uint32_t second;
    uint32_t fraction;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVMinuteSecondInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
