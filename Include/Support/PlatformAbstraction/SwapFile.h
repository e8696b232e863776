// A scratch file of the row storage: a fresh file under a generated name in the swap
// directory, readable only by its owner, and removed from the disk with the object.
#pragma once

#include "Support/PlatformAbstraction/BinaryFile.h"

namespace Varav {
namespace Support {

// A swap-file name in the directory that named no file when it was checked. Only SwapFile
// creates such a file safely; this name is for callers that need no more than a name.
varav_wstring GetSwapName(varav_wstring in_directory);

class SwapFile : public BinaryFile
{
public:
    // Creates a new file "<directory>/swp<pid><counter>.tmp" for reading and writing. The
    // file is made exclusively with mode 0600, so an existing file or link under a name is
    // never opened: the next name is taken. Throws ErrorException
    // "CannotGenerateTempFileName" after 100 names in use, ProductException "CannotOpenFile"
    // when the directory refuses the file.
    explicit SwapFile(const varav_wstring& in_directory);

    // The same in the current directory.
    SwapFile();

    // Removes the file from the disk.
    virtual ~SwapFile();

    // Empties the file and moves to its start; throws ErrorException "CannotClearFile" when
    // that fails.
    virtual void Clear();

private:
    void Create(const varav_wstring& in_directory);
};

} // namespace Support
} // namespace Varav
