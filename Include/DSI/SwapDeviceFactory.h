// Gives a row store a swap device when the memory strategy swaps to disk.
#ifndef VARAV_DSI_SWAPDEVICEFACTORY_H
#define VARAV_DSI_SWAPDEVICEFACTORY_H

#include "DSI/ISwapDevice.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace DSI
{

class RowBlockProperties;
class SwapManager;

class SwapDeviceFactory
{
public:
    // Empty under the memory-only strategy, else a disk swap device in the swap directory.
    static Support::AutoPtr<ISwapDevice> CreateSwapDevice(SwapManager* in_manager,
                                                          const RowBlockProperties* in_properties);
};

} // namespace DSI
} // namespace Varav

#endif
