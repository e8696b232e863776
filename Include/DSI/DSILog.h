#pragma once

#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Varav
{
namespace DSI
{

// A simple stream logger without rotation: appends to its file, or to standard error when it
// has no file name or the file cannot be opened. The SQL engine's tree dumps derive from it.
class DSILog : public Support::ILogger
{
public:
    DSILog(const char* in_fileName, Support::LogLevel in_level, const std::string& in_namespace);

    // The file in_fileName in the "LogPath" directory; level and filter from the settings.
    explicit DSILog(const Support::varav_wstring& in_fileName);

    virtual ~DSILog();

    std::string& GetLocale() override;

    Support::LogLevel GetLogLevel() override;

    [[gnu::format(printf, 5, 6)]]
    void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override;

    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const Support::ErrorException& in_exception) override;

    [[gnu::format(printf, 5, 6)]]
    void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override;

    [[gnu::format(printf, 5, 6)]]
    void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override;

    void LogFunctionEntrance(const char* in_namespace, const char* in_className,
                             const char* in_functionName) override;

    [[gnu::format(printf, 5, 6)]]
    void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                 const char* in_format, ...) override;

    [[gnu::format(printf, 5, 6)]]
    void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                  const char* in_format, ...) override;

    [[gnu::format(printf, 5, 6)]]
    void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                    const char* in_format, ...) override;

    void SetLocale(const std::string& in_locale) override;

    // Opens the stream for a level other than LOG_OFF, closes it for LOG_OFF.
    void SetLogLevel(Support::LogLevel in_level) override;

    virtual void SetLogNamespace(const std::string& in_namespace);

    virtual void SetFilename(const Support::varav_wstring& in_fileName);

    // Appends the line for an already formatted message: time stamp, tag, thread id,
    // class::function, ": ", the message and a newline.
    virtual void FormatLogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                               const char* in_functionName, const char* in_message, std::string& out_line);

    bool IsInLevel(Support::LogLevel in_level) const;

    bool IsInNamespace(const char* in_namespace) const;

    static Support::LogLevel ConvertStringToLogLevel(const std::string& in_level);

    static Support::LogLevel ConvertStringToLogLevel(const Support::varav_wstring& in_level);

    static const char* ConvertLogLevelToCString(Support::LogLevel in_level);

    static std::string ConvertLogLevelToString(Support::LogLevel in_level);

protected:
    void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& in_args);

private:
    DSILog(const DSILog&) = delete;
    DSILog& operator=(const DSILog&) = delete;

    void Log(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
             const char* in_functionName, const char* in_format, va_list& in_args);

    void PrepareOStream();

    void ReleaseOStream();

    FILE* m_stream;

    Support::LogLevel m_logLevel;

    Support::varav_wstring m_fileName;

    std::string m_namespace;

    Support::CriticalSection m_lock;

    bool m_ownsStream;

    std::string m_locale;
};

} // namespace DSI
} // namespace Varav
