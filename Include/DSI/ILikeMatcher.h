// Decides whether encoded values match one LIKE pattern; made by ICollation::CreateLikeMatcher.
#ifndef VARAV_DSI_ILIKEMATCHER_H
#define VARAV_DSI_ILIKEMATCHER_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class ILikeMatcher
{
public:
    virtual ~ILikeMatcher() {}

    // Whether the value (bytes in the matcher's encoding) matches the pattern.
    virtual bool Match(const void* in_value, uint32_t in_length) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
