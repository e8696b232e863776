// The one process-wide budget for the memory that row storage takes. Every row block and
// memory-file block is made and released here, so that new blocks can be refused once the
// limit, or the threshold below it, is reached; callers then swap blocks out or fail. It also
// keeps per-owner reservations and publishes the memory strategy, which decides whether
// swapping to disk is used at all.
#ifndef VARAV_DSI_MEMORYMANAGER_H
#define VARAV_DSI_MEMORYMANAGER_H

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{

class MemoryFileBlock;
class RowBlock;
class RowBlockProperties;

// The memory-manager values the driver configures, with the fall-backs of bad settings
// already applied.
struct MemoryManagerSettings
{
    uint16_t m_strategy;
    uint64_t m_limit;
    uint16_t m_thresholdPercent;
};

class MemoryManager
{
public:
    // Everything in memory: no swapping, no limit on resident blocks, threshold = limit.
    static constexpr uint16_t STRATEGY_MEMORY = 1;
    // Swapping to disk with a bounded number of resident blocks per store (the default).
    static constexpr uint16_t STRATEGY_SWAP = 2;
    // Swapping to disk, no bound on resident blocks.
    static constexpr uint16_t STRATEGY_SWAP_UNBOUNDED = 3;

    static constexpr uint64_t DEFAULT_MEMORY_LIMIT = 1073741824ULL;
    static constexpr uint16_t DEFAULT_THRESHOLD_PERCENT = 80;
    // What a block costs beyond its data.
    static constexpr uint64_t ROW_BLOCK_OVERHEAD = 40;
    static constexpr uint64_t FILE_BLOCK_OVERHEAD = 16;

    // Threshold := limit × percent / 100, or the limit for percent 100 or more and for the
    // memory-only strategy. An invalid strategy is taken as the default.
    MemoryManager(uint16_t in_strategy, uint64_t in_limit, uint16_t in_thresholdPercent);
    virtual ~MemoryManager();

    // A new row block, or null when the budget refuses it or memory runs out.
    virtual RowBlock* AllocateBlock(uint64_t in_blockNumber, const RowBlockProperties& in_properties);

    // A new zero-filled memory-file block, or null. A size of 0 throws InvalidArgumentException.
    virtual MemoryFileBlock* AllocateBlock(uint64_t in_size);

    // Appends up to in_count new row blocks (numbered 0) to io_blocks, checking the limit only;
    // true when all were made. Blocks made before a refusal stay appended and charged. A large
    // enough request of an owner with a reservation consumes the reservation first. A count of
    // 0 throws InvalidArgumentException.
    virtual bool AllocateBlocks(uint64_t in_count, const RowBlockProperties& in_properties,
                                std::vector<RowBlock*>& io_blocks, const void* in_owner);

    // Give back the block's charge and destroy it; null does nothing.
    virtual void ReleaseBlock(RowBlock* in_block);
    virtual void ReleaseBlock(MemoryFileBlock* in_block);

    virtual void ReleaseReservedBlocks(const void* in_owner);

    // Charges in_count blocks of the layout to the owner without making them; throws
    // DSIException "DSIMemAllocErr" (charging nothing) when they do not fit the limit.
    virtual void ReserveBlocks(const void* in_owner, uint32_t in_count,
                               const RowBlockProperties& in_properties);

    // Whether a block of in_size bytes would be granted now. 0 throws InvalidArgumentException.
    virtual bool IsMemoryAvailable(uint64_t in_size);

    virtual uint16_t GetMemoryStrategy();

    // The number of resident blocks a store may keep: 0 (no limit) under strategies 1 and 3.
    virtual uint64_t ChooseRowBlockCount(uint64_t in_count);

    virtual bool CanSwap();

    uint64_t GetLimit() const { return m_limit; }
    uint64_t GetThreshold() const { return m_threshold; }
    uint64_t GetUsed();
    // 0 when the owner holds no reservation.
    uint64_t GetReserved(const void* in_owner);

    // The instance, made on first use from the driver's memory-manager properties (from the
    // settings when there is no driver).
    static MemoryManager* GetInstance();

    // Makes in_manager (which it then owns; may be null) the instance, destroying the previous
    // one, and publishes its strategy. Giving the current instance again changes nothing.
    static void SetInstance(MemoryManager* in_manager);

    static bool IsValidMemoryStrategy(uint16_t in_strategy);

    // The settings "MemoryManagerStrategy", "MemoryManagerMemoryLimit" (MiB) and
    // "MemoryManagerThresholdPercent" as the driver turns them into its properties: a missing
    // or bad strategy gives 2, a missing, bad or zero limit 1 GiB, a missing, bad or
    // above-100 percent 80.
    static MemoryManagerSettings ReadSettings();

    // The driver's properties 18, 19 and 23: a missing or invalid strategy keeps
    // in_currentStrategy, a missing or zero limit gives 1 GiB, a missing percent 80, and the
    // memory-only strategy always 100. Without a driver, ReadSettings.
    static MemoryManagerSettings ReadConfiguration(uint16_t in_currentStrategy);

private:
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Whether in_cost fits below the limit; the caller holds the lock.
    bool FitsLimit(uint64_t in_cost) const { return (m_used <= m_limit) && (in_cost <= m_limit - m_used); }

    uint16_t m_strategy;
    uint64_t m_limit;
    uint64_t m_threshold;
    uint64_t m_used;
    std::map<const void*, uint64_t> m_reservations;
};

} // namespace DSI
} // namespace Varav

#endif
