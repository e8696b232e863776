// Holder of the process's one data-store driver object. The shared-singleton start registers
// the driver and the shut-down deletes it; every layer reads it without a lock afterwards.
#ifndef VARAV_DSI_DSIDRIVERSINGLETON_H
#define VARAV_DSI_DSIDRIVERSINGLETON_H

#include <atomic>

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

    // Owned by the shared-singleton manager. Atomic because threads that outlive a shut-down
    // (detached workers finishing their last report) may still read it.
    static std::atomic<IDriver*> s_dsiDriver;
};

} // namespace DSI
} // namespace Varav

#endif
