#include "DSI/DSIBinaryCollator.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

DSIBinaryCollator::DSIBinaryCollator(EncodingType in_encoding)
    : m_encoding(in_encoding), m_leftTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding)),
      m_rightTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding))
{
}

int32_t DSIBinaryCollator::Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                                   uint32_t in_rightLength)
{
    const RightTrimmer::Result left =
        m_leftTrimmer->RightTrim(static_cast<const unsigned char*>(in_left), in_leftLength);
    const RightTrimmer::Result right =
        m_rightTrimmer->RightTrim(static_cast<const unsigned char*>(in_right), in_rightLength);
    const uint32_t common = std::min(left.second, right.second);
    const int result = (0 == common) ? 0 : std::memcmp(left.first, right.first, common);
    if (0 != result)
    {
        return (result < 0) ? -1 : 1;
    }
    if (left.second == right.second)
    {
        return 0;
    }
    return (left.second < right.second) ? -1 : 1;
}

} // namespace DSI
} // namespace Varav
