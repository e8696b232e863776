// A column segment whose rows lie wherever the result keeps them: one entry per row, in row
// order, names each value and its length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_POINTERARRAYCOLUMNSEGMENT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_POINTERARRAYCOLUMNSEGMENT_H

#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ColumnSegmentEntry.h"

namespace Varav
{
namespace Support
{

// kind is COLUMN_SEGMENT_POINTER_ARRAY; entries has rowCount elements.
struct PointerArrayColumnSegment : public AbstractColumnSegment
{
    const ColumnSegmentEntry* entries;
};

} // namespace Support
} // namespace Varav

#endif
