/*
 * Filters messages by level and namespace prefix and hands those that pass to LogLine. The
 * per-level methods go through FilterAndLog, while function entrances and exceptions are filtered
 * first and then sent through LogLineVarArgs, which does no filtering of its own. The level, the
 * namespace filter and the locale are set at construction, from the settings or from arguments.
 * PassesFilter, GetExceptionLogText and the level conversions also serve DSILog.
 */
#include "DSI/DSILogger.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/SharedPtr.h"

#include <cstring>
#include <strings.h>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

// Ties one level to its spellings: name and digit are accepted as input by
// ConvertStringToLogLevel, and tag is the output text, padded to five characters so that log
// columns line up.
struct LevelName
{
    LogLevel level;
    const char* name;
    const char* digit;
    const char* tag;
};

// The rows must stay in the order of the LogLevel values, because ConvertLogLevelToCString uses
// the level as an index into this table.
constexpr LevelName LEVEL_NAMES[] = {
    {LOG_OFF, "Off", "0", "OFF  "},     {LOG_FATAL, "Fatal", "1", "FATAL"},
    {LOG_ERROR, "Error", "2", "ERROR"}, {LOG_WARNING, "Warning", "3", "WARN "},
    {LOG_INFO, "Info", "4", "INFO "},   {LOG_DEBUG, "Debug", "5", "DEBUG"},
    {LOG_TRACE, "Trace", "6", "TRACE"},
};

// Five characters wide, like the tags in the table.
const char* const UNKNOWN_LEVEL_TAG = "UNKWN";
const char* const FUNCTION_ENTRANCE = "+++++ enter +++++";

} // namespace

DSILogger::DSILogger()
    : m_logLevel(ConvertStringToLogLevel(VaravSettingReader::GetLogLevel())),
      m_namespace(VaravSettingReader::GetLogNamespace()), m_locale(VaravSettingReader::GetDriverLocale())
{
}

// Level and namespace come from the caller, but the locale is still read from the settings.
DSILogger::DSILogger(LogLevel in_level, const std::string& in_namespace)
    : m_logLevel(in_level), m_namespace(in_namespace), m_locale(VaravSettingReader::GetDriverLocale())
{
}

DSILogger::DSILogger(LogLevel in_level, const std::string& in_namespace, const std::string& in_locale)
    : m_logLevel(in_level), m_namespace(in_namespace), m_locale(in_locale)
{
}

DSILogger::~DSILogger() {}

std::string& DSILogger::GetLocale()
{
    return m_locale;
}

LogLevel DSILogger::GetLogLevel()
{
    return m_logLevel;
}

void DSILogger::SetLocale(const std::string& in_locale)
{
    m_locale = in_locale;
}

void DSILogger::SetLogLevel(LogLevel in_level)
{
    m_logLevel = in_level;
}

// The argument list is opened before the filter runs, but it is read only if the message passes.
// va_end follows in either case.
#define VARAV_DSILOGGER_FORWARD(LEVEL)                                                                       \
    va_list args;                                                                                            \
    va_start(args, in_format);                                                                               \
    FilterAndLog(LEVEL, in_namespace, in_className, in_functionName, in_format, args);                       \
    va_end(args)

void DSILogger::LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_DEBUG);
}

void DSILogger::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_ERROR);
}

void DSILogger::LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_FATAL);
}

void DSILogger::LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                        const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_INFO);
}

void DSILogger::LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_TRACE);
}

void DSILogger::LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                           const char* in_format, ...)
{
    VARAV_DSILOGGER_FORWARD(LOG_WARNING);
}

#undef VARAV_DSILOGGER_FORWARD

// The filter is applied here because LogLineVarArgs writes without checking. The marker is passed
// through "%s" as plain data.
void DSILogger::LogFunctionEntrance(const char* in_namespace, const char* in_className,
                                    const char* in_functionName)
{
    if (PassesFilter(m_logLevel, m_namespace, LOG_TRACE, in_namespace))
    {
        LogLineVarArgs(LOG_TRACE, in_namespace, in_className, in_functionName, "%s", FUNCTION_ENTRANCE);
    }
}

// Filtering comes first, so a dropped message does not cost a lookup of the exception text through
// the driver's message source.
void DSILogger::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                         const ErrorException& in_exception)
{
    if (!PassesFilter(m_logLevel, m_namespace, LOG_ERROR, in_namespace))
    {
        return;
    }
    const std::string text = GetExceptionLogText(in_exception, m_locale);
    LogLineVarArgs(LOG_ERROR, in_namespace, in_className, in_functionName, "%s", text.c_str());
}

// Turns variadic arguments into the va_list that LogLine takes. Callers must have called
// PassesFilter already.
void DSILogger::LogLineVarArgs(LogLevel in_level, const char* in_namespace, const char* in_className,
                               const char* in_functionName, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    LogLine(in_level, in_namespace, in_className, in_functionName, in_format, args);
    va_end(args);
}

void DSILogger::FilterAndLog(LogLevel in_level, const char* in_namespace, const char* in_className,
                             const char* in_functionName, const char* in_format, va_list& in_args)
{
    if (PassesFilter(m_logLevel, m_namespace, in_level, in_namespace))
    {
        LogLine(in_level, in_namespace, in_className, in_functionName, in_format, in_args);
    }
}

// The namespace test is a case-sensitive comparison of leading characters: the filter "Varav::DSI"
// accepts "Varav::DSI" and also "Varav::DSIExtra", but not "Varav::Support".
bool DSILogger::PassesFilter(LogLevel in_loggerLevel, const std::string& in_filter, LogLevel in_level,
                             const char* in_namespace)
{
    if (in_loggerLevel < in_level)
    {
        return false;
    }
    // Tested before the null check, so with no filter set even a message without a namespace
    // passes. With a filter set, a null namespace is rejected and never reaches strncmp.
    if (in_filter.empty())
    {
        return true;
    }
    if (nullptr == in_namespace)
    {
        return false;
    }
    return 0 == strncmp(in_namespace, in_filter.c_str(), in_filter.size());
}

// Returns the exception's text as UTF-8, loaded for the given locale when a driver is present.
std::string DSILogger::GetExceptionLogText(const ErrorException& in_exception, const std::string& in_locale)
{
    // The copy loads its text; the caller's exception stays unformatted for the diagnostics.
    ErrorException copy(in_exception);
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    varav_wstring text;
    // The message source is reached through the driver, so without a driver the exception's
    // ToString has to do.
    if (nullptr != driver)
    {
        SharedPtr<IMessageSource> source = driver->GetMessageSource();
        text = copy.GetMessageText(source, in_locale);
    }
    else
    {
        text = copy.ToString();
    }
    return text.GetAsAnsiString(ENC_UTF8);
}

// Accepts a name in any letter case, with or without a "LOG_" prefix, or a number. "log_debug" is
// compared as "debug" and gives LOG_DEBUG, and "4" gives LOG_INFO.
LogLevel DSILogger::ConvertStringToLogLevel(const std::string& in_level)
{
    const char* compared = in_level.c_str();
    if ((in_level.size() > 4) && (0 == strncasecmp(compared, "LOG_", 4)))
    {
        compared += 4;
    }
    for (const LevelName& entry : LEVEL_NAMES)
    {
        if ((0 == strcasecmp(compared, entry.name)) || (0 == strcasecmp(compared, entry.digit)))
        {
            return entry.level;
        }
    }
    // An empty setting turns logging off without going through a failing number conversion.
    if (in_level.empty())
    {
        return LOG_OFF;
    }
    try
    {
        // Reached by text that matches no row. Numbers are clamped to the valid range: 9 becomes
        // LOG_TRACE and -2 becomes LOG_OFF. Text the converter rejects by throwing ends in
        // LOG_OFF, so a bad setting does not stop the caller.
        const int32_t value = NumberConverter::ConvertStringToInt32(in_level, true);
        if (value > LOG_TRACE)
        {
            return LOG_TRACE;
        }
        if (value < LOG_OFF)
        {
            return LOG_OFF;
        }
        return static_cast<LogLevel>(value);
    }
    catch (...)
    {
        return LOG_OFF;
    }
}

LogLevel DSILogger::ConvertStringToLogLevel(const varav_wstring& in_level)
{
    return ConvertStringToLogLevel(in_level.GetAsAnsiString(ENC_UTF8));
}

const char* DSILogger::ConvertLogLevelToCString(LogLevel in_level)
{
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // guards both ends of the table.
    const uint32_t index = static_cast<uint32_t>(in_level);
    if (index < sizeof(LEVEL_NAMES) / sizeof(LEVEL_NAMES[0]))
    {
        return LEVEL_NAMES[index].tag;
    }
    return UNKNOWN_LEVEL_TAG;
}

std::string DSILogger::ConvertLogLevelToString(LogLevel in_level)
{
    return ConvertLogLevelToCString(in_level);
}

} // namespace DSI
} // namespace Varav
