// Takes the values of one bound column, a segment of rows at a time, when a result fetches a
// whole rowset in one pass.
#ifndef VARAV_DSI_CLIENT_IBULKPROCESSOR_H
#define VARAV_DSI_CLIENT_IBULKPROCESSOR_H

#include <cstdint>

namespace Varav
{
namespace Support
{
struct AbstractColumnSegment;
}

namespace DSI
{

class IBulkProcessor
{
public:
    virtual ~IBulkProcessor() {}

    // The 0-based column whose values this processor takes.
    virtual uint16_t GetColumnIndex() = 0;

    // Takes the next segment of the column's values, for the rows after those already taken
    // in this fetch; the number of rows taken.
    virtual uint32_t Process(const Support::AbstractColumnSegment& in_segment) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
