#include "Support/PlatformAbstraction/FileUtils.h"

#include <cstring>

#include "Support/ProductException.h"

namespace Varav {
namespace Support {

namespace {

struct ModeText
{
    FileOpenMode mode;
    const char* text;
};

constexpr ModeText MODE_TEXTS[] = {
    {OPENMODE_READONLY, "rt"},
    {OPENMODE_WRITEONLY, "wt"},
    {OPENMODE_APPEND, "at"},
    {OPENMODE_READWRITE_EXISTING, "r+t"},
    {OPENMODE_READWRITE_NEW, "w+t"},
    {OPENMODE_READWRITE_APPEND, "a+t"},
};

} // namespace

char* FileUtils::GetModeString(FileOpenMode in_mode, char* io_buffer)
{
    for (const ModeText& entry : MODE_TEXTS)
    {
        if (entry.mode == in_mode)
        {
            std::strcpy(io_buffer, entry.text);
            return io_buffer;
        }
    }
    throw ProductException(varav_wstring("UnrecognizedOpenMode"));
}

} // namespace Support
} // namespace Varav
