// The value of an INTERVAL DAY TO HOUR: days and hours with one sign, text form [-]D HH.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYHOURINTERVAL_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDAYHOURINTERVAL_H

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
class ZOVDayHourInterval : public ZOVIntervalOperatorsT<ZOVDayHourInterval>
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

    // Range test of the fields.
    static bool Validate(uint32_t in_day, uint32_t in_hour);

    uint32_t day;
    uint32_t hour;
    bool isNegative;

private:
    friend class ZOVIntervalT<ZOVDayHourInterval>;
    friend class ZOVIntervalOperatorsT<ZOVDayHourInterval>;

    static constexpr ZOVIntervalCore::Layout LAYOUT = {
        2, {' '}, {0, 24}, false, SI_ERR_INVALID_DAY_HOUR_INTERVAL_VALUE};

    ZOVIntervalCore::Value ToCore() const;
    static ZOVDayHourInterval FromCore(const ZOVIntervalCore::Value& in_value);
};

} // namespace Support
} // namespace Varav

#endif
