/*
 * Writes log lines to a file that is opened on first use and rotated by size, and parses the
 * settings for both limits. A write opens the file if m_opened is false, appends and flushes the
 * line, then may call RotateLogFiles, which walks the names made by
 * InitializeFileNamesForLogRotation. m_opened does not prove that m_file holds a file; IsOpen
 * tests both. Nested calls take m_fileLock again on the same thread, so it has to be reentrant.
 */
#include "Support/FileHandler.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/SupportError.h"

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Varav
{
namespace Support
{

namespace
{

bool IsBlank(char in_c)
{
    return (' ' == in_c) || ('\t' == in_c) || ('\n' == in_c) || ('\v' == in_c) || ('\f' == in_c) ||
           ('\r' == in_c);
}

void DropTrailingBlanks(std::string& io_text)
{
    while (!io_text.empty() && IsBlank(io_text.back()))
    {
        io_text.pop_back();
    }
}

const uint32_t MAX_UINT32 = 4294967295U;

// Logs hold user names and SQL text: a log file the handler makes is readable and writable
// by its owner only, whatever the process's umask. A file that exists keeps its mode.
void CreateOwnerOnlyFile(const varav_wstring& in_path)
{
    // open with O_CREAT makes the file but no missing directories, so the directory comes first.
    FileSystemUtils::CreateFileDirectory(in_path);
    const std::string path = in_path.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    // The mode counts only when the file is created, and the umask can only take bits away.
    // Without O_TRUNC, existing content stays.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file >= 0)
    {
        ::close(file);
    }
}

} // namespace

FileHandler::FileHandler(const varav_wstring& in_filePath, uint32_t in_maxFileSize, uint32_t in_maxFileCount)
    : m_opened(false), m_ownerCount(0), m_maxFileSize(in_maxFileSize), m_maxFileCount(in_maxFileCount),
      m_filePath(in_filePath)
{
    if (0 == m_maxFileCount)
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring("in_maxFileCount"));
        params.push_back(varav_wstring("FileHandler"));
        params.push_back(varav_wstring("32"));
        throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT), params);
    }
    InitializeFileNamesForLogRotation();
}

FileHandler::~FileHandler()
{
    CloseFile();
}

bool FileHandler::CanWrite()
{
    CriticalSectionGuard guard(m_fileLock);
    if (!m_opened)
    {
        try
        {
            OpenFile(OPENMODE_APPEND);
        }
        catch (...)
        {
            // The loggers fall back on standard error; the next line tries again.
        }
    }
    return IsOpen();
}

void FileHandler::WriteFormattedLine(const char* in_format, va_list& in_args)
{
    CriticalSectionGuard guard(m_fileLock);
    if (!m_opened)
    {
        OpenFile(OPENMODE_APPEND);
    }
    // m_opened can be true with no file, after CloseFile or a failed rotation; the line is then
    // dropped.
    if (m_file.IsNull())
    {
        return;
    }
    m_file->WriteFormattedString(in_format, in_args);
    m_file->WriteLine();
    m_file->Flush();

    // A limit of 0 turns rotation off. The check follows the write, so the last line may pass the
    // limit: with a limit of 1000, a file at 990 that gets 50 more bytes reaches 1040 and is then
    // rotated.
    if ((0 != m_maxFileSize) && (m_file->GetSize() >= m_maxFileSize))
    {
        RotateLogFiles();
    }
}

void FileHandler::SetFilepath(const varav_wstring& in_filePath)
{
    CriticalSectionGuard guard(m_fileLock);
    m_filePath = in_filePath;
    InitializeFileNamesForLogRotation();
    // The old file object stays in m_file until the next write or CanWrite reaches OpenFile, which
    // clears it and opens the new path.
    m_opened = false;
}

bool FileHandler::IsOpen()
{
    CriticalSectionGuard guard(m_fileLock);
    return m_opened && !m_file.IsNull() && m_file->IsOpen();
}

void FileHandler::OpenFile(FileOpenMode in_mode)
{
    CriticalSectionGuard guard(m_fileLock);
    m_file.Clear();
    if (OPENMODE_READONLY != in_mode)
    {
        CreateOwnerOnlyFile(m_filePath);
    }
    m_file = new TextFile(m_filePath, in_mode);
    // Set only after the TextFile is built, so a first open that throws is tried again on the next
    // use.
    m_opened = true;
}

void FileHandler::CloseFile()
{
    CriticalSectionGuard guard(m_fileLock);
    m_file.Clear();
}

uint32_t FileHandler::AddOwner()
{
    CriticalSectionGuard guard(m_referenceLock);
    return ++m_ownerCount;
}

// Stops at 0 so that the unsigned count cannot wrap. Reaching 0 closes nothing here; the caller
// learns of it from the return value.
uint32_t FileHandler::RemoveOwner()
{
    CriticalSectionGuard guard(m_referenceLock);
    if (0 != m_ownerCount)
    {
        --m_ownerCount;
    }
    return m_ownerCount;
}

void FileHandler::InitializeFileNamesForLogRotation()
{
    m_rotationNames.clear();
    m_rotationNames.push_back(m_filePath);
    if (m_maxFileCount <= 1)
    {
        return;
    }

    varav_wstring directory;
    varav_wstring fileName;
    FileSystemUtils::SplitPath(m_filePath, directory, fileName);
    varav_wstring base;
    varav_wstring extension;
    FileSystemUtils::SplitFilenameExt(fileName, base, extension);

    m_rotationNames.reserve(m_maxFileCount);
    // The path itself is entry 0, so a count of 3 adds the numbers 1 and 2, each placed before the
    // extension.
    for (uint32_t i = 1; i < m_maxFileCount; ++i)
    {
        varav_wstring name(directory);
        name += base;
        name += varav_wstring(".");
        name += NumberConverter::ConvertUInt32ToWString(i);
        name += extension;
        m_rotationNames.push_back(name);
    }
}

void FileHandler::RotateLogFiles()
{
    CloseFile();
    // The last name is freed first and the loop runs backwards, so no rename lands on a log that
    // is still to be moved. With three names, 2 is removed, 1 becomes 2 and 0 becomes 1. With one
    // name the loop does not run and the log starts afresh.
    FileSystemUtils::RemoveFile(m_rotationNames.back());
    for (size_t i = m_rotationNames.size() - 1; i >= 1; --i)
    {
        FileSystemUtils::RenameFile(m_rotationNames[i - 1], m_rotationNames[i]);
    }
    try
    {
        CreateOwnerOnlyFile(m_filePath);
        m_file = new TextFile(m_filePath, OPENMODE_WRITEONLY);
    }
    catch (...)
    {
        // Without a file the loggers write to standard error until a new path is set.
        m_file.Clear();
    }
}

uint32_t FileHandler::ConvertStringToMaxFileSize(const std::string& in_size, uint32_t in_default)
{
    std::string text(in_size);
    DropTrailingBlanks(text);
    if (text.empty())
    {
        return in_default;
    }
    // A final B is optional: 10MB and 10M both give 10 * 1048576 = 10485760.
    if (('B' == text.back()) || ('b' == text.back()))
    {
        text.pop_back();
        if (text.empty())
        {
            return in_default;
        }
    }

    uint32_t multiplier = 1;
    switch (text.back())
    {
    case 'K':
    case 'k':
        multiplier = 1024U;
        break;
    case 'M':
    case 'm':
        multiplier = 1048576U;
        break;
    case 'G':
    case 'g':
        multiplier = 1073741824U;
        break;
    default:
        break;
    }
    if (1 != multiplier)
    {
        text.pop_back();
    }
    DropTrailingBlanks(text);
    if (text.empty())
    {
        return in_default;
    }

    double value = 0;
    try
    {
        value = NumberConverter::ConvertStringToDouble(text, true);
    }
    catch (...)
    {
        return in_default;
    }
    // Comparisons with NaN are false, so without its own test it would reach the cast below.
    if (std::isnan(value) || (value < 0))
    {
        return in_default;
    }
    // Compared before multiplying, so the cast stays in range. For G the limit is 4294967295 /
    // 1073741824 = 3, thus 3G gives 3221225472 and 4G gives MAX_UINT32.
    if (value > static_cast<double>(MAX_UINT32 / multiplier))
    {
        return MAX_UINT32;
    }
    return static_cast<uint32_t>(value * multiplier);
}

uint32_t FileHandler::ConvertStringToMaxFileCount(const std::string& in_count, uint32_t in_default)
{
    if (in_count.empty())
    {
        return in_default;
    }
    try
    {
        const uint32_t count = NumberConverter::ConvertStringToUInt32(in_count, true);
        // 0 becomes the default because the constructor throws on it.
        return (0 == count) ? in_default : count;
    }
    catch (...)
    {
        return in_default;
    }
}

} // namespace Support
} // namespace Varav
