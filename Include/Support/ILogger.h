#pragma once

#include "Support/LogLevel.h"

#include <string>

namespace Varav
{
namespace Support
{

class ErrorException;

// The one logging interface of every layer. A caller names where a line comes from (a
// namespace such as "Varav::ODBC", a class and a function) and gives a printf format with
// its arguments; the logger decides whether the line is written.
class ILogger
{
public:
    virtual ~ILogger() {}

    virtual std::string& GetLocale() = 0;

    virtual LogLevel GetLogLevel() = 0;

    virtual void LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const ErrorException& in_exception) = 0;

    virtual void LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void LogFunctionEntrance(const char* in_namespace, const char* in_className,
                                     const char* in_functionName) = 0;

    virtual void LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                          const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                            const char* in_format, ...) __attribute__((format(printf, 5, 6))) = 0;

    virtual void SetLocale(const std::string& in_locale) = 0;

    virtual void SetLogLevel(LogLevel in_level) = 0;
};

} // namespace Support
} // namespace Varav
