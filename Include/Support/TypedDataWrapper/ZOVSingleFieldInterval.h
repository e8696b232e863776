// The value of the single-field interval kinds YEAR, MONTH, DAY, HOUR and MINUTE: a magnitude and a
// sign; the column's type code says which unit the magnitude counts.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSINGLEFIELDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSINGLEFIELDINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVSingleFieldInterval
{
public:
    // Zero, positive.
    ZOVSingleFieldInterval();

    // Throws the kind's invalid-value error, with the printed value, when a field is out of
    // range; a zero value is made positive.
    ZOVSingleFieldInterval(uint32_t in_value, bool in_isNegative);

    // Start from zero, then parse.
    ZOVSingleFieldInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision, bool in_throwOnError);
    ZOVSingleFieldInterval(const varav_wstring& in_text, bool in_throwOnError);
    ZOVSingleFieldInterval(const std::string& in_text, bool in_throwOnError);
    ZOVSingleFieldInterval(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVSingleFieldInterval(const char* in_text, bool in_throwOnError);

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
    static bool Validate(uint32_t in_value);
    void SetToInvalidValue();

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const ZOVSingleFieldInterval& in_other) const;
    bool operator!=(const ZOVSingleFieldInterval& in_other) const;
    bool operator<(const ZOVSingleFieldInterval& in_other) const;
    bool operator<=(const ZOVSingleFieldInterval& in_other) const;
    bool operator>(const ZOVSingleFieldInterval& in_other) const;
    bool operator>=(const ZOVSingleFieldInterval& in_other) const;

    // Flips the sign in place; a zero stays positive.
    ZOVSingleFieldInterval& operator-();

    // Through the validating constructor: a result out of range throws the invalid-value error.
    ZOVSingleFieldInterval operator+(const ZOVSingleFieldInterval& in_other) const;
    ZOVSingleFieldInterval operator-(const ZOVSingleFieldInterval& in_other) const;

    // Stored without a range test (sums of aggregates are tested by their caller).
    ZOVSingleFieldInterval& operator+=(const ZOVSingleFieldInterval& in_other);

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    ZOVSingleFieldInterval operator*(signed char in_factor) const;
    ZOVSingleFieldInterval operator*(short in_factor) const;
    ZOVSingleFieldInterval operator*(int in_factor) const;
    ZOVSingleFieldInterval operator*(long in_factor) const;
    ZOVSingleFieldInterval operator*(long long in_factor) const;
    ZOVSingleFieldInterval operator*(unsigned char in_factor) const;
    ZOVSingleFieldInterval operator*(unsigned short in_factor) const;
    ZOVSingleFieldInterval operator*(unsigned int in_factor) const;
    ZOVSingleFieldInterval operator*(unsigned long in_factor) const;
    ZOVSingleFieldInterval operator*(unsigned long long in_factor) const;
    ZOVSingleFieldInterval operator*(float in_factor) const;
    ZOVSingleFieldInterval operator*(double in_factor) const;
    ZOVSingleFieldInterval operator*(const ZOVExactNumericType& in_factor) const;
    ZOVSingleFieldInterval operator/(signed char in_divisor) const;
    ZOVSingleFieldInterval operator/(short in_divisor) const;
    ZOVSingleFieldInterval operator/(int in_divisor) const;
    ZOVSingleFieldInterval operator/(long in_divisor) const;
    ZOVSingleFieldInterval operator/(long long in_divisor) const;
    ZOVSingleFieldInterval operator/(unsigned char in_divisor) const;
    ZOVSingleFieldInterval operator/(unsigned short in_divisor) const;
    ZOVSingleFieldInterval operator/(unsigned int in_divisor) const;
    ZOVSingleFieldInterval operator/(unsigned long in_divisor) const;
    ZOVSingleFieldInterval operator/(unsigned long long in_divisor) const;
    ZOVSingleFieldInterval operator/(float in_divisor) const;
    ZOVSingleFieldInterval operator/(double in_divisor) const;
    ZOVSingleFieldInterval operator/(const ZOVExactNumericType& in_divisor) const;

    uint32_t value;
    bool isNegative;

private:
    ZOVIntervalCore::Value ToCore() const;
    static ZOVSingleFieldInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
