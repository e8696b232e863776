/*
 * Narrows text of a given encoding to an owned one-byte array, with a null array when the string
 * converter refuses it.
 */
#include "Support/TypedDataWrapper/Conversions/UnicodeStringTypesConversion.h"

#include "../SqlToCFunctorUtilities.h"

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

AutoArrayPtr<char> UnicodeStringTypesConversion::ConvertToChar(const void* in_text, int32_t in_length,
                                                               EncodingType in_encoding)
{
    const int32_t unit = CodeUnitSize(in_encoding);
    // A zero or negative length gives an empty text, and a trailing partial unit is dropped: 7
    // bytes of two-byte units convert as 3 units.
    const int32_t count = (in_length > 0) ? (in_length / unit) : 0;
    AutoArrayPtr<char> text(static_cast<size_t>(count) + 1);
    if (!GetWStringConverter().ConvertToASCIIString(in_text, count * unit, in_encoding, text.Get(),
                                                    count + 1))
    {
        return AutoArrayPtr<char>();
    }
    return text;
}

} // namespace Support
} // namespace Varav
