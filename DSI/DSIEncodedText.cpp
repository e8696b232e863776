/*
 * Converts between wide strings and raw bytes in a given encoding, using the string class's
 * registered converter when there is one and a local fallback otherwise.
 */
#include "DSI/DSIEncodedText.h"

#include "Support/IWStringConverter.h"
#include "Support/WideStringConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

IWStringConverter* Converter()
{
    // Asked for on each call, so a converter registered later takes over from the fallback. The
    // fallback is built once, on first need, and is not owned by the caller.
    IWStringConverter* converter = varav_wstring::GetStringConverter();
    if (nullptr != converter)
    {
        return converter;
    }
    static WideStringConverter s_converter;
    return &s_converter;
}

} // namespace

std::string DSIEncodedText::Encode(const varav_wstring& in_text, EncodingType in_encoding)
{
    if (in_text.IsNull() || (0 == in_text.GetLength()))
    {
        return std::string();
    }
    IWStringConverter* converter = Converter();
    // Measured first so that the buffer can be sized before the conversion writes into it. A zero
    // or negative length gives an empty result and skips the conversion.
    const int length = converter->GetLengthAsEncoding(in_text, in_encoding);
    std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
    {
        bool truncated = false;
        converter->ConvertFromWString(in_text, reinterpret_cast<unsigned char*>(&bytes[0]), length,
                                      in_encoding, truncated);
    }
    return bytes;
}

varav_wstring DSIEncodedText::Decode(const void* in_bytes, uint32_t in_length, EncodingType in_encoding)
{
    varav_wstring text;
    // in_length counts bytes, not characters, and is passed on as an int, so it must not exceed
    // INT_MAX.
    Converter()->ConvertToWString(static_cast<const unsigned char*>(in_bytes), static_cast<int>(in_length),
                                  in_encoding, text);
    return text;
}

} // namespace DSI
} // namespace Varav
