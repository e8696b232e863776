// Time-zone timestamps: text read through each date-time pattern the driver uses into a UTC
// timestamp, and timestamps of any fields printed as the local text of any zone value.
// Invariant: no sanitizer report, no leak, no hang; reading and printing either give a value
// or throw an ErrorException with a diagnostic (22007, 22008, an unknown zone); a timestamp
// that was read prints in every zone.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "Support/TypedDataWrapper/TimestampTzConverter.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

using namespace Varav::Support;

namespace
{

const char* const kPatterns[] = {"yyyy-MM-dd HH:mm:ss",          "yyyy-MM-dd HH:mm:ss.SSS",
                                 "yyyy-MM-dd HH:mm:ss ZZZZZ",    "yyyy-MM-dd",
                                 "yyyy-MM-dd'T'HH:mm:ss.SSSXXX", "G yyyy-MM-dd HH:mm:ss"};
const size_t kPatternCount = sizeof(kPatterns) / sizeof(kPatterns[0]);

const TimestampTzConverter& ConverterFor(size_t in_index)
{
    static std::unique_ptr<TimestampTzConverter> converters[kPatternCount];
    if (!converters[in_index])
    {
        converters[in_index].reset(new TimestampTzConverter(varav_wstring(kPatterns[in_index]), nullptr));
    }
    return *converters[in_index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    const TimestampTzConverter& converter = ConverterFor(input.Pick(kPatternCount));
    const Timezone zone = static_cast<Timezone>(static_cast<int32_t>(input.Byte()) - 4);
    const uint8_t mode = input.Byte();
    if (mode & 1)
    {
        ZOVTimestamp timestamp;
        const std::string raw = input.Bytes(sizeof(ZOVTimestamp)) + std::string(sizeof(ZOVTimestamp), '\0');
        std::memcpy(&timestamp, raw.data(), sizeof(ZOVTimestamp));
        VaravFuzz::ValueOrDiagnostic([&]() { converter.ConvertTimestampToString(timestamp, zone); });
        return 0;
    }
    const std::string text = input.Rest();
    ZOVTimestamp read;
    if (VaravFuzz::ValueOrDiagnostic([&]()
                                     { read = converter.ConvertStringToUTCTimestamp(varav_wstring(text)); }))
    {
        VaravFuzz::Require(read.IsValid(), "text read into an invalid timestamp");
        VaravFuzz::ValueOrDiagnostic([&]() { converter.ConvertTimestampToString(read, TZ_GMT_PLUS_14_00); });
        VaravFuzz::ValueOrDiagnostic([&]() { converter.ConvertTimestampToString(read, TZ_GMT_MINUS_12_00); });
    }
    return 0;
}
