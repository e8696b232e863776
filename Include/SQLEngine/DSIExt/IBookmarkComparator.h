// Orders the bookmarks of one table.
#ifndef VARAV_SQLENGINE_DSIEXT_IBOOKMARKCOMPARATOR_H
#define VARAV_SQLENGINE_DSIEXT_IBOOKMARKCOMPARATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class IBookmarkComparator
{
public:
    virtual ~IBookmarkComparator() {}

    // Negative, zero or positive as the first bookmark sorts before, with or after the second.
    virtual int32_t Compare(const void* in_left, int64_t in_leftLength, const void* in_right,
                            int64_t in_rightLength) const = 0;

    virtual uint16_t GetBookmarkSize() const = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
