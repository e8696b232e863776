// Helpers shared by data-store drivers, result sets and catalog sources: hexadecimal text of
// byte buffers, the default name of an SQL type, and the copying of a piece of a binary,
// narrow-text or wide-text value into an SqlData for retrieval in pieces.
#ifndef VARAV_DSI_DSITYPEUTILITIES_H
#define VARAV_DSI_DSITYPEUTILITIES_H

#include "Support/EncodingType.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class SqlData;
class varav_wstring;
} // namespace Support

namespace DSI
{

class DSITypeUtilities
{
public:
    // Writes 2 * in_length upper-case hexadecimal characters, no terminator.
    static void BinaryToHexString(const uint8_t* in_source, uint32_t in_length, char* out_target);

    // Writes in_length / 2 bytes; an odd length or a character that is no hexadecimal digit is
    // refused (the bytes of earlier pairs are already written then).
    static void HexStringToBinary(const char* in_source, uint32_t in_length, uint8_t* out_target);

    static void GetDefaultTypeName(int16_t in_sqlType, Support::varav_wstring& out_name);

    // Each output operation copies the piece of the source that starts at in_offset bytes, at
    // most in_maxSize bytes (-1 for no maximum), into io_target and answers whether more of
    // the source follows the piece. A null source makes the target NULL and answers false.
    // The byte forms cut text at bytes, without regard to characters.
    static bool OutputVarBinaryData(const void* in_source, uint32_t in_length, Support::SqlData* io_target,
                                    int32_t in_offset, int32_t in_maxSize);

    static bool OutputVarCharStringData(const char* in_source, uint32_t in_length,
                                        Support::SqlData* io_target, int32_t in_offset, int32_t in_maxSize);

    static bool OutputVarCharStringData(const std::string& in_source, Support::SqlData* io_target,
                                        int32_t in_offset, int32_t in_maxSize);

    static bool OutputVarCharStringData(const std::string* in_source, Support::SqlData* io_target,
                                        int32_t in_offset, int32_t in_maxSize);

    // The text converted into the target's encoding; offset and maximum count bytes of that
    // encoding, and a piece always ends on a whole code unit.
    static bool OutputWVarCharStringData(const Support::varav_wstring* in_source, Support::SqlData* io_target,
                                         int32_t in_offset, int32_t in_maxSize);

    static bool OutputWVarCharStringData(const Support::varav_wstring& in_source, Support::SqlData* io_target,
                                         int32_t in_offset, int32_t in_maxSize);

    static bool OutputConvertedStringData(const void* in_source, uint32_t in_length,
                                          Support::EncodingType in_sourceEncoding,
                                          Support::SqlData* io_target, int32_t in_offset, int32_t in_maxSize);
};

} // namespace DSI
} // namespace Varav

#endif
