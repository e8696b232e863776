// Open mode to the mode text of the standard I/O open calls, and the stream operations that the
// binary and the text files share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Support/PlatformAbstraction/FileOpenMode.h"
#include "Support/PlatformAbstraction/IFile.h"

namespace Varav {
namespace Support {

class FileUtils
{
public:
    // Writes the mode text into io_buffer (at least 4 bytes) and returns it; an unknown mode
    // throws ProductException "UnrecognizedOpenMode".
    static char* GetModeString(FileOpenMode in_mode, char* io_buffer);

    // On a null stream these read and write nothing, and the position and seek give -1.
    static int64_t GetPosition(FILE* in_stream);
    static int64_t Read(FILE* in_stream, void* out_buffer, int64_t in_length);
    static int64_t Write(FILE* in_stream, const void* in_buffer, int64_t in_length);
    static int64_t Seek(FILE* in_stream, int64_t in_offset, IFile::SeekDirection in_direction);

    // Opens in_path, given to the system in in_encoding, creating its folder first for any mode
    // that writes. A failure throws ProductException "CannotOpenFile" with the path and errno;
    // an unknown mode throws like GetModeString.
    static FILE* Open(const varav_wstring& in_path, EncodingType in_encoding, FileOpenMode in_mode);

    // Reopens in_path (as UTF-8) on io_stream in the new mode; a failed reopen closes the file
    // and leaves io_stream null. Throws like GetModeString for an unknown mode.
    static bool ReOpen(FILE*& io_stream, const varav_wstring& in_path, FileOpenMode in_mode);
};

} // namespace Support
} // namespace Varav
