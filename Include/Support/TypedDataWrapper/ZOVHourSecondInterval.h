// The value of an INTERVAL HOUR TO SECOND: hours, minutes, seconds and a fraction of a second
// counted in units of the fractional precision, with one sign; text [-]H:MM:SS[.F]. The difference
// of two times is one, with its fraction in nanoseconds.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURSECONDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURSECONDINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/TypedDataWrapper/ZOVSecondsIntervalT.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

// Parsing, printing, ordering and arithmetic come from ZOVSecondsIntervalT.
class ZOVHourSecondInterval : public ZOVSecondsIntervalT<ZOVHourSecondInterval>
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

    using ZOVSecondsIntervalT<ZOVHourSecondInterval>::ToString;

    // The fraction, when not 0, in exactly in_fractionalPrecision characters (zero-filled on the
    // left, or its first digits; a negative precision counts as 0); ToString() uses as many as the
    // fraction has.
    std::string ToString(int16_t in_fractionalPrecision) const;

    // Range test of the fields, and of the fraction against nine digits.
    static bool Validate(uint32_t in_hour, uint32_t in_minute, uint32_t in_second, uint32_t in_fraction);

    uint32_t hour;
    uint32_t minute;
    uint32_t second;
    uint32_t fraction;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVHourSecondInterval>;
    friend class ZOVSecondsIntervalT<ZOVHourSecondInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        3, {':', ':'}, {0, 60, 60}, true, SI_ERR_INVALID_HOUR_SECOND_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVHourSecondInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
