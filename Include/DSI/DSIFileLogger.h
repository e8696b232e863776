#pragma once

#include "DSI/DSILogger.h"
#include "Support/AutoPtr.h"
#include "Support/FileHandler.h"

namespace Varav
{
namespace DSI
{

// The driver's file logger ("driver.log" and the Vidovev driver's logs): one line per call,
// appended, flushed and rotated by its FileHandler, with standard error as the fall-back
// when the file cannot be written.
class DSIFileLogger : public DSILogger
{
public:
    // Default limits of a log file: 20 MiB and 50 files.
    static const uint32_t DEFAULT_MAX_FILE_SIZE = 20971520U;
    static const uint32_t DEFAULT_MAX_FILE_COUNT = 50U;

    // The file in_fileName in the "LogPath" directory; level, filter, locale, size and count
    // from the settings.
    explicit DSIFileLogger(const Support::varav_wstring& in_fileName);

    DSIFileLogger(const Support::varav_wstring& in_filePath, Support::LogLevel in_level,
                  const std::string& in_namespace);

    DSIFileLogger(const Support::varav_wstring& in_filePath, Support::LogLevel in_level,
                  const std::string& in_namespace, uint32_t in_maxFileSize, uint32_t in_maxFileCount);

    virtual ~DSIFileLogger();

    // The path is used as given, without the "LogPath" directory.
    void SetFilename(const Support::varav_wstring& in_filePath);

    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& in_args) override;

    // Appends the line for an already formatted message: time stamp, level tag, thread id,
    // class::function, ": " and the message.
    virtual void CreateFormatString(Support::LogLevel in_level, const char* in_namespace,
                                    const char* in_className, const char* in_functionName,
                                    const char* in_message, std::string& out_line);

protected:
    void WriteFormattedLine(const std::string& in_line);

private:
    Support::AutoPtr<Support::FileHandler> m_fileHandler;
};

} // namespace DSI
} // namespace Varav
