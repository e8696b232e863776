// The rules shared by the nine interval value types, worked on a neutral view of a value: the
// whole fields from the leading one down, the fraction of a second and the sign. Each type
// describes its fields once in a Layout and hands its values to these routines, so parsing,
// printing, ordering and the arithmetic are written once.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALCORE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALCORE_H

#include "Support/SupportErrorType.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVIntervalCore
{
public:
    // Largest leading field: nine decimal digits.
    static const uint32_t MAX_LEADING_FIELD = 999999999;

    // Most whole fields of a kind (day, hour, minute, second).
    static const uint32_t MAX_FIELDS = 4;

    // Leading precision of the forms without one.
    static const uint32_t DEFAULT_LEADING_PRECISION = 9;

    struct Layout
    {
        // Whole fields, leading first.
        uint32_t fieldCount;

        // separators[i] comes before field i + 1.
        char separators[MAX_FIELDS];

        // moduli[i] (i >= 1) is one above the largest value of field i and the number of its
        // units in one unit of the field above it.
        uint32_t moduli[MAX_FIELDS];

        // Whether the kind ends in seconds with a fraction after ".".
        bool hasFraction;

        // The kind's invalid-value error.
        SupportErrorType invalidError;
    };

    struct Value
    {
        uint32_t fields[MAX_FIELDS];
        uint32_t fraction;
        bool isNegative;
    };

    // Parses into io_value. Fields are stored as they are converted, so a throwing parse leaves
    // those already read. Without in_throwOnError every failure leaves the invalid marker.
    // in_checkPrecisions selects the precision tests and the scaling of the fraction.
    static void Parse(const Layout& in_layout, const char* in_text, uint32_t in_length,
                      bool in_checkPrecisions, uint32_t in_leadingPrecision, uint32_t in_fractionalPrecision,
                      bool in_throwOnError, Value& io_value);

    static bool IsValid(const Layout& in_layout, const Value& in_value);

    static bool Validate(const Layout& in_layout, const uint32_t* in_fields);

    static void SetToInvalidValue(Value& io_value);

    // Fields with their separators, trailing ones two digits at least; then, when the fraction
    // is not 0, "." and in_fractionDigits characters of it (-1: as many as it has digits).
    static std::string ToString(const Layout& in_layout, const Value& in_value, int in_fractionDigits);

    static bool Equal(const Layout& in_layout, const Value& in_left, const Value& in_right);
    static bool Less(const Layout& in_layout, const Value& in_left, const Value& in_right);

    // A value whose fields are all zero is positive.
    static void NormalizeZero(const Layout& in_layout, Value& io_value);

    // The validating constructor's test: the value made positive when zero, or the kind's
    // invalid-value error with the printed value.
    static void CheckConstructed(const Layout& in_layout, Value& io_value);

    // Types without seconds: totals in the unit of the last field.
    static Value Add(const Layout& in_layout, const Value& in_left, const Value& in_right,
                     bool in_checkRange);
    static Value Multiply(const Layout& in_layout, const Value& in_value, int64_t in_factor);
    static Value Multiply(const Layout& in_layout, const Value& in_value, uint64_t in_factor);
    static Value Multiply(const Layout& in_layout, const Value& in_value, double in_factor);
    static Value Multiply(const Layout& in_layout, const Value& in_value,
                          const ZOVExactNumericType& in_factor);
    static Value Divide(const Layout& in_layout, const Value& in_value, int64_t in_divisor);
    static Value Divide(const Layout& in_layout, const Value& in_value, uint64_t in_divisor);
    static Value Divide(const Layout& in_layout, const Value& in_value, double in_divisor);
    static Value Divide(const Layout& in_layout, const Value& in_value,
                        const ZOVExactNumericType& in_divisor);

    // Types with seconds: totals in whole seconds, the fraction in units of 10^-p second.
    static Value AddSeconds(const Layout& in_layout, const Value& in_left, const Value& in_right,
                            int16_t in_precision);
    static Value MultiplySeconds(const Layout& in_layout, const Value& in_value, int64_t in_factor,
                                 int16_t in_precision);
    static Value MultiplySeconds(const Layout& in_layout, const Value& in_value, uint64_t in_factor,
                                 int16_t in_precision);
    static Value MultiplySeconds(const Layout& in_layout, const Value& in_value, double in_factor,
                                 int16_t in_precision);
    static Value MultiplySeconds(const Layout& in_layout, const Value& in_value,
                                 const ZOVExactNumericType& in_factor, int16_t in_precision);
    static Value DivideSeconds(const Layout& in_layout, const Value& in_value, int64_t in_divisor,
                               int16_t in_precision);
    static Value DivideSeconds(const Layout& in_layout, const Value& in_value, uint64_t in_divisor,
                               int16_t in_precision);
    static Value DivideSeconds(const Layout& in_layout, const Value& in_value, double in_divisor,
                               int16_t in_precision);
    static Value DivideSeconds(const Layout& in_layout, const Value& in_value,
                               const ZOVExactNumericType& in_divisor, int16_t in_precision);

private:
    static uint64_t Total(const Layout& in_layout, const Value& in_value);
    static uint64_t LeadingUnit(const Layout& in_layout);
    static void Split(const Layout& in_layout, uint64_t in_total, Value& io_value);
    // in_value with its fields split from in_total, the fraction in_fraction and the sign
    // flipped when in_flip; a zero result is positive.
    static Value Rebuild(const Layout& in_layout, const Value& in_value, uint64_t in_total,
                         uint32_t in_fraction, bool in_flip);
    static bool IsSingleField(const Layout& in_layout);
    static Value MultiplyMagnitude(const Layout& in_layout, const Value& in_value, uint64_t in_magnitude,
                                   bool in_flip);
    static Value DivideMagnitude(const Layout& in_layout, const Value& in_value, uint64_t in_magnitude,
                                 bool in_flip);
    static Value MultiplySecondsMagnitude(const Layout& in_layout, const Value& in_value,
                                          uint64_t in_magnitude, bool in_flip, int16_t in_precision);
    static Value DivideSecondsMagnitude(const Layout& in_layout, const Value& in_value, uint64_t in_magnitude,
                                        bool in_flip, int16_t in_precision);
    static void ThrowDivisorZero(int in_line);
};

} // namespace Support
} // namespace Varav

#endif
