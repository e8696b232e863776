#include "DSI/DSIMetadataFilter.h"

#include "DSI/DSITypeUtilities.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

bool DSIMetadataFilter::Filter(const varav_wstring& in_value)
{
    // Written in the buffer's own encoding, so that every filter reads it as it reads a row.
    DSITypeUtilities::OutputWVarCharStringData(in_value, GetSqlData(), 0, -1);
    return Filter();
}

} // namespace DSI
} // namespace Varav
