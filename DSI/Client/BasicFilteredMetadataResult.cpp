/*
 * Refuses derived metadata columns: a request for one throws a DSIException, whatever the column
 * id, offset or size.
 */
#include "DSI/Client/BasicFilteredMetadataResult.h"

#include "DSI/DSIException.h"

namespace Varav
{
namespace DSI
{

bool BasicFilteredMetadataResult::GetDerivedMetadata(DSIDerivedMetadataColumnID, Support::SqlData*, int32_t,
                                                     int32_t)
{
    throw DSIException(L"CannotGetDerivedDataOnBasicResult", -1, -1);
}

} // namespace DSI
} // namespace Varav
