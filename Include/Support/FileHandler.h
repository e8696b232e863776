#pragma once

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/varav_wstring.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{

// One log file of the file loggers: opened on first use in append mode, one flushed line
// per write, rotated when it reaches its size limit with a fixed number of older files kept
// beside it (driver.log, driver.1.log, ... driver.N-1.log). Also carries the owner count of
// loggers that share it.
class FileHandler
{
public:
    // A maximum size of 0 never rotates; a maximum count of 0 throws InvalidArgumentException.
    FileHandler(const varav_wstring& in_filePath, uint32_t in_maxFileSize, uint32_t in_maxFileCount);

    ~FileHandler();

    // True when the file is open and writable; opens it on first use.
    bool CanWrite();

    // Writes one line (printf rules) followed by a newline, flushes, and rotates when the file
    // has reached its size limit. Throws when the file has to be opened here and cannot be.
    void WriteFormattedLine(const char* in_format, va_list& in_args);

    // The next write opens the new path; the old file stays open until then.
    void SetFilepath(const varav_wstring& in_filePath);

    bool IsOpen();

    void OpenFile(FileOpenMode in_mode);

    void CloseFile();

    // Owner count of the loggers sharing this handler; each returns the new count.
    uint32_t AddOwner();

    uint32_t RemoveOwner();

    // Reads a "LogFileSize" text such as "10M", "1.5 KB" or "512"; anything unreadable gives
    // in_default.
    static uint32_t ConvertStringToMaxFileSize(const std::string& in_size, uint32_t in_default);

    // Reads a "LogFileCount" text; empty, unreadable or 0 gives in_default.
    static uint32_t ConvertStringToMaxFileCount(const std::string& in_count, uint32_t in_default);

    // The rotation names: entry 0 the current path, entry i the i-th older file.
    const std::vector<varav_wstring>& GetRotationNames() const { return m_rotationNames; }

private:
    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;

    void InitializeFileNamesForLogRotation();

    void RotateLogFiles();

    bool m_opened;

    uint32_t m_ownerCount;

    uint32_t m_maxFileSize;

    uint32_t m_maxFileCount;

    CriticalSection m_fileLock;

    CriticalSection m_referenceLock;

    varav_wstring m_filePath;

    AutoPtr<TextFile> m_file;

    std::vector<varav_wstring> m_rotationNames;
};

} // namespace Support
} // namespace Varav
