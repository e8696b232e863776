/*
 * Orders two bookmarks by the unsigned 64-bit number each holds.
 */
#include "TestStoreBookmarkComparator.h"

#include "SQLEngine/DSIExt/SEThrow.h"

#include <cstring>

namespace Varav
{
namespace TestStore
{

int32_t TestStoreBookmarkComparator::Compare(const void* in_left, int64_t, const void* in_right,
                                             int64_t) const
{
    if ((nullptr == in_left) || (nullptr == in_right))
    {
        SETHROW_INVALID_ARG();
    }
    uint64_t left = 0;
    uint64_t right = 0;
    std::memcpy(&left, in_left, sizeof(left));
    std::memcpy(&right, in_right, sizeof(right));
    // Compared rather than subtracted, since a 64-bit difference may not fit the 32-bit result.
    return (left < right) ? -1 : ((left > right) ? 1 : 0);
}

} // namespace TestStore
} // namespace Varav
