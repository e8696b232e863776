// Binary data as hexadecimal text: two upper-case digits per byte, the high half first.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYTYPESCONVERSION_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BINARYTYPESCONVERSION_H

#include "Support/EncodingType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class IConversionListener;

class BinaryTypesConversion
{
public:
    // "0123456789ABCDEF".
    static const char s_hexCharacters[17];

    // Writes the first in_byteCount bytes as 2 * in_byteCount digits (no terminator).
    static void ToHex(const unsigned char* in_bytes, uint32_t in_byteCount, char* out_text);

    // The pairs from the binary types to SQL_C_CHAR: the whole text's length, cut on a whole
    // byte with "StrRightTrunc" when the text and its terminator do not fit.
    static void ConvertToChar(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                              int32_t in_targetLength, IConversionListener& in_listener);

    // The same into SQL_C_WCHAR in code units of in_encoding; lengths are in bytes.
    static void ConvertToWChar(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                               int32_t in_targetLength, EncodingType in_encoding,
                               IConversionListener& in_listener);
};

} // namespace Support
} // namespace Varav

#endif
