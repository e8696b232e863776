// The engine's swap assistant: keeps its row store's resident blocks in block order, caps how
// many may be resident, and, when a block must be written out, picks the block whose user
// finished with it last (a merge is done with a run's block just as the next one is wanted),
// else the lowest finished one. Blocks still being appended to or read are never picked.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETMSSWAPASSISTANT_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETMSSWAPASSISTANT_H

#include "DSI/ISwapAssistant.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace SQLEngine
{

class ETMSSwapAssistant : public DSI::ISwapAssistant
{
public:
    static constexpr uint64_t NO_LIMIT = 0;

    struct RowBlockStatus
    {
        DSI::RowBlock* m_block;
        // Its user has finished appending to or reading from it: it may be written out.
        bool m_isFinished;
    };
    typedef std::map<uint64_t, RowBlockStatus> BlockMap;

    // A limit of exactly 1 is refused (InvalidArgument): one block could never be both
    // appended to and evicted. 0 means no limit.
    explicit ETMSSwapAssistant(uint64_t in_maxResidentBlocks);

    // The limit only.
    ETMSSwapAssistant(const ETMSSwapAssistant& in_other);

    // Refuses a block whose number is already resident (InvalidOperation).
    void AddBlock(DSI::RowBlock* in_block) override;
    // The memory manager grants the block and the limit, when set, is not reached.
    bool CanAllocNewBlock(const DSI::RowBlockProperties& in_properties) override;
    Support::AutoPtr<DSI::ISwapAssistant> Clone() override;
    uint64_t GetResidentBlockCount() override { return m_blocks.size(); }
    // In ascending block number.
    Support::AutoPtr<DSI::IResidentBlockIterator> GetResidentBlocks() override;
    // Handing a block out again makes it unfinished.
    DSI::RowBlock* GetResidentBlock(uint64_t in_blockNumber) override;
    void OnFinishAppending(DSI::RowBlock* in_block) override;
    void OnFinishRetrieving(DSI::RowBlock* in_block) override;
    // Refuses a number that is resident (InvalidOperation); null when no block is finished.
    DSI::RowBlock* ReleaseBlock(uint64_t in_blockNumber) override;
    void Reset() override;

    uint64_t GetMaxResidentBlocks() const { return m_maxResidentBlocks; }
    // The most resident blocks at once since construction.
    uint64_t GetPeakResidentBlockCount() const { return m_peakResidentBlocks; }

private:
    ETMSSwapAssistant& operator=(const ETMSSwapAssistant&) = delete;

    void MarkFinished(DSI::RowBlock* in_block);

    static constexpr uint64_t NO_BLOCK = ~static_cast<uint64_t>(0);

    uint64_t m_maxResidentBlocks;
    BlockMap m_blocks;
    uint64_t m_lastFinished;
    uint64_t m_peakResidentBlocks;
};

} // namespace SQLEngine
} // namespace Varav

#endif
