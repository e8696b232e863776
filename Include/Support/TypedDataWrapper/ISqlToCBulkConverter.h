// Converts a whole segment of one result column into the application's bound array in one call.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTER_H

#include <cstdint>

namespace Varav
{
namespace Support
{

struct AbstractColumnSegment;
class IBulkConversionListener;

class ISqlToCBulkConverter
{
public:
    virtual ~ISqlToCBulkConverter() {}

    // Converts the segment's rows into the target buffers (in_targetStride bytes apart, each
    // in_targetLength bytes) and fills the length slots (in_lengthStride bytes apart); outcomes
    // go to the listener under their row. Returns the number of rows converted.
    virtual int32_t Convert(const AbstractColumnSegment& in_segment, void* io_target, int32_t in_targetLength,
                            int32_t in_targetStride, int32_t* io_lengths, int32_t in_lengthStride,
                            IBulkConversionListener& in_listener) = 0;
};

} // namespace Support
} // namespace Varav

#endif
