/*
 * Publishes the process-wide driver pointer and keeps copies of its three data chunk sizes, so
 * they can be read without a property lookup.
 */
#include "DSI/DSIDriverSingleton.h"

#include "DSI/IDriver.h"
#include "Support/AttributeData.h"

namespace Varav
{
namespace DSI
{

std::atomic<IDriver*> DSIDriverSingleton::s_dsiDriver(nullptr);
int32_t DSIDriverSingleton::m_maxRetrieveDataChunkSize = 0;
int32_t DSIDriverSingleton::m_maxPushParamDataChunkSize = 0;
int32_t DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize = 0;

void DSIDriverSingleton::SetInstance(IDriver* in_driver, uint32_t in_instanceID)
{
    s_dsiDriver = in_driver;
    if (nullptr == in_driver)
    {
        // Clearing the driver leaves the chunk sizes from the previous one in place. The old
        // driver is not deleted here; its owner does that.
        return;
    }
    in_driver->SetInstanceID(in_instanceID);
    // Sizes are copied once, so changing these properties on the driver later has no effect until
    // SetInstance runs again.
    m_maxRetrieveDataChunkSize = in_driver->GetProperty(DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE)->GetInt32Value();
    m_maxPushParamDataChunkSize = in_driver->GetProperty(DSI_MAX_PUSH_PARAM_DATA_CHUNK_SIZE)->GetInt32Value();
    m_maxExtraRetrieveDataChunkSize =
        in_driver->GetProperty(DSI_MAX_EXTRA_RETRIEVE_DATA_CHUNK_SIZE)->GetInt32Value();
}

} // namespace DSI
} // namespace Varav
