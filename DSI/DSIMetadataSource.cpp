/*
 * Supplies the fallback behaviour of a metadata source: no custom columns, a maximum text length
 * of 0, filters left in the caller's list, and an exception for custom metadata.
 */
#include "DSI/DSIMetadataSource.h"

#include "DSI/DSIException.h"

namespace Varav
{
namespace DSI
{

void DSIMetadataSource::GetCustomColumns(std::vector<DSICustomMetadataColumn*>&) {}

uint32_t DSIMetadataSource::GetMaxTextLength(DSIOutputMetadataColumnTag)
{
    return 0;
}

bool DSIMetadataSource::GetCustomMetadata(uint16_t, Support::SqlData*, int32_t, int32_t)
{
    throw DSIException(L"FuncNotSupported", -1, -1);
}

void DSIMetadataSource::PassdownFilters(std::vector<DSIMetadataFilter*>&) {}

} // namespace DSI
} // namespace Varav
