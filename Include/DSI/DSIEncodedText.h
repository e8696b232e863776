// Text to and from the bytes of an encoding, through the installed string converter (or the
// built-in one when none is installed).
#ifndef VARAV_DSI_DSIENCODEDTEXT_H
#define VARAV_DSI_DSIENCODEDTEXT_H

#include "Support/EncodingType.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace DSI
{

class DSIEncodedText
{
public:
    // The whole text in the encoding, without terminator; empty for a null text.
    static std::string Encode(const Support::varav_wstring& in_text, Support::EncodingType in_encoding);

    // The text of the bytes: null for a null pointer.
    static Support::varav_wstring Decode(const void* in_bytes, uint32_t in_length,
                                         Support::EncodingType in_encoding);
};

} // namespace DSI
} // namespace Varav

#endif
