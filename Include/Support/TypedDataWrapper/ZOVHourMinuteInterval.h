// The value of an INTERVAL HOUR TO MINUTE: hours (the leading field, not bounded by a day) and
// minutes with one sign, text form [-]H:MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURMINUTEINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVHOURMINUTEINTERVAL_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/TypedDataWrapper/ZOVIntervalOperatorsT.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

// Parsing, printing, ordering and arithmetic come from ZOVIntervalOperatorsT.
class ZOVHourMinuteInterval : public ZOVIntervalOperatorsT<ZOVHourMinuteInterval>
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

    // Range test of the fields.
    static bool Validate(uint32_t in_hour, uint32_t in_minute);

    uint32_t hour;
    uint32_t minute;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVHourMinuteInterval>;
    friend class ZOVIntervalOperatorsT<ZOVHourMinuteInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        2, {':'}, {0, 60}, false, SI_ERR_INVALID_HOUR_MINUTE_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVHourMinuteInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
