// A filtered catalog result that refuses every derived column.
#ifndef VARAV_DSI_CLIENT_BASICFILTEREDMETADATARESULT_H
#define VARAV_DSI_CLIENT_BASICFILTEREDMETADATARESULT_H

#include "DSI/Client/FilteredMetadataResult.h"

namespace Varav
{
namespace DSI
{

// Leaves rows, filters and source columns to FilteredMetadataResult and overrides only the
// derived-column hook, so even id 201, which the base class reads as NULL, is refused here.
class BasicFilteredMetadataResult : public FilteredMetadataResult
{
public:
    // The base takes over the source and empties both vectors, so the caller must not delete their
    // former contents afterwards.
    BasicFilteredMetadataResult(DSIMetadataSource* in_source,
                                std::vector<DSIOutputMetadataColumn*>& io_columns,
                                std::vector<DSIMetadataFilter*>& io_filters, Support::ILogger* in_log,
                                bool in_filter)
        : FilteredMetadataResult(in_source, io_columns, io_filters, in_log, in_filter)
    {
    }

    // Always throws "CannotGetDerivedDataOnBasicResult".
    bool GetDerivedMetadata(DSIDerivedMetadataColumnID in_id, Support::SqlData* io_data, int32_t in_offset,
                            int32_t in_maxSize) override;
};

} // namespace DSI
} // namespace Varav

#endif
