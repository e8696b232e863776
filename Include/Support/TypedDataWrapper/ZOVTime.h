// The value of an SQL TIME: hour, minute, second (leap seconds allowed) and nanoseconds, with the
// text form HH:MM:SS[.fffffffff], validation, ordering and the difference of two times.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVTIME_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVTIME_H

#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVTime
{
public:
    // 00:00:00, fraction 0.
    ZOVTime();

    // Throws "InvalidDatetimeValue" for a time that is not valid.
    ZOVTime(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction);

    // Parse the text; with in_throwOnError a time that is not valid throws "InvalidTimeValue"
    // with the caller's text, without it the caller asks IsValid.
    ZOVTime(const varav_wstring& in_text, bool in_throwOnError);
    ZOVTime(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVTime(const std::string& in_text, bool in_throwOnError);
    ZOVTime(const char* in_text, bool in_throwOnError);

    // The parser: nothing is trimmed and no sign is taken; fields are stored without range checks.
    // A failure without in_throwOnError leaves the invalid marker.
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);

    static bool Validate(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction);
    bool IsValid() const;

    // HH:MM:SS, then the fraction cut (never rounded) to in_precision digits when neither is 0.
    std::string ToString(uint16_t in_precision) const;

    bool operator==(const ZOVTime& in_other) const;
    bool operator!=(const ZOVTime& in_other) const;
    bool operator<(const ZOVTime& in_other) const;
    bool operator>(const ZOVTime& in_other) const;
    bool operator<=(const ZOVTime& in_other) const;
    bool operator>=(const ZOVTime& in_other) const;

    // This time minus the other, with the fraction in nanoseconds.
    ZOVHourSecondInterval operator-(const ZOVTime& in_other) const;

    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;

private:
    void SetToInvalidValue();
    int64_t GetNanoseconds() const;
};

} // namespace Support
} // namespace Varav

#endif
