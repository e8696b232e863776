// Orders two encoded values of one encoding under a collation; made by ICollation::CreateCollator.
#ifndef VARAV_DSI_ICOLLATOR_H
#define VARAV_DSI_ICOLLATOR_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class ICollator
{
public:
    virtual ~ICollator() {}

    // -1 when the left value sorts first, 0 when both are equal, 1 when the right sorts first.
    virtual int32_t Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                            uint32_t in_rightLength) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
