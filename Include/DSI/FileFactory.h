// Hands out the file for long data by memory strategy: in memory when nothing may go to
// disk, a swap file otherwise.
#ifndef VARAV_DSI_FILEFACTORY_H
#define VARAV_DSI_FILEFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/FileOpenMode.h"
#include "Support/PlatformAbstraction/IFile.h"

namespace Varav
{
namespace DSI
{

class FileFactory
{
public:
    static const uint32_t MEMORY_FILE_BLOCK_SIZE = 16384;

    // Under the memory-only strategy a MemoryFile of 16384-byte blocks, else a new SwapFile
    // in the "SWAPFILEPATH" directory. The name and the mode are not used: such files are
    // always new, private and read-write.
    static Support::AutoPtr<Support::IFile> Create(const Support::varav_wstring& in_name,
                                                   Support::FileOpenMode in_mode);
};

} // namespace DSI
} // namespace Varav

#endif
