/*
 * Charges the memory growth of an index to the shared memory manager in whole blocks. The caller's
 * counter holds what is already charged, so repeated calls reserve just the difference.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETIndexMemory.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlockProperties.h"
#include "Support/DiagState.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void ETIndexMemory::Reserve(const void* in_owner, uint64_t in_usedBytes, uint64_t& io_chargedBytes,
                            uint32_t in_stepBytes)
{
    // Usage that shrinks or stays within the charge changes nothing; the charge is not lowered
    // here.
    if (in_usedBytes <= io_chargedBytes)
    {
        return;
    }
    const DSI::DSIResultSetColumns noColumns;
    const DSI::RowBlockProperties step(noColumns, nullptr, 0, 1, in_stepBytes);
    const uint64_t missing = in_usedBytes - io_chargedBytes;
    // Rounds up: with a block size of 400, 1000 missing bytes give (1000 + 399) / 400 = 3 blocks,
    // charged as 1200 bytes.
    const uint64_t steps = (missing + step.GetBlockSize() - 1) / step.GetBlockSize();
    try
    {
        // The block count is passed as 32 bits. This exception is caught just below and leaves as
        // the same limit error as a refused reservation.
        if (steps > UINT32_MAX)
        {
            throw DSI::DSIException(varav_wstring("DSIMemAllocErr"), -1, -1);
        }
        DSI::MemoryManager::GetInstance()->ReserveBlocks(in_owner, static_cast<uint32_t>(steps), step);
    }
    catch (const DSI::DSIException&)
    {
        // The statement cannot go on within the memory budget: an index cannot swap, so only a
        // larger limit lets it through.
        std::vector<varav_wstring> params(
            1, varav_wstring(std::to_string(DSI::MemoryManager::GetInstance()->GetLimit())));
        throw DSI::DSIException(DIAG_MEM_MANAGEMENT_ERR, varav_wstring("DSIIndexMemLimitErr"), params, -1, -1);
    }
    // Raised after the reservation succeeded, so a failed call leaves the counter unchanged.
    io_chargedBytes += steps * step.GetBlockSize();
}

} // namespace SQLEngine
} // namespace Varav
