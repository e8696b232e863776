/*
 * Orders two encoded strings by code point after trimming the right end of each, so strings that
 * differ just in what the trimmer removes compare as equal.
 */
#include "DSI/DSIBinaryCollator.h"

#include "Support/CodePointOrder.h"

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
    // Both sides are trimmed before this call, so the lengths given here can be shorter than the
    // ones passed in.
    return CodePointOrder::Compare(m_encoding, left.first, left.second, right.first, right.second);
}

} // namespace DSI
} // namespace Varav
