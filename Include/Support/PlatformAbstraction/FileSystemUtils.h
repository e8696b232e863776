// Path splitting and the few file-system calls that the log rotation and the file classes
// need.
#pragma once

#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class FileSystemUtils
{
public:
    static const varav_wstring& GetFileSeparator();
    static bool IsFileSeparator(wchar_t in_char);

    // At the last "/": the directory keeps the "/", the file name is the rest. Without a
    // "/" the directory is the null string.
    static void SplitPath(const varav_wstring& in_path, varav_wstring& out_directory, varav_wstring& out_fileName);

    // At the last "." when it stands at index 2 or later; otherwise the whole name is the
    // base and the extension is the null string.
    static void SplitFilenameExt(const varav_wstring& in_fileName, varav_wstring& out_base, varav_wstring& out_extension);

    // 0 on success, -1 on failure.
    static int RenameFile(const varav_wstring& in_oldPath, const varav_wstring& in_newPath);
    static int RemoveFile(const varav_wstring& in_path);

    // Makes the last directory level of a file's path (mode 0755); an existing directory is
    // fine. Throws ProductException "CannotOpenFile" with the path and errno otherwise.
    static void CreateFileDirectory(const varav_wstring& in_filePath);
};

} // namespace Support
} // namespace Varav
