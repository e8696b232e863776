// An open file as the row storage, the swap files and the logs see it. Positions and lengths
// are 64-bit everywhere, also in the 32-bit build.
#pragma once

#include <cstdint>

#include "Support/PlatformAbstraction/FileOpenMode.h"
#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class IFile
{
public:
    enum SeekDirection
    {
        SEEK_FORWARD = 1,   // from the current position
        SEEK_BACKWARD = 2,  // back from the current position
        SEEK_BEGINNING = 3, // from the start of the file
        SEEK_ENDING = 4     // relative to the end of the file
    };

    virtual ~IFile() {}

    virtual bool IsOpen() const = 0;
    virtual void Flush() = 0;
    virtual const varav_wstring& GetName() const = 0;
    virtual int64_t GetPosition() = 0;
    // The number of bytes read or written.
    virtual int64_t Read(void* out_buffer, int64_t in_length) = 0;
    virtual bool ReOpen(FileOpenMode in_mode) = 0;
    // The new position, or -1.
    virtual int64_t Seek(int64_t in_offset, SeekDirection in_direction) = 0;
    virtual int64_t Write(const void* in_buffer, int64_t in_length) = 0;
};

} // namespace Support
} // namespace Varav
