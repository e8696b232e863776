// The value of an INTERVAL YEAR TO MONTH: years and months with one sign, text form [-]Y-MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVYEARMONTHINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVYEARMONTHINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVYearMonthInterval
{
public:
    // Zero, positive.
    ZOVYearMonthInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVYearMonthInterval(uint32_t in_year, uint32_t in_month, bool in_isNegative);

    // Start from zero, then parse.
    ZOVYearMonthInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVYearMonthInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVYearMonthInterval(const std::string& in_text, bool in_throwOnError);
    ZOVYearMonthInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVYearMonthInterval(const char* in_text, bool in_throwOnError);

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
    static bool Validate(uint32_t in_year, uint32_t in_month);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVYearMonthInterval& in_other) const;
    bool operator!=(const ZOVYearMonthInterval& in_other) const;
    bool operator<(const ZOVYearMonthInterval& in_other) const;
    bool operator<=(const ZOVYearMonthInterval& in_other) const;
    bool operator>(const ZOVYearMonthInterval& in_other) const;
    bool operator>=(const ZOVYearMonthInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVYearMonthInterval& operator-();

    // Through the validating constructor: a result out of range throws the invalid-value error.
    ZOVYearMonthInterval operator+(const ZOVYearMonthInterval& in_other) const;
    ZOVYearMonthInterval operator-(const ZOVYearMonthInterval& in_other) const;

    // Stored without a range test (sums of aggregates are tested by their caller).
    ZOVYearMonthInterval& operator+=(const ZOVYearMonthInterval& in_other);

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVYearMonthInterval operator*(signed char in_factor) const;
    ZOVYearMonthInterval operator*(short in_factor) const;
    ZOVYearMonthInterval operator*(int in_factor) const;
    ZOVYearMonthInterval operator*(long in_factor) const;
    ZOVYearMonthInterval operator*(long long in_factor) const;
    ZOVYearMonthInterval operator*(unsigned char in_factor) const;
    ZOVYearMonthInterval operator*(unsigned short in_factor) const;
    ZOVYearMonthInterval operator*(unsigned int in_factor) const;
    ZOVYearMonthInterval operator*(unsigned long in_factor) const;
    ZOVYearMonthInterval operator*(unsigned long long in_factor) const;
    ZOVYearMonthInterval operator*(float in_factor) const;
    ZOVYearMonthInterval operator*(double in_factor) const;
    ZOVYearMonthInterval operator*(const ZOVExactNumericType& in_factor) const;
    ZOVYearMonthInterval operator/(signed char in_divisor) const;
    ZOVYearMonthInterval operator/(short in_divisor) const;
    ZOVYearMonthInterval operator/(int in_divisor) const;
    ZOVYearMonthInterval operator/(long in_divisor) const;
    ZOVYearMonthInterval operator/(long long in_divisor) const;
    ZOVYearMonthInterval operator/(unsigned char in_divisor) const;
    ZOVYearMonthInterval operator/(unsigned short in_divisor) const;
    ZOVYearMonthInterval operator/(unsigned int in_divisor) const;
    ZOVYearMonthInterval operator/(unsigned long in_divisor) const;
    ZOVYearMonthInterval operator/(unsigned long long in_divisor) const;
    ZOVYearMonthInterval operator/(float in_divisor) const;
    ZOVYearMonthInterval operator/(double in_divisor) const;
    ZOVYearMonthInterval operator/(const ZOVExactNumericType& in_divisor) const;

    uint32_t year;
    uint32_t month;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVYearMonthInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
