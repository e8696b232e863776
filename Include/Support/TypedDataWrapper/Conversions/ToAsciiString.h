// Narrows text of any encoding into a NUL-terminated one-byte copy, each code unit taken as its
// low-order byte, for parsers that read one-byte text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TOASCIISTRING_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_TOASCIISTRING_H

#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"

namespace Varav
{
namespace Support
{

// An array of (code units + 1) characters holding the text and a NUL; an empty holder when a
// code unit of a multi-byte encoding holds a character above U+00FF. Text in a one-byte
// encoding is copied as it stands.
AutoArrayPtr<char> ToAsciiString(const void* in_source, unsigned int in_sourceLength,
                                 EncodingType in_encoding);

} // namespace Support
} // namespace Varav

#endif
