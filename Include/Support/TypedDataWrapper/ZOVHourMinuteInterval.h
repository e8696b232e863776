// The value of an INTERVAL HOUR TO MINUTE: hours (the leading field, not bounded by a day) and
// minutes with one sign, text form [-]H:MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURMINUTEINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURMINUTEINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVHourMinuteInterval
{
public:
    // Zero, positive.
    ZOVHourMinuteInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVHourMinuteInterval(uint32_t in_hour, uint32_t in_minute, bool in_isNegative);

    // Start from zero, then parse.
    ZOVHourMinuteInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVHourMinuteInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVHourMinuteInterval(const std::string& in_text, bool in_throwOnError);
    ZOVHourMinuteInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVHourMinuteInterval(const char* in_text, bool in_throwOnError);

    // The leading field must stay below 10^leadingPrecision (9 when not given). Without
    // in_throwOnError a failure leaves the invalid marker and trailing fields are not range-tested.
    void Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision, bool in_throwOnError);
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);

    std::string ToString() const;

    // Range test of the fields.
    bool IsValid() const;
    static bool Validate(uint32_t in_hour, uint32_t in_minute);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVHourMinuteInterval& in_other) const;
    bool operator!=(const ZOVHourMinuteInterval& in_other) const;
    bool operator<(const ZOVHourMinuteInterval& in_other) const;
    bool operator<=(const ZOVHourMinuteInterval& in_other) const;
    bool operator>(const ZOVHourMinuteInterval& in_other) const;
    bool operator>=(const ZOVHourMinuteInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVHourMinuteInterval& operator-();

    // Through the validating constructor: a result out of range throws the invalid-value error.
    ZOVHourMinuteInterval operator+(const ZOVHourMinuteInterval& in_other) const;
    ZOVHourMinuteInterval operator-(const ZOVHourMinuteInterval& in_other) const;

    // Stored without a range test (sums of aggregates are tested by their caller).
    ZOVHourMinuteInterval& operator+=(const ZOVHourMinuteInterval& in_other);

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVHourMinuteInterval operator*(signed char in_factor) const;
    ZOVHourMinuteInterval operator*(short in_factor) const;
    ZOVHourMinuteInterval operator*(int in_factor) const;
    ZOVHourMinuteInterval operator*(long in_factor) const;
    ZOVHourMinuteInterval operator*(long long in_factor) const;
    ZOVHourMinuteInterval operator*(unsigned char in_factor) const;
    ZOVHourMinuteInterval operator*(unsigned short in_factor) const;
    ZOVHourMinuteInterval operator*(unsigned int in_factor) const;
    ZOVHourMinuteInterval operator*(unsigned long in_factor) const;
    ZOVHourMinuteInterval operator*(unsigned long long in_factor) const;
    ZOVHourMinuteInterval operator*(float in_factor) const;
    ZOVHourMinuteInterval operator*(double in_factor) const;
    ZOVHourMinuteInterval operator*(const ZOVExactNumericType& in_factor) const;
    ZOVHourMinuteInterval operator/(signed char in_divisor) const;
    ZOVHourMinuteInterval operator/(short in_divisor) const;
    ZOVHourMinuteInterval operator/(int in_divisor) const;
    ZOVHourMinuteInterval operator/(long in_divisor) const;
    ZOVHourMinuteInterval operator/(long long in_divisor) const;
    ZOVHourMinuteInterval operator/(unsigned char in_divisor) const;
    ZOVHourMinuteInterval operator/(unsigned short in_divisor) const;
    ZOVHourMinuteInterval operator/(unsigned int in_divisor) const;
    ZOVHourMinuteInterval operator/(unsigned long in_divisor) const;
    ZOVHourMinuteInterval operator/(unsigned long long in_divisor) const;
    ZOVHourMinuteInterval operator/(float in_divisor) const;
    ZOVHourMinuteInterval operator/(double in_divisor) const;
    ZOVHourMinuteInterval operator/(const ZOVExactNumericType& in_divisor) const;

    uint32_t hour;
    uint32_t minute;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVHourMinuteInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
