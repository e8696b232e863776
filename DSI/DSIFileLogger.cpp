/*
 * Writes log lines to a file through a FileHandler that it owns. LogLine expands the caller's
 * format, builds the full line around the message and then hands it to the handler. The
 * constructors differ in where the path, level and file limits come from: the settings or the
 * caller.
 */
#include "DSI/DSIFileLogger.h"

#include "DSI/LogLineFormatter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

// The two parts are joined as they stand, with no separator added: a log path of "/tmp/" and
// "driver.log" give "/tmp/driver.log".
varav_wstring LogPathFor(const varav_wstring& in_fileName)
{
    varav_wstring path;
    path.SetFromUTF8(VaravSettingReader::GetLogPath());
    path += in_fileName;
    return path;
}

uint32_t SettingMaxFileSize()
{
    return FileHandler::ConvertStringToMaxFileSize(VaravSettingReader::GetLogFileSize(),
                                                   DSIFileLogger::DEFAULT_MAX_FILE_SIZE);
}

uint32_t SettingMaxFileCount()
{
    return FileHandler::ConvertStringToMaxFileCount(VaravSettingReader::GetLogFileCount(),
                                                    DSIFileLogger::DEFAULT_MAX_FILE_COUNT);
}

} // namespace

// Takes a bare file name and puts it under the configured log path, while the other constructors
// expect a complete path. The limits are read from the settings once, here.
DSIFileLogger::DSIFileLogger(const varav_wstring& in_fileName)
    : DSILogger(),
      m_fileHandler(new FileHandler(LogPathFor(in_fileName), SettingMaxFileSize(), SettingMaxFileCount()))
{
}

DSIFileLogger::DSIFileLogger(const varav_wstring& in_filePath, LogLevel in_level,
                             const std::string& in_namespace)
    : DSILogger(in_level, in_namespace),
      m_fileHandler(new FileHandler(in_filePath, SettingMaxFileSize(), SettingMaxFileCount()))
{
}

// The caller supplies both limits, so this constructor reads neither of them from the settings.
DSIFileLogger::DSIFileLogger(const varav_wstring& in_filePath, LogLevel in_level,
                             const std::string& in_namespace, uint32_t in_maxFileSize,
                             uint32_t in_maxFileCount)
    : DSILogger(in_level, in_namespace),
      m_fileHandler(new FileHandler(in_filePath, in_maxFileSize, in_maxFileCount))
{
}

DSIFileLogger::~DSIFileLogger() {}

void DSIFileLogger::SetFilename(const varav_wstring& in_filePath)
{
    // Needs a full path; the configured log path is not put in front of it.
    m_fileHandler->SetFilepath(in_filePath);
}

void DSIFileLogger::LogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                            const char* in_functionName, const char* in_format, va_list& in_args)
{
    // The arguments are expanded first, so the finished message is passed on as plain text and
    // percent signs in it are not taken as format codes again.
    const std::string message = LogLineFormatter::FormatMessage(in_format, in_args);
    std::string line;
    // Saves repeated growth for ordinary lines; longer ones still grow the string as needed.
    line.reserve(256);
    CreateFormatString(in_level, in_namespace, in_className, in_functionName, message.c_str(), line);
    WriteFormattedLine(line);
}

// Appends to out_line without clearing it, so the caller must pass an empty string to get a single
// line. The namespace is accepted but left out of the text.
void DSIFileLogger::CreateFormatString(LogLevel in_level, const char* /* in_namespace */,
                                       const char* in_className, const char* in_functionName,
                                       const char* in_message, std::string& out_line)
{
    LogLineFormatter::AppendLine(out_line, true, ConvertLogLevelToCString(in_level), in_className, in_functionName,
                                 in_message);
}

void DSIFileLogger::WriteFormattedLine(const std::string& in_line)
{
    LogLineFormatter::WriteToFile(*m_fileHandler, in_line);
}

} // namespace DSI
} // namespace Varav
