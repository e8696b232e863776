/*
 * Orders two byte strings by their unsigned bytes, and by length when the shorter is a prefix of
 * the longer: 01 sorts before 01 00, and 02 after 01 FF.
 */
#include "SQLEngine/TemporaryTable/ETBinaryCellComparator.h"

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace SQLEngine
{

int32_t ETBinaryCellComparator::Compare(const unsigned char* in_left, uint32_t in_leftLength,
                                        const unsigned char* in_right, uint32_t in_rightLength)
{
    const uint32_t common = std::min(in_leftLength, in_rightLength);
    // With an empty side memcmp is not called, and length alone decides.
    if (0 < common)
    {
        const int result = std::memcmp(in_left, in_right, common);
        if (0 != result)
        {
            return (result < 0) ? -1 : 1;
        }
    }
    if (in_leftLength == in_rightLength)
    {
        return 0;
    }
    return (in_leftLength < in_rightLength) ? -1 : 1;
}

} // namespace SQLEngine
} // namespace Varav
