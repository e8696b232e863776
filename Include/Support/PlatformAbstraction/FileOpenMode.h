// The six ways the driver opens a file; the values are those of the mode texts in FileUtils.
#pragma once

namespace Varav {
namespace Support {

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum FileOpenMode : int
{
    OPENMODE_READONLY = 1,         // "rt"
    OPENMODE_WRITEONLY = 2,        // "wt": created or truncated
    OPENMODE_APPEND = 3,           // "at"
    OPENMODE_READWRITE_EXISTING = 4, // "r+t"
    OPENMODE_READWRITE_NEW = 5,    // "w+t": created or truncated
    OPENMODE_READWRITE_APPEND = 6  // "a+t"
};

} // namespace Support
} // namespace Varav
