// The value of an INTERVAL DAY TO MINUTE: days, hours and minutes with one sign, text form
// [-]D HH:MM.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYMINUTEINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYMINUTEINTERVAL_H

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
class ZOVDayMinuteInterval : public ZOVIntervalOperatorsT<ZOVDayMinuteInterval>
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

    // Range test of the fields.
    static bool Validate(uint32_t in_day, uint32_t in_hour, uint32_t in_minute);

    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVDayMinuteInterval>;
    friend class ZOVIntervalOperatorsT<ZOVDayMinuteInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        3, {' ', ':'}, {0, 24, 60}, false, SI_ERR_INVALID_DAY_MINUTE_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVDayMinuteInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
