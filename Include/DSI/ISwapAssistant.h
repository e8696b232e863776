// Decides which blocks of a row store stay in memory and which one is written out next.
#ifndef VARAV_DSI_ISWAPASSISTANT_H
#define VARAV_DSI_ISWAPASSISTANT_H

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IResidentBlockIterator;
class RowBlock;
class RowBlockProperties;

class ISwapAssistant
{
public:
    virtual ~ISwapAssistant() {}

    // The block has become resident.
    virtual void AddBlock(RowBlock* in_block) = 0;

    // Whether a new block may be made instead of evicting one.
    virtual bool CanAllocNewBlock(const RowBlockProperties& in_properties) = 0;

    // A fresh assistant with the same settings and no blocks.
    virtual Support::AutoPtr<ISwapAssistant> Clone() = 0;

    virtual uint64_t GetResidentBlockCount() = 0;

    // Valid only until the resident set changes.
    virtual Support::AutoPtr<IResidentBlockIterator> GetResidentBlocks() = 0;

    // The resident block of that number, or null.
    virtual RowBlock* GetResidentBlock(uint64_t in_blockNumber) = 0;

    virtual void OnFinishAppending(RowBlock* in_block) = 0;
    virtual void OnFinishRetrieving(RowBlock* in_block) = 0;

    // A resident block chosen for eviction, taken out of the resident set.
    virtual RowBlock* ReleaseBlock(uint64_t in_blockNumber) = 0;

    // Forgets every resident block.
    virtual void Reset() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
