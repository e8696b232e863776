/*
 * Chooses where row blocks spill: a disk device, or an empty pointer under the memory-only
 * strategy, which callers must check for and treat as having nowhere to spill.
 */
#include "DSI/SwapDeviceFactory.h"

#include "DSI/DiskSwapDevice.h"
#include "DSI/MemoryManager.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

AutoPtr<ISwapDevice> SwapDeviceFactory::CreateSwapDevice(SwapManager* in_manager,
                                                         const RowBlockProperties* in_properties)
{
    if (MemoryManager::STRATEGY_MEMORY == MemoryManager::GetInstance()->GetMemoryStrategy())
    {
        return AutoPtr<ISwapDevice>();
    }
    return AutoPtr<ISwapDevice>(new DiskSwapDevice(in_manager, in_properties));
}

} // namespace DSI
} // namespace Varav
