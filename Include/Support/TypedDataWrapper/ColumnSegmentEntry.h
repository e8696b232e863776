// One row of a pointer-array column segment: where the row's value is and how long it is.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_COLUMNSEGMENTENTRY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_COLUMNSEGMENTENTRY_H

#include <cstdint>

namespace Varav
{
namespace Support
{

struct ColumnSegmentEntry
{
    const void* value;
    int32_t length; // COLUMN_SEGMENT_NULL_LENGTH for a NULL value
};

} // namespace Support
} // namespace Varav

#endif
