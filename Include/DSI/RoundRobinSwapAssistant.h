// The default swap assistant: keeps at most a given number of blocks resident (0 for no
// bound) and evicts them in turn.
#ifndef VARAV_DSI_ROUNDROBINSWAPASSISTANT_H
#define VARAV_DSI_ROUNDROBINSWAPASSISTANT_H

#include "DSI/ISwapAssistant.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class RoundRobinSwapAssistant : public ISwapAssistant
{
public:
    // A maximum of exactly 1 throws InvalidArgumentException: one resident block could never
    // be both appended to and evicted.
    explicit RoundRobinSwapAssistant(uint64_t in_maxResidentBlocks);

    virtual void AddBlock(RowBlock* in_block) override;
    virtual bool CanAllocNewBlock(const RowBlockProperties& in_properties) override;
    virtual Support::AutoPtr<ISwapAssistant> Clone() override;
    virtual uint64_t GetResidentBlockCount() override { return m_residentBlocks.size(); }
    virtual Support::AutoPtr<IResidentBlockIterator> GetResidentBlocks() override;
    virtual RowBlock* GetResidentBlock(uint64_t in_blockNumber) override;
    virtual void OnFinishAppending(RowBlock*) override {}
    virtual void OnFinishRetrieving(RowBlock*) override {}
    // Null when no block is resident.
    virtual RowBlock* ReleaseBlock(uint64_t in_blockNumber) override;
    virtual void Reset() override;

private:
    uint64_t m_maxResidentBlocks;
    // All bits set until the first eviction after construction or Reset.
    uint64_t m_cursor;
    std::vector<RowBlock*> m_residentBlocks;
};

} // namespace DSI
} // namespace Varav

#endif
