// The values of one result column for a run of consecutive rows, as a result hands them to a
// bulk converter. The kind says which layout follows the two common fields; the segment and
// everything it points at belong to the result.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ABSTRACTCOLUMNSEGMENT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ABSTRACTCOLUMNSEGMENT_H

#include <cstdint>

namespace Varav
{
namespace Support
{

struct AbstractColumnSegment
{
    // 1 strided values, 2 an array of value pointers, 0x8000 and above a producer's own layout.
    uint32_t kind;
    uint32_t rowCount;
};

} // namespace Support
} // namespace Varav

#endif
