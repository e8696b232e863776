// The value of an INTERVAL DAY TO MINUTE: days, hours and minutes with one sign, text form
// [-]D HH:MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYMINUTEINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYMINUTEINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVDayMinuteInterval
{
public:
    // Zero, positive.
    ZOVDayMinuteInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVDayMinuteInterval(uint32_t in_day, uint32_t in_hour, uint32_t in_minute, bool in_isNegative);

    // Start from zero, then parse.
    ZOVDayMinuteInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVDayMinuteInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVDayMinuteInterval(const std::string& in_text, bool in_throwOnError);
    ZOVDayMinuteInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVDayMinuteInterval(const char* in_text, bool in_throwOnError);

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
    static bool Validate(uint32_t in_day, uint32_t in_hour, uint32_t in_minute);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVDayMinuteInterval& in_other) const;
    bool operator!=(const ZOVDayMinuteInterval& in_other) const;
    bool operator<(const ZOVDayMinuteInterval& in_other) const;
    bool operator<=(const ZOVDayMinuteInterval& in_other) const;
    bool operator>(const ZOVDayMinuteInterval& in_other) const;
    bool operator>=(const ZOVDayMinuteInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVDayMinuteInterval& operator-();

    // Through the validating constructor: a result out of range throws the invalid-value error.
    ZOVDayMinuteInterval operator+(const ZOVDayMinuteInterval& in_other) const;
    ZOVDayMinuteInterval operator-(const ZOVDayMinuteInterval& in_other) const;

    // Stored without a range test (sums of aggregates are tested by their caller).
    ZOVDayMinuteInterval& operator+=(const ZOVDayMinuteInterval& in_other);

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVDayMinuteInterval operator*(signed char in_factor) const;
    ZOVDayMinuteInterval operator*(short in_factor) const;
    ZOVDayMinuteInterval operator*(int in_factor) const;
    ZOVDayMinuteInterval operator*(long in_factor) const;
    ZOVDayMinuteInterval operator*(long long in_factor) const;
    ZOVDayMinuteInterval operator*(unsigned char in_factor) const;
    ZOVDayMinuteInterval operator*(unsigned short in_factor) const;
    ZOVDayMinuteInterval operator*(unsigned int in_factor) const;
    ZOVDayMinuteInterval operator*(unsigned long in_factor) const;
    ZOVDayMinuteInterval operator*(unsigned long long in_factor) const;
    ZOVDayMinuteInterval operator*(float in_factor) const;
    ZOVDayMinuteInterval operator*(double in_factor) const;
    ZOVDayMinuteInterval operator*(const ZOVExactNumericType& in_factor) const;
    ZOVDayMinuteInterval operator/(signed char in_divisor) const;
    ZOVDayMinuteInterval operator/(short in_divisor) const;
    ZOVDayMinuteInterval operator/(int in_divisor) const;
    ZOVDayMinuteInterval operator/(long in_divisor) const;
    ZOVDayMinuteInterval operator/(long long in_divisor) const;
    ZOVDayMinuteInterval operator/(unsigned char in_divisor) const;
    ZOVDayMinuteInterval operator/(unsigned short in_divisor) const;
    ZOVDayMinuteInterval operator/(unsigned int in_divisor) const;
    ZOVDayMinuteInterval operator/(unsigned long in_divisor) const;
    ZOVDayMinuteInterval operator/(unsigned long long in_divisor) const;
    ZOVDayMinuteInterval operator/(float in_divisor) const;
    ZOVDayMinuteInterval operator/(double in_divisor) const;
    ZOVDayMinuteInterval operator/(const ZOVExactNumericType& in_divisor) const;

    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVDayMinuteInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
