// Takes the values of one bound column, a segment of rows at a time, when a result fetches a
// whole rowset in one pass.
#ifndef VARAV_DSI_CLIENT_IBULKPROCESSOR_H
#define VARAV_DSI_CLIENT_IBULKPROCESSOR_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IBulkProcessor
{
public:
    virtual ~IBulkProcessor() {}

    // The 0-based column whose values this processor takes.
    virtual uint16_t GetColumnIndex() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
