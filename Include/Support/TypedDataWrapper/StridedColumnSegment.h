// A column segment whose values and source lengths each lie at a fixed byte distance from the
// previous row's, as a result that keeps a column in one block lays them out.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_STRIDEDCOLUMNSEGMENT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_STRIDEDCOLUMNSEGMENT_H

#include "Support/TypedDataWrapper/AbstractColumnSegment.h"

namespace Varav
{
namespace Support
{

// kind is COLUMN_SEGMENT_STRIDED.
struct StridedColumnSegment : public AbstractColumnSegment
{
    const void* values;          // the first row's SQL value
    int32_t valueStride;         // bytes from one row's value to the next
    const int32_t* valueLengths; // the first row's source length
    int32_t valueLengthStride;   // bytes from one row's source length to the next
};

} // namespace Support
} // namespace Varav

#endif
