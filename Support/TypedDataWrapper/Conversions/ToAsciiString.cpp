/*
 * Narrows wide text to a one-byte copy owned by the caller, with a null array as the sign that the
 * text could not be narrowed.
 */
#include "Support/TypedDataWrapper/Conversions/ToAsciiString.h"

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"

namespace Varav
{
namespace Support
{

AutoArrayPtr<char> ToAsciiString(const void* in_source, unsigned int in_sourceLength,
                                 EncodingType in_encoding)
{
    const unsigned int units =
        in_sourceLength / static_cast<unsigned int>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
    // One char for each code unit and one for the terminator: 10 bytes in a two-byte encoding are
    // 5 units and need 6 chars.
    AutoArrayPtr<char> text(static_cast<size_t>(units) + 1);
    if (!Platform::s_platform->GetWStringConverter()->ConvertToASCIIString(
            in_source, static_cast<int>(in_sourceLength), in_encoding, text.Get(),
            static_cast<int>(units + 1)))
    {
        return AutoArrayPtr<char>();
    }
    return text;
}

} // namespace Support
} // namespace Varav
