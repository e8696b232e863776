// Open mode to the mode text of the standard I/O open calls, shared by the file classes.
#pragma once

#include "Support/PlatformAbstraction/FileOpenMode.h"

namespace Varav {
namespace Support {

class FileUtils
{
public:
    // Writes the mode text into io_buffer (at least 4 bytes) and returns it; an unknown mode
    // throws ProductException "UnrecognizedOpenMode".
    static char* GetModeString(FileOpenMode in_mode, char* io_buffer);
};

} // namespace Support
} // namespace Varav
