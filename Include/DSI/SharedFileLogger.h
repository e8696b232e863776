#pragma once

#include "DSI/DSILogger.h"
#include "Support/FileHandler.h"

namespace Varav
{
namespace DSI
{

// A file logger whose file is shared, with an owner count, by several loggers that each put
// their own prefix on their lines.
class SharedFileLogger : public DSILogger
{
public:
    // A new handler for in_fileName in the "LogPath" directory, with size and count from the
    // settings.
    SharedFileLogger(const Support::varav_wstring& in_fileName, const std::string& in_prefix,
                     const std::string& in_separator);

    SharedFileLogger(const Support::varav_wstring& in_fileName, const std::string& in_prefix,
                     Support::LogLevel in_level, const std::string& in_namespace,
                     const std::string& in_separator);

    // Shares in_other's file and separator.
    SharedFileLogger(SharedFileLogger& in_other, const std::string& in_prefix);

    SharedFileLogger(SharedFileLogger& in_other, const std::string& in_prefix, Support::LogLevel in_level,
                     const std::string& in_namespace);

    virtual ~SharedFileLogger();

    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& in_args) override;

    // prefix, local time (whole seconds), tag, thread id, class::function and the message,
    // separated by the separator.
    void CreateFormatString(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                            const char* in_functionName, const char* in_message, std::string& out_line);

private:
    SharedFileLogger(const SharedFileLogger&) = delete;
    SharedFileLogger& operator=(const SharedFileLogger&) = delete;

    std::string m_prefix;

    std::string m_separator;

    Support::FileHandler* m_fileHandler;
};

} // namespace DSI
} // namespace Varav
