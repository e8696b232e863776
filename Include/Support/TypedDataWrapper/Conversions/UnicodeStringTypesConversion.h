// Narrowing of wide character data to one byte per character, for the readers of narrow text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNICODESTRINGTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNICODESTRINGTYPESCONVERSION_H

#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class UnicodeStringTypesConversion
{
public:
    // The text's code units (a trailing partial unit is ignored) as their low-order bytes,
    // followed by a zero byte: n + 1 bytes for n units. Empty (size 0) when a unit holds a
    // character above U+00FF.
    static AutoArrayPtr<char> ConvertToChar(const void* in_text, int32_t in_length, EncodingType in_encoding);
};

} // namespace Support
} // namespace Varav

#endif
