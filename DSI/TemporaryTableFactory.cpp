/*
 * Builds temporary tables, supplying a round-robin swap assistant when the caller passes none.
 */
#include "DSI/TemporaryTableFactory.h"

#include "DSI/MemoryManager.h"
#include "DSI/RoundRobinSwapAssistant.h"
#include "DSI/TemporaryTable.h"
#include "DSI/TemporaryTableInfo.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{
const uint64_t DEFAULT_RESIDENT_BLOCKS = 16;
}

AutoPtr<ITemporaryTable>
TemporaryTableFactory::MakeNewTemporaryTable(AutoPtr<TemporaryTableInfo> in_info, uint32_t in_maxLongDataSize,
                                             uint8_t in_bytesPerChar, uint32_t in_blockSize,
                                             uint32_t in_minBlockCount, ISwapAssistant* in_assistant)
{
    // Held from the start, so the caller's assistant is released if anything below throws before
    // it is handed on.
    AutoPtr<ISwapAssistant> assistant(in_assistant);
    if (assistant.IsNull())
    {
        // The default of 16 blocks is only a request; the memory manager decides the count used.
        assistant = new RoundRobinSwapAssistant(
            MemoryManager::GetInstance()->ChooseRowBlockCount(DEFAULT_RESIDENT_BLOCKS));
    }
    // Detach gives up ownership here, so the assistant is not deleted when this function returns.
    return AutoPtr<ITemporaryTable>(new TemporaryTable(std::move(in_info), in_maxLongDataSize,
                                                       in_bytesPerChar, in_blockSize, in_minBlockCount,
                                                       assistant.Detach()));
}

} // namespace DSI
} // namespace Varav
