/*
 * Hands out row blocks and memory file blocks against one budget of bytes, and answers null or
 * false when a request doesn't fit. m_used counts the blocks given out plus the open reservations,
 * and it changes only under the process-wide lock. Single blocks are refused once use reaches the
 * threshold, while AllocateBlocks and ReserveBlocks are held only to FitsLimit. An owner can
 * reserve first and later turn the reservation into blocks through AllocateBlocks, or drop it with
 * ReleaseReservedBlocks. GetInstance makes the manager on first use from the driver's properties,
 * or from the settings when there is no driver.
 */
#include "DSI/MemoryManager.h"

#include "DSI/DSIException.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/IDriver.h"
#include "DSI/MemoryFileBlock.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <limits>
#include <new>
#include <string>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

const varav_wstring MM_EK_MEM_ALLOC_ERROR("DSIMemAllocErr");

// The process-wide lock, instance and strategy; made on first use so that no other static
// initialiser can find them unmade, and the instance is destroyed at process exit.
struct MemoryManagerState
{
    MemoryManagerState() : m_instance(nullptr), m_strategy(MemoryManager::STRATEGY_SWAP) {}
    ~MemoryManagerState() { delete m_instance; }

    CriticalSection m_lock;
    MemoryManager* m_instance;
    // Kept beside the instance so that it can be read when there is none; SetInstance with null
    // leaves the last strategy in place.
    uint16_t m_strategy;
};

MemoryManagerState& State()
{
    static MemoryManagerState s_state;
    return s_state;
}

// A plain decimal number no larger than in_max; false for anything else (signs, spaces,
// other characters, overflow).
bool ParseDecimal(const std::string& in_text, uint64_t in_max, uint64_t& out_value)
{
    if (in_text.empty())
    {
        return false;
    }
    uint64_t value = 0;
    for (char c : in_text)
    {
        if ((c < '0') || (c > '9'))
        {
            return false;
        }
        // The value is at most in_max before each step, and the callers' largest in_max is
        // 0xFFFFFFFF, so this can't wrap in 64 bits. With a maximum of 65535, "70000" is refused
        // at its last digit.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > in_max)
        {
            return false;
        }
    }
    // The result is written only on success, so a refused text leaves the caller's variable alone.
    out_value = value;
    return true;
}

// Null when memory runs out.
RowBlock* MakeRowBlock(uint64_t in_blockNumber, const RowBlockProperties& in_properties)
{
    // Only memory running out becomes null; other exceptions from the constructor go on to the
    // caller.
    try
    {
        return new RowBlock(in_blockNumber, &in_properties);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// The driver's property as an unsigned number; false when there is no driver, no such
// property or a value of another kind.
bool ReadDriverProperty(DSIDriverPropertyKey in_key, bool in_is16Bit, uint64_t& out_value)
{
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    if (nullptr == driver)
    {
        return false;
    }
    try
    {
        AttributeData* value = driver->GetProperty(in_key);
        if (nullptr == value)
        {
            return false;
        }
        out_value = in_is16Bit ? value->GetUInt16Value() : value->GetUInt32Value();
        return true;
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

// Used both when a block is charged and when it is released, so that the two amounts agree.
uint64_t RowBlockCost(const RowBlockProperties& in_properties)
{
    return in_properties.GetBlockSize() + MemoryManager::ROW_BLOCK_OVERHEAD;
}

} // namespace

MemoryManager::MemoryManager(uint16_t in_strategy, uint64_t in_limit, uint16_t in_thresholdPercent)
    : m_strategy(IsValidMemoryStrategy(in_strategy) ? in_strategy : STRATEGY_SWAP), m_limit(in_limit),
      m_threshold(in_limit), m_used(0)
{
    // With a limit of 1050 and 80 percent the threshold is 10 * 80 + 50 * 80 / 100 = 840. For the
    // memory strategy, or from 100 percent up, it stays equal to the limit.
    if ((STRATEGY_MEMORY != m_strategy) && (in_thresholdPercent < 100))
    {
        // Below 100 percent the product cannot exceed the limit; a 64-bit limit times a
        // percent could overflow, so divide first and add the remainder's share.
        m_threshold = (in_limit / 100) * in_thresholdPercent + (in_limit % 100) * in_thresholdPercent / 100;
    }
}

MemoryManager::~MemoryManager() {}

RowBlock* MemoryManager::AllocateBlock(uint64_t in_blockNumber, const RowBlockProperties& in_properties)
{
    // The lock covers the check, the allocation and the charge, so two threads can't both be
    // granted the same remaining room.
    CriticalSectionGuard guard(State().m_lock);
    const uint64_t cost = RowBlockCost(in_properties);
    // The threshold is compared with the use before this block: at a threshold of 840 and 839
    // used, a block that fits the limit is still granted, and the next one is refused.
    if ((m_used >= m_threshold) || !FitsLimit(cost))
    {
        return nullptr;
    }
    RowBlock* block = MakeRowBlock(in_blockNumber, in_properties);
    if (nullptr == block)
    {
        return nullptr;
    }
    // Charged only once the block exists, so a failed allocation leaves the count as it was.
    m_used += cost;
    return block;
}

MemoryFileBlock* MemoryManager::AllocateBlock(uint64_t in_size)
{
    if (0 == in_size)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("MemoryManager::AllocateBlock", __FILE__,
                                                                __LINE__);
    }
    CriticalSectionGuard guard(State().m_lock);
    // Tested before the sum is made, as a wrapped cost would look tiny and pass the limit check.
    if (in_size > std::numeric_limits<uint64_t>::max() - FILE_BLOCK_OVERHEAD)
    {
        return nullptr;
    }
    const uint64_t cost = in_size + FILE_BLOCK_OVERHEAD;
    if ((m_used >= m_threshold) || !FitsLimit(cost))
    {
        return nullptr;
    }
    MemoryFileBlock* block = nullptr;
    try
    {
        block = new MemoryFileBlock(in_size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    m_used += cost;
    return block;
}

// Appends up to in_count blocks and returns true only if all were made. After false, io_blocks may
// hold some of them; they are charged, and the caller has to release them. The threshold isn't
// looked at here.
bool MemoryManager::AllocateBlocks(uint64_t in_count, const RowBlockProperties& in_properties,
                                   std::vector<RowBlock*>& io_blocks, const void* in_owner)
{
    if (0 == in_count)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("MemoryManager::AllocateBlocks", __FILE__,
                                                                __LINE__);
    }
    CriticalSectionGuard guard(State().m_lock);
    const uint64_t cost = RowBlockCost(in_properties);

    std::map<const void*, uint64_t>::iterator reservation = m_reservations.find(in_owner);
    if (m_reservations.end() != reservation)
    {
        // count × cost, saturating: a product beyond 64 bits certainly covers the reservation.
        const bool covers =
            (in_count > reservation->second / cost) || (in_count * cost >= reservation->second);
        // Only a request at least as large as the reservation uses it up. With 1000 bytes reserved
        // and a cost of 100, ten blocks free it, while nine leave it standing and are charged on
        // top.
        if (covers)
        {
            // Taken off before the blocks are charged, or the same bytes would count twice and
            // could push the request over the limit. It isn't put back if the allocation then
            // fails.
            m_used -= reservation->second;
            m_reservations.erase(reservation);
        }
    }

    try
    {
        // Making room first means push_back below can't throw after a block has been made and
        // charged, which would lose the block.
        io_blocks.reserve(io_blocks.size() + static_cast<size_t>(in_count));
    }
    catch (const std::exception&)
    {
        return false;
    }

    for (uint64_t made = 0; made < in_count; ++made)
    {
        if (!FitsLimit(cost))
        {
            return false;
        }
        RowBlock* block = MakeRowBlock(0, in_properties);
        if (nullptr == block)
        {
            return false;
        }
        m_used += cost;
        io_blocks.push_back(block);
    }
    return true;
}

void MemoryManager::ReleaseBlock(RowBlock* in_block)
{
    if (nullptr == in_block)
    {
        return;
    }
    CriticalSectionGuard guard(State().m_lock);
    // Worked out before the delete because it is read from the block itself.
    const uint64_t cost = RowBlockCost(*in_block->GetProperties());
    // Stops at 0 instead of wrapping to a huge number, for instance when the block was charged to
    // a manager since replaced through SetInstance.
    m_used = (cost < m_used) ? (m_used - cost) : 0;
    delete in_block;
}

void MemoryManager::ReleaseBlock(MemoryFileBlock* in_block)
{
    if (nullptr == in_block)
    {
        return;
    }
    CriticalSectionGuard guard(State().m_lock);
    const uint64_t cost = in_block->GetSize() + FILE_BLOCK_OVERHEAD;
    m_used = (cost < m_used) ? (m_used - cost) : 0;
    delete in_block;
}

// Gives back all that the owner has reserved; an owner without a reservation is no error. The
// owner pointer is only a key here and is never followed.
void MemoryManager::ReleaseReservedBlocks(const void* in_owner)
{
    CriticalSectionGuard guard(State().m_lock);
    std::map<const void*, uint64_t>::iterator reservation = m_reservations.find(in_owner);
    if (m_reservations.end() != reservation)
    {
        m_used -= reservation->second;
        m_reservations.erase(reservation);
    }
}

// Charges room for blocks without making them, so that a later AllocateBlocks by the same owner
// can count on it. Repeated calls add up: two reservations of 500 bytes make one of 1000.
void MemoryManager::ReserveBlocks(const void* in_owner, uint32_t in_count,
                                  const RowBlockProperties& in_properties)
{
    CriticalSectionGuard guard(State().m_lock);
    const uint64_t cost = RowBlockCost(in_properties);
    // In 64 bits, with the product checked: a wrapped product would reserve almost nothing.
    if ((0 != in_count) && (cost > std::numeric_limits<uint64_t>::max() / in_count))
    {
        throw DSIException(MM_EK_MEM_ALLOC_ERROR, -1, -1);
    }
    const uint64_t need = cost * in_count;
    if (!FitsLimit(need))
    {
        throw DSIException(MM_EK_MEM_ALLOC_ERROR, -1, -1);
    }
    // The map entry comes first, since adding it may throw; m_used is then still untouched.
    m_reservations[in_owner] += need;
    m_used += need;
}

// The answer holds only for the moment of the call. The lock is gone on return, so another thread
// may take the room before the caller allocates.
bool MemoryManager::IsMemoryAvailable(uint64_t in_size)
{
    if (0 == in_size)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("MemoryManager::IsMemoryAvailable", __FILE__,
                                                                __LINE__);
    }
    CriticalSectionGuard guard(State().m_lock);
    return (m_used < m_threshold) && FitsLimit(in_size);
}

// Reads the shared state and doesn't create the manager, so before the first GetInstance it gives
// the starting value, STRATEGY_SWAP.
uint16_t MemoryManager::GetMemoryStrategy()
{
    CriticalSectionGuard guard(State().m_lock);
    return State().m_strategy;
}

// Passes the count through only for the strategies other than STRATEGY_MEMORY and
// STRATEGY_SWAP_UNBOUNDED; for those two the answer is 0.
uint64_t MemoryManager::ChooseRowBlockCount(uint64_t in_count)
{
    const uint16_t strategy = GetMemoryStrategy();
    return ((STRATEGY_MEMORY == strategy) || (STRATEGY_SWAP_UNBOUNDED == strategy)) ? 0 : in_count;
}

bool MemoryManager::CanSwap()
{
    return STRATEGY_MEMORY != GetMemoryStrategy();
}

uint64_t MemoryManager::GetUsed()
{
    CriticalSectionGuard guard(State().m_lock);
    return m_used;
}

uint64_t MemoryManager::GetReserved(const void* in_owner)
{
    CriticalSectionGuard guard(State().m_lock);
    std::map<const void*, uint64_t>::const_iterator reservation = m_reservations.find(in_owner);
    return (m_reservations.end() == reservation) ? 0 : reservation->second;
}

MemoryManager* MemoryManager::GetInstance()
{
    MemoryManagerState& state = State();
    CriticalSectionGuard guard(state.m_lock);
    if (nullptr == state.m_instance)
    {
        // The strategy is passed in because asking GetMemoryStrategy would take the lock that is
        // already held. The driver's properties are also read under this lock.
        const MemoryManagerSettings settings = ReadConfiguration(state.m_strategy);
        state.m_instance =
            new MemoryManager(settings.m_strategy, settings.m_limit, settings.m_thresholdPercent);
        // Taken from the new manager, not from the settings, as the constructor may have replaced
        // a strategy that isn't valid.
        state.m_strategy = state.m_instance->m_strategy;
    }
    return state.m_instance;
}

// Takes ownership of the given manager and deletes the one before it, so pointers from earlier
// GetInstance calls no longer hold. Null only removes the present one, and the next GetInstance
// makes another.
void MemoryManager::SetInstance(MemoryManager* in_manager)
{
    MemoryManagerState& state = State();
    CriticalSectionGuard guard(state.m_lock);
    // Setting the same manager again must do nothing, or it would be deleted while still in use.
    if (in_manager == state.m_instance)
    {
        return;
    }
    MemoryManager* previous = state.m_instance;
    state.m_instance = in_manager;
    if (nullptr != in_manager)
    {
        state.m_strategy = in_manager->m_strategy;
    }
    delete previous;
}

// Depends on the strategy constants forming an unbroken range from STRATEGY_MEMORY to
// STRATEGY_SWAP_UNBOUNDED.
bool MemoryManager::IsValidMemoryStrategy(uint16_t in_strategy)
{
    return (STRATEGY_MEMORY <= in_strategy) && (in_strategy <= STRATEGY_SWAP_UNBOUNDED);
}

MemoryManagerSettings MemoryManager::ReadConfiguration(uint16_t in_currentStrategy)
{
    if (nullptr == DSIDriverSingleton::GetDSIDriver())
    {
        // No driver to have turned the settings into properties (a test, a tool): read them
        // by the same rules.
        return ReadSettings();
    }
    // Each setting starts from a usable value and is replaced only by a property that can be read
    // and passes its check.
    MemoryManagerSettings settings = {in_currentStrategy, DEFAULT_MEMORY_LIMIT, DEFAULT_THRESHOLD_PERCENT};
    uint64_t value = 0;
    if (ReadDriverProperty(DSI_MEM_MANAGER_STRATEGY, true, value) &&
        IsValidMemoryStrategy(static_cast<uint16_t>(value)))
    {
        settings.m_strategy = static_cast<uint16_t>(value);
    }
    if (ReadDriverProperty(DSI_MEM_MANAGER_MEMORY_LIMIT, false, value) && (0 != value))
    {
        // Used as it is, in bytes, whereas ReadSettings has to convert its number from mebibytes.
        settings.m_limit = value;
    }
    if (STRATEGY_MEMORY == settings.m_strategy)
    {
        settings.m_thresholdPercent = 100;
    }
    else if (ReadDriverProperty(DSI_MEM_MANAGER_THRESHOLD_PERCENT, true, value))
    {
        // There is no upper check here, since the constructor treats 100 and more as the full
        // limit.
        settings.m_thresholdPercent = static_cast<uint16_t>(value);
    }
    return settings;
}

MemoryManagerSettings MemoryManager::ReadSettings()
{
    MemoryManagerSettings settings = {STRATEGY_SWAP, DEFAULT_MEMORY_LIMIT, DEFAULT_THRESHOLD_PERCENT};
    if (nullptr == VaravSettingReader::s_instance)
    {
        // No settings either (a program that set up no reader): the defaults.
        return settings;
    }

    uint64_t value = 0;
    if (ParseDecimal(VaravSettingReader::GetMemoryStrategy(), 0xFFFF, value) &&
        IsValidMemoryStrategy(static_cast<uint16_t>(value)))
    {
        settings.m_strategy = static_cast<uint16_t>(value);
    }
    // Mebibytes; the limit is kept in 64 bits, so 4096 MiB and more need no cap.
    if (ParseDecimal(VaravSettingReader::GetMemoryLimit(), 0xFFFFFFFFULL, value) && (0 != value))
    {
        // A setting of 512 becomes 536870912 bytes. Even the largest number accepted, shifted by
        // 20 bits, needs only 52 of the 64.
        settings.m_limit = value << 20;
    }
    // A percentage above 100, such as "150", is ignored and the default stays.
    if (ParseDecimal(VaravSettingReader::GetMemoryThresholdPercent(), 0xFFFF, value) && (value <= 100))
    {
        settings.m_thresholdPercent = static_cast<uint16_t>(value);
    }
    return settings;
}

} // namespace DSI
} // namespace Varav
