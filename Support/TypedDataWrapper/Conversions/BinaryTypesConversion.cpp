/*
 * Writes bytes as upper-case hexadecimal text, two digits per byte, for narrow and wide
 * application buffers. Both converters report the full length wanted, post a truncation when
 * digits and terminator do not fit, and then let ToHex write only as many whole bytes as there is
 * room for.
 */
#include "Support/TypedDataWrapper/Conversions/BinaryTypesConversion.h"

#include "../SqlToCFunctorUtilities.h"

#include <string>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

const char BinaryTypesConversion::s_hexCharacters[17] = "0123456789ABCDEF";

// The caller provides room for 2 * in_byteCount characters; no terminator is added.
void BinaryTypesConversion::ToHex(const unsigned char* in_bytes, uint32_t in_byteCount, char* out_text)
{
    for (uint32_t i = 0; i < in_byteCount; ++i)
    {
        // The high half comes first, so 0x4F becomes "4F".
        out_text[2 * i] = s_hexCharacters[in_bytes[i] >> 4];
        out_text[2 * i + 1] = s_hexCharacters[in_bytes[i] & 0x0F];
    }
}

void BinaryTypesConversion::ConvertToChar(const void* in_src, int32_t in_srcLen, void* out_dst,
                                          int32_t& io_dstLen, int32_t in_targetLength,
                                          IConversionListener& in_listener)
{
    // A negative length counts as empty, and the doubling is done in 64 bits so that it cannot
    // overflow.
    const int64_t digits = 2 * static_cast<int64_t>((in_srcLen > 0) ? in_srcLen : 0);
    io_dstLen = static_cast<int32_t>(digits);
    int64_t count = digits;
    // Equality is already too short because of the terminator. Two source bytes give 4 digits; a
    // target of 4 leaves a count of 3, so one byte is written as 2 digits and a terminator.
    if (digits >= in_targetLength)
    {
        PostStringTruncation(in_listener);
        if (in_targetLength <= 0)
        {
            return;
        }
        count = in_targetLength - 1;
    }
    if (nullptr == out_dst)
    {
        return;
    }
    // A cut text ends on a whole byte.
    const uint32_t bytes = static_cast<uint32_t>(count / 2);
    char* text = static_cast<char*>(out_dst);
    ToHex(static_cast<const unsigned char*>(in_src), bytes, text);
    text[2 * bytes] = '\0';
}

void BinaryTypesConversion::ConvertToWChar(const void* in_src, int32_t in_srcLen, void* out_dst,
                                           int32_t& io_dstLen, int32_t in_targetLength,
                                           EncodingType in_encoding, IConversionListener& in_listener)
{
    const int64_t unit = CodeUnitSize(in_encoding);
    const int64_t digits = 2 * static_cast<int64_t>((in_srcLen > 0) ? in_srcLen : 0);
    io_dstLen = static_cast<int32_t>(digits * unit);
    int64_t count = digits;
    if ((digits + 1) * unit > in_targetLength)
    {
        PostStringTruncation(in_listener);
        if (in_targetLength < unit)
        {
            return;
        }
        // One unit goes to the terminator and the rest is rounded down to whole bytes: 8 bytes of
        // two-byte units leave 3 characters, of which 2 are used.
        count = ((in_targetLength / unit) - 1) & ~static_cast<int64_t>(1);
    }
    if (nullptr == out_dst)
    {
        return;
    }
    std::string text(static_cast<size_t>(count), '\0');
    ToHex(static_cast<const unsigned char*>(in_src), static_cast<uint32_t>(count / 2), &text[0]);
    // The size passed covers one unit beyond the digits, which the checks above have kept free.
    WidenAscii(text.data(), static_cast<int32_t>(count), out_dst, static_cast<int32_t>((count + 1) * unit),
               in_encoding);
}

} // namespace Support
} // namespace Varav
