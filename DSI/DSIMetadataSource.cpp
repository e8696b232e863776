#include "DSI/DSIMetadataSource.h"

#include "DSI/DSIException.h"

namespace Varav
{
namespace DSI
{

void DSIMetadataSource::GetCustomColumns(std::vector<DSICustomMetadataColumn*>&) {}

bool DSIMetadataSource::GetCustomMetadata(uint16_t, Support::SqlData*, int32_t, int32_t)
{
    throw DSIException(L"FuncNotSupported", -1, -1);
}

void DSIMetadataSource::PassdownFilters(std::vector<DSIMetadataFilter*>&) {}

} // namespace DSI
} // namespace Varav
