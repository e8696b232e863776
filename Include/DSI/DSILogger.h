#pragma once

#include "Support/ILogger.h"
#include "Support/varav_wstring.h"

#include <cstdarg>
#include <string>

namespace Varav
{
namespace DSI
{

// Base of the driver's file loggers: holds the level, the namespace filter and the locale,
// filters every call and hands each line that passes to LogLine.
class DSILogger : public Support::ILogger
{
public:
    // Level, namespace filter and locale from the "LogLevel", "LogNamespace" and
    // "DriverLocale" settings.
    DSILogger();

    DSILogger(Support::LogLevel in_level, const std::string& in_namespace);

    DSILogger(Support::LogLevel in_level, const std::string& in_namespace, const std::string& in_locale);

    virtual ~DSILogger();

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

    void SetLogLevel(Support::LogLevel in_level) override;

    // Writes one line that has already passed the level and namespace filters.
    virtual void LogLine(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                         const char* in_functionName, const char* in_format, va_list& in_args) = 0;

    // "LOG_TRACE", "trace" and "6" all read as LOG_TRACE; anything else that is no number is
    // LOG_OFF. Never fails.
    static Support::LogLevel ConvertStringToLogLevel(const std::string& in_level);

    static Support::LogLevel ConvertStringToLogLevel(const Support::varav_wstring& in_level);

    // The five-character tag of a level ("WARN ", "TRACE"); "UNKWN" for any other value.
    static const char* ConvertLogLevelToCString(Support::LogLevel in_level);

    static std::string ConvertLogLevelToString(Support::LogLevel in_level);

    // True when a call at in_level from in_namespace would be written by a logger at
    // in_loggerLevel with the namespace filter in_filter.
    static bool PassesFilter(Support::LogLevel in_loggerLevel, const std::string& in_filter,
                             Support::LogLevel in_level, const char* in_namespace);

    // The text of an exception as a log line shows it: through the registered driver's
    // message source in in_locale, or its unformatted form when no driver is registered.
    static std::string GetExceptionLogText(const Support::ErrorException& in_exception,
                                           const std::string& in_locale);

protected:
    [[gnu::format(printf, 6, 7)]]
    void LogLineVarArgs(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                        const char* in_functionName, const char* in_format, ...);

private:
    void FilterAndLog(Support::LogLevel in_level, const char* in_namespace, const char* in_className,
                      const char* in_functionName, const char* in_format, va_list& in_args);

    Support::LogLevel m_logLevel;

    std::string m_namespace;

    std::string m_locale;
};

} // namespace DSI
} // namespace Varav
