// The value of an INTERVAL DAY TO HOUR: days and hours with one sign, text form [-]D HH.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYHOURINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYHOURINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVDayHourInterval
{
public:
    // Zero, positive.
    ZOVDayHourInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVDayHourInterval(uint32_t in_day, uint32_t in_hour, bool in_isNegative);

    // Start from zero, then parse.
    ZOVDayHourInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVDayHourInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVDayHourInterval(const std::string& in_text, bool in_throwOnError);
    ZOVDayHourInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVDayHourInterval(const char* in_text, bool in_throwOnError);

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
    static bool Validate(uint32_t in_day, uint32_t in_hour);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVDayHourInterval& in_other) const;
    bool operator!=(const ZOVDayHourInterval& in_other) const;
    bool operator<(const ZOVDayHourInterval& in_other) const;
    bool operator<=(const ZOVDayHourInterval& in_other) const;
    bool operator>(const ZOVDayHourInterval& in_other) const;
    bool operator>=(const ZOVDayHourInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVDayHourInterval& operator-();

    // Through the validating constructor: a result out of range throws the invalid-value error.
    ZOVDayHourInterval operator+(const ZOVDayHourInterval& in_other) const;
    ZOVDayHourInterval operator-(const ZOVDayHourInterval& in_other) const;

    // Stored without a range test (sums of aggregates are tested by their caller).
    ZOVDayHourInterval& operator+=(const ZOVDayHourInterval& in_other);

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVDayHourInterval operator*(signed char in_factor) const;
    ZOVDayHourInterval operator*(short in_factor) const;
    ZOVDayHourInterval operator*(int in_factor) const;
    ZOVDayHourInterval operator*(long in_factor) const;
    ZOVDayHourInterval operator*(long long in_factor) const;
    ZOVDayHourInterval operator*(unsigned char in_factor) const;
    ZOVDayHourInterval operator*(unsigned short in_factor) const;
    ZOVDayHourInterval operator*(unsigned int in_factor) const;
    ZOVDayHourInterval operator*(unsigned long in_factor) const;
    ZOVDayHourInterval operator*(unsigned long long in_factor) const;
    ZOVDayHourInterval operator*(float in_factor) const;
    ZOVDayHourInterval operator*(double in_factor) const;
    ZOVDayHourInterval operator*(const ZOVExactNumericType& in_factor) const;
    ZOVDayHourInterval operator/(signed char in_divisor) const;
    ZOVDayHourInterval operator/(short in_divisor) const;
    ZOVDayHourInterval operator/(int in_divisor) const;
    ZOVDayHourInterval operator/(long in_divisor) const;
    ZOVDayHourInterval operator/(long long in_divisor) const;
    ZOVDayHourInterval operator/(unsigned char in_divisor) const;
    ZOVDayHourInterval operator/(unsigned short in_divisor) const;
    ZOVDayHourInterval operator/(unsigned int in_divisor) const;
    ZOVDayHourInterval operator/(unsigned long in_divisor) const;
    ZOVDayHourInterval operator/(unsigned long long in_divisor) const;
    ZOVDayHourInterval operator/(float in_divisor) const;
    ZOVDayHourInterval operator/(double in_divisor) const;
    ZOVDayHourInterval operator/(const ZOVExactNumericType& in_divisor) const;

    uint32_t day;
    uint32_t hour;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVDayHourInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
