/*
 * Splits paths and file names, renames and removes files, and creates the directory that a file is
 * to go into. RenameFile and RemoveFile hand back the C library's result, zero for success,
 * whereas CreateFileDirectory reports failure with a ProductException. The latter relies on
 * SplitPath to find the directory.
 */
#include "Support/PlatformAbstraction/FileSystemUtils.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "Support/NumberConverter.h"
#include "Support/ProductException.h"

namespace Varav {
namespace Support {

namespace {

const varav_wstring s_fileSeparator("/");

} // namespace

const varav_wstring& FileSystemUtils::GetFileSeparator()
{
    return s_fileSeparator;
}

bool FileSystemUtils::IsFileSeparator(wchar_t in_char)
{
    return L'/' == in_char;
}

// The directory keeps its trailing slash: "/etc/odbc.ini" gives "/etc/" and "odbc.ini". Without a
// slash the directory is empty, which CreateFileDirectory takes as nothing to create.
void FileSystemUtils::SplitPath(const varav_wstring& in_path, varav_wstring& out_directory, varav_wstring& out_fileName)
{
    int slash = in_path.FindLast(s_fileSeparator, 0);
    if (0 > slash)
    {
        out_directory.Clear();
        out_fileName = in_path;
        return;
    }
    // Copies first: the outputs may alias the input.
    varav_wstring directory = in_path.Substr(0, slash + 1);
    varav_wstring fileName = in_path.Substr(slash + 1);
    out_directory = directory;
    out_fileName = fileName;
}

void FileSystemUtils::SplitFilenameExt(const varav_wstring& in_fileName, varav_wstring& out_base, varav_wstring& out_extension)
{
    int dot = in_fileName.FindLast(varav_wstring("."), 0);
    if (2 > dot)
    {
        varav_wstring base = in_fileName;
        out_base = base;
        out_extension.Clear();
        return;
    }
    varav_wstring base = in_fileName.Substr(0, dot);
    // The dot stays with the extension, so "data.txt" becomes "data" and ".txt".
    varav_wstring extension = in_fileName.Substr(dot);
    out_base = base;
    out_extension = extension;
}

int FileSystemUtils::RenameFile(const varav_wstring& in_oldPath, const varav_wstring& in_newPath)
{
    return std::rename(in_oldPath.GetAsAnsiString(ENC_UTF8).c_str(), in_newPath.GetAsAnsiString(ENC_UTF8).c_str());
}

int FileSystemUtils::RemoveFile(const varav_wstring& in_path)
{
    return std::remove(in_path.GetAsAnsiString(ENC_UTF8).c_str());
}

void FileSystemUtils::CreateFileDirectory(const varav_wstring& in_filePath)
{
    varav_wstring directory;
    varav_wstring fileName;
    SplitPath(in_filePath, directory, fileName);
    if (0 == directory.GetLength())
    {
        return;
    }
    // Creates one level only, so the parent must exist. EEXIST counts as success, which also
    // covers another process creating the directory first.
    if ((0 != mkdir(directory.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str(), 0755)) && (EEXIST != errno))
    {
        // Saved before the vector and string work below can change errno.
        int error = errno;
        std::vector<varav_wstring> params;
        params.push_back(in_filePath);
        params.push_back(NumberConverter::ConvertInt32ToWString(error));
        throw ProductException(varav_wstring("CannotOpenFile"), params);
    }
}

} // namespace Support
} // namespace Varav
