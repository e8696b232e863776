// Writes the evicted blocks of one row store into a swap file of its own, block n at n times
// the block size, and reads them back.
#ifndef VARAV_DSI_DISKSWAPDEVICE_H
#define VARAV_DSI_DISKSWAPDEVICE_H

#include "DSI/ISwapDevice.h"
#include "Support/PlatformAbstraction/SwapFile.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace DSI
{

class RowBlockProperties;
class SwapManager;

// "SwapSeekError", "SwapReadError" and "SwapWriteError".
extern const Support::varav_wstring SWP_EK_SEEK_ERROR;
extern const Support::varav_wstring SWP_EK_READ_ERROR;
extern const Support::varav_wstring SWP_EK_WRITE_ERROR;

class DiskSwapDevice : public ISwapDevice
{
public:
    // Creates the swap file in the "SWAPFILEPATH" directory; the file goes with the device.
    DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties);

    // The same in the given directory.
    DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties,
                   const Support::varav_wstring& in_directory);

    virtual void FlushBlock(RowBlock* in_block) override;
    virtual void ReadBlock(uint64_t in_blockNumber, RowBlock* in_block) override;
    virtual void Reset() override;

    const Support::varav_wstring& GetFileName() const { return m_swapFile.GetName(); }

private:
    void SeekTo(uint64_t in_blockNumber);

    SwapManager* m_manager;
    const RowBlockProperties* m_properties;
    Support::SwapFile m_swapFile;
};

} // namespace DSI
} // namespace Varav

#endif
