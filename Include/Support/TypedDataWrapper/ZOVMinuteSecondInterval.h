// The value of an INTERVAL MINUTE TO SECOND: minutes, seconds and a fraction of a second counted in
// units of the fractional precision, with one sign; text [-]M:SS[.F].
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVMINUTESECONDINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVMINUTESECONDINTERVAL_H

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
class ZOVMinuteSecondInterval : public ZOVSecondsIntervalT<ZOVMinuteSecondInterval>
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

    using ZOVSecondsIntervalT<ZOVMinuteSecondInterval>::ToString;

    // The fraction, when not 0, in exactly in_fractionalPrecision characters (zero-filled on the
    // left, or its first digits); ToString() uses as many as the fraction has.
    std::string ToString(uint16_t in_fractionalPrecision) const;

    // Range test of the fields, and of the fraction against nine digits.
    static bool Validate(uint32_t in_minute, uint32_t in_second, uint32_t in_fraction);

    uint32_t minute;
    uint32_t second;
    uint32_t fraction;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVMinuteSecondInterval>;
    friend class ZOVSecondsIntervalT<ZOVMinuteSecondInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        2, {':'}, {0, 60}, true, SI_ERR_INVALID_MINUTE_SECOND_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVMinuteSecondInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
