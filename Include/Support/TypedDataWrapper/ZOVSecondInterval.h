// The value of an INTERVAL SECOND: whole seconds and a fraction of a second counted in units of the
// fractional precision, with one sign; text [-]S[.F].
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSECONDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSECONDINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVSecondInterval
{
public:
    // Zero, positive.
    ZOVSecondInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVSecondInterval(uint32_t in_second, uint32_t in_fraction, bool in_isNegative);

    // Start from zero, then parse.
    ZOVSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                      uint32_t in_fractionalPrecision, bool in_throwOnError);
    ZOVSecondInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVSecondInterval(const std::string& in_text, bool in_throwOnError);
    ZOVSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVSecondInterval(const char* in_text, bool in_throwOnError);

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
    static bool Validate(uint32_t in_second, uint32_t in_fraction);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVSecondInterval& in_other) const;
    bool operator!=(const ZOVSecondInterval& in_other) const;
    bool operator<(const ZOVSecondInterval& in_other) const;
    bool operator<=(const ZOVSecondInterval& in_other) const;
    bool operator>(const ZOVSecondInterval& in_other) const;
    bool operator>=(const ZOVSecondInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVSecondInterval& operator-();

    // Through the validating constructor; in_fractionalPrecision is 0 to 9.
    ZOVSecondInterval Add(const ZOVSecondInterval& in_other, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Subtract(const ZOVSecondInterval& in_other, int16_t in_fractionalPrecision) const;

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVSecondInterval Multiply(signed char in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(short in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(int in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(long in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(unsigned char in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(unsigned short in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(unsigned int in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(unsigned long in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(unsigned long long in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(float in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(double in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Multiply(const ZOVExactNumericType& in_factor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(signed char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(unsigned char in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(unsigned short in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(unsigned int in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(unsigned long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(unsigned long long in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(float in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(double in_divisor, int16_t in_fractionalPrecision) const;
    ZOVSecondInterval Divide(const ZOVExactNumericType& in_divisor, int16_t in_fractionalPrecision) const;

    uint32_t second;
    uint32_t fraction;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVSecondInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
