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

// Layouts a bulk converter reads itself; kinds from COLUMN_SEGMENT_FIRST_CUSTOM up are a
// producer's own and go to the converter's custom hook. Every other kind is invalid.
constexpr uint32_t COLUMN_SEGMENT_STRIDED = 1;
constexpr uint32_t COLUMN_SEGMENT_POINTER_ARRAY = 2;
constexpr uint32_t COLUMN_SEGMENT_FIRST_CUSTOM = 0x8000;

// A source or target length with this bit pattern marks a NULL value; -1 is an ordinary length.
constexpr int32_t COLUMN_SEGMENT_NULL_LENGTH = INT32_MIN;

struct AbstractColumnSegment
{
    // 1 strided values, 2 an array of value pointers, 0x8000 and above a producer's own layout.
    uint32_t kind;
    uint32_t rowCount;
};

} // namespace Support
} // namespace Varav

#endif
