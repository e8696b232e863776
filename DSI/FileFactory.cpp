/*
 * Chooses where a new file lives: in memory when the strategy is STRATEGY_MEMORY, otherwise in a
 * SwapFile at the configured swap path. The name and the open mode passed in are ignored.
 */
#include "DSI/FileFactory.h"

#include "DSI/MemoryFile.h"
#include "DSI/MemoryManager.h"
#include "Support/PlatformAbstraction/SwapFile.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

AutoPtr<IFile> FileFactory::Create(const varav_wstring&, FileOpenMode)
{
    if (MemoryManager::STRATEGY_MEMORY == MemoryManager::GetInstance()->GetMemoryStrategy())
    {
        return AutoPtr<IFile>(new MemoryFile(MEMORY_FILE_BLOCK_SIZE));
    }
    return AutoPtr<IFile>(new SwapFile(varav_wstring(VaravSettingReader::GetSwapFilePath().c_str())));
}

} // namespace DSI
} // namespace Varav
