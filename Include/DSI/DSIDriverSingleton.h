// Holder of the process's one data-store driver object. The shared-singleton start registers
// the driver and the shut-down deletes it; every layer reads it without a lock afterwards.
#ifndef VARAV_DSI_DSIDRIVERSINGLETON_H
#define VARAV_DSI_DSIDRIVERSINGLETON_H

#include <atomic>
#include <cstdint>

namespace Varav
{
namespace DSI
{

class IDriver;

class DSIDriverSingleton
{
public:
    // The registered driver, or null before the start has registered one and after the
    // shut-down has released it. Never creates a driver.
    static IDriver* GetDSIDriver() { return s_dsiDriver.load(); }

    // Registers the driver, gives it its instance identifier and copies its data chunk sizes;
    // a null driver only clears the registration.
    static void SetInstance(IDriver* in_driver, uint32_t in_instanceID);

    // Owned by the shared-singleton manager. Atomic because threads that outlive a shut-down
    // (detached workers finishing their last report) may still read it.
    static std::atomic<IDriver*> s_dsiDriver;

    // Copies of the driver's chunk-size properties, read by the streaming of long values and
    // parameter data.
    static int32_t m_maxRetrieveDataChunkSize;
    static int32_t m_maxPushParamDataChunkSize;
    static int32_t m_maxExtraRetrieveDataChunkSize;
};

} // namespace DSI
} // namespace Varav

#endif
