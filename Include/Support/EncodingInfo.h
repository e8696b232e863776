// Static facts about each encoding that buffer sizing and trimming rely on.
#ifndef VARAV_SUPPORT_ENCODINGINFO_H
#define VARAV_SUPPORT_ENCODINGINFO_H

#include "Support/EncodingType.h"

namespace Varav
{
namespace Support
{

class EncodingInfo
{
public:
    // The ICU converter name; in_encoding is one of 0 to 116.
    static const char* GetEncodingName(EncodingType in_encoding);

    // 2 for UTF-16, 4 for UTF-32, 1 for every other encoding.
    static int GetNumBytesInCodeUnit(EncodingType in_encoding);

    // The most code units one code point may take, as conversion buffers are sized; several
    // values exceed the encoding's real maximum and are used as they stand.
    static int GetMaxCodeUnitsInCodePoint(EncodingType in_encoding);

    // True when ASCII characters are single identical bytes.
    static bool IsAsciiCompatible(EncodingType in_encoding);

    // Throws ErrorException "EncodingNotRecog" unless the value is 0 to 116.
    static void CheckEncodingType(short in_value);
};

} // namespace Support
} // namespace Varav

#endif
