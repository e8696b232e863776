// Orders encoded text by the code points of its characters, as SQLite orders UTF-8 text, whatever
// the encoding: narrow (UTF-8) and wide (UTF-16) values of one text sort alike. UTF-16 code units
// are ranked so that a surrogate pair sorts above U+E000..U+FFFF, as its code point does.
#ifndef VARAV_SUPPORT_CODEPOINTORDER_H
#define VARAV_SUPPORT_CODEPOINTORDER_H

#include "Support/EncodingType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class CodePointOrder
{
public:
    // -1, 0 or 1 as the left value sorts before, with or after the right one. UTF-16 and UTF-32
    // (either byte order) compare by code point; every other encoding byte by byte, which is
    // the code-point order for UTF-8. Of two values where one begins the other, the shorter
    // sorts first; a cut code unit at the end sorts below a whole one. Values are equal exactly
    // when their bytes are.
    static int32_t Compare(EncodingType in_encoding, const unsigned char* in_left, uint32_t in_leftLength,
                           const unsigned char* in_right, uint32_t in_rightLength);

    // A code of the value's start such that, of two values, the one that sorts first never has
    // the larger code (values of equal codes are told apart by Compare): its first eight bytes
    // (UTF-16: four code units, ranked; UTF-32: the first eight bytes of its UTF-8 form, as many
    // characters as the narrow value's code holds), zero-padded.
    static uint64_t LeadingCode(EncodingType in_encoding, const unsigned char* in_value, uint32_t in_length);
};

} // namespace Support
} // namespace Varav

#endif
