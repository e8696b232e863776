// Keeps the blocks a row store evicts and gives them back when they are needed again.
#ifndef VARAV_DSI_ISWAPDEVICE_H
#define VARAV_DSI_ISWAPDEVICE_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class RowBlock;

class ISwapDevice
{
public:
    virtual ~ISwapDevice() {}

    // Writes the block under its block number.
    virtual void FlushBlock(RowBlock* in_block) = 0;

    // Fills the block with what was written under that number.
    virtual void ReadBlock(uint64_t in_blockNumber, RowBlock* in_block) = 0;

    // Forgets everything written.
    virtual void Reset() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
