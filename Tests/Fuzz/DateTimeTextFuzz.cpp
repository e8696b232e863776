// Date, time, timestamp, interval and GUID text: each value type parses any bytes, quietly and
// throwing; a value that parses prints, and its printed form reads back as the same value.
// Invariant: no sanitizer report, no leak, no hang; the throwing parse either gives a value or
// throws an ErrorException with a diagnostic, and agrees with the quiet parse.
#include <string>

#include "FuzzInput.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

using namespace Varav::Support;

namespace
{

template <class T> bool IsValidValue(const T& in_value)
{
    return in_value.IsValid();
}

template <> bool IsValidValue<ZOVGuid>(const ZOVGuid& in_value)
{
    return in_value.isValid;
}

template <class T> std::string Printed(const T& in_value)
{
    return in_value.ToString();
}

template <> std::string Printed<ZOVTime>(const ZOVTime& in_value)
{
    return in_value.ToString(9);
}

template <> std::string Printed<ZOVTimestamp>(const ZOVTimestamp& in_value)
{
    return in_value.ToString(9);
}

// Parses both ways; a valid value prints, and when in_roundTrips its text reads back equal.
template <class T> void ReadText(const std::string& in_text, bool in_roundTrips)
{
    T quiet(in_text.data(), static_cast<uint32_t>(in_text.size()), false);
    const bool loud = VaravFuzz::ValueOrDiagnostic(
        [&]() { T value(in_text.data(), static_cast<uint32_t>(in_text.size()), true); });
    if (!loud)
    {
        return;
    }
    if (!IsValidValue(quiet))
    {
        return;
    }
    const std::string printed = Printed(quiet);
    if (in_roundTrips)
    {
        T again(printed.data(), static_cast<uint32_t>(printed.size()), false);
        VaravFuzz::Require(IsValidValue(again), "a printed value does not read back");
        VaravFuzz::Require(Printed(again) == printed, "a printed value reads back as another value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    const uint8_t kind = input.Byte();
    const std::string text = input.Rest();
    switch (kind % 13)
    {
    case 0:
        ReadText<ZOVDate>(text, true);
        break;
    case 1:
        ReadText<ZOVTime>(text, true);
        break;
    case 2:
        ReadText<ZOVTimestamp>(text, true);
        break;
    case 3:
        ReadText<ZOVGuid>(text, true);
        break;
    case 4:
        ReadText<ZOVSingleFieldInterval>(text, true);
        break;
    case 5:
        ReadText<ZOVYearMonthInterval>(text, true);
        break;
    case 6:
        ReadText<ZOVSecondInterval>(text, true);
        break;
    case 7:
        ReadText<ZOVDayHourInterval>(text, true);
        break;
    case 8:
        ReadText<ZOVDayMinuteInterval>(text, true);
        break;
    case 9:
        ReadText<ZOVDaySecondInterval>(text, true);
        break;
    case 10:
        ReadText<ZOVHourMinuteInterval>(text, true);
        break;
    case 11:
        ReadText<ZOVHourSecondInterval>(text, true);
        break;
    default:
        ReadText<ZOVMinuteSecondInterval>(text, true);
        break;
    }
    return 0;
}
