/*
 * Writes log lines to a stdio stream, which is either a file opened for appending or stderr. The
 * per-level methods pass their variadic arguments to Log, which checks level and namespace before
 * LogLine formats the text and writes it under m_lock. The stream is kept only while the level is
 * not LOG_OFF, so SetLogLevel and SetFilename open or release it as they change the state.
 * Namespace matching, exception texts and level names come from DSILogger, so both classes follow
 * the same rules.
 */
#include "DSI/DSILog.h"

#include "DSI/DSILogger.h"
#include "DSI/LogLineFormatter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

// The file name is used exactly as given, without the configured log path. m_stream must start as
// null, because PrepareOStream takes any other value to mean that a stream is already open.
DSILog::DSILog(const char* in_fileName, LogLevel in_level, const std::string& in_namespace)
    : m_stream(nullptr), m_logLevel(in_level), m_fileName(in_fileName), m_namespace(in_namespace),
      m_ownsStream(false), m_locale(VaravSettingReader::GetDriverLocale())
{
    if (LOG_OFF != m_logLevel)
    {
        PrepareOStream();
    }
}

// Level, namespace, locale and directory come from the settings. The log path and the file name
// are joined as they are, with no separator added here.
DSILog::DSILog(const varav_wstring& in_fileName)
    : m_stream(nullptr), m_logLevel(ConvertStringToLogLevel(VaravSettingReader::GetLogLevel())),
      m_fileName(varav_wstring(VaravSettingReader::GetLogPath()) + in_fileName),
      m_namespace(VaravSettingReader::GetLogNamespace()), m_ownsStream(false),
      m_locale(VaravSettingReader::GetDriverLocale())
{
    if (LOG_OFF != m_logLevel)
    {
        PrepareOStream();
    }
}

DSILog::~DSILog()
{
    ReleaseOStream();
}

std::string& DSILog::GetLocale()
{
    return m_locale;
}

LogLevel DSILog::GetLogLevel()
{
    return m_logLevel;
}

void DSILog::SetLocale(const std::string& in_locale)
{
    m_locale = in_locale;
}

void DSILog::SetLogNamespace(const std::string& in_namespace)
{
    m_namespace = in_namespace;
}

// A change between two active levels, say LOG_ERROR to LOG_DEBUG, keeps the current stream, since
// PrepareOStream returns early when one is open. Only LOG_OFF gives it up.
void DSILog::SetLogLevel(LogLevel in_level)
{
    CriticalSectionGuard guard(m_lock);
    m_logLevel = in_level;
    if (LOG_OFF != m_logLevel)
    {
        PrepareOStream();
    }
    else
    {
        ReleaseOStream();
    }
}

// The old stream has to go before the new one is prepared; otherwise PrepareOStream would keep it
// and the new name would have no effect. At LOG_OFF just the name is stored, and a later
// SetLogLevel opens the file.
void DSILog::SetFilename(const varav_wstring& in_fileName)
{
    CriticalSectionGuard guard(m_lock);
    if (LOG_OFF != m_logLevel)
    {
        ReleaseOStream();
    }
    m_fileName = in_fileName;
    if (LOG_OFF != m_logLevel)
    {
        PrepareOStream();
    }
}

// Larger values are more verbose: at LOG_WARNING (3) a LOG_ERROR (2) line passes and a LOG_INFO
// (4) line does not. The separate LOG_OFF test also rejects a message whose own level is LOG_OFF.
bool DSILog::IsInLevel(LogLevel in_level) const
{
    return (LOG_OFF != m_logLevel) && (m_logLevel >= in_level);
}

// Giving LOG_TRACE as both levels makes the level half of PassesFilter succeed, which leaves just
// the namespace prefix test.
bool DSILog::IsInNamespace(const char* in_namespace) const
{
    return DSILogger::PassesFilter(LOG_TRACE, m_namespace, LOG_TRACE, in_namespace);
}

// A macro, because va_start works only inside the variadic function itself. It relies on the exact
// parameter names of the methods below.
#define VARAV_DSILOG_FORWARD(LEVEL)                                                                          \
    va_list args;                                                                                            \
    va_start(args, in_format);                                                                               \
    Log(LEVEL, in_namespace, in_className, in_functionName, in_format, args);                                \
    va_end(args)

void DSILog::LogDebug(const char* in_namespace, const char* in_className, const char* in_functionName,
                      const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_DEBUG);
}

void DSILog::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                      const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_ERROR);
}

void DSILog::LogFatal(const char* in_namespace, const char* in_className, const char* in_functionName,
                      const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_FATAL);
}

void DSILog::LogInfo(const char* in_namespace, const char* in_className, const char* in_functionName,
                     const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_INFO);
}

void DSILog::LogTrace(const char* in_namespace, const char* in_className, const char* in_functionName,
                      const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_TRACE);
}

void DSILog::LogWarning(const char* in_namespace, const char* in_className, const char* in_functionName,
                        const char* in_format, ...)
{
    VARAV_DSILOG_FORWARD(LOG_WARNING);
}

#undef VARAV_DSILOG_FORWARD

// LOG_TRACE is the most verbose level, so an equality test is enough here. Log still applies the
// namespace filter.
void DSILog::LogFunctionEntrance(const char* in_namespace, const char* in_className,
                                 const char* in_functionName)
{
    if (LOG_TRACE == m_logLevel)
    {
        LogTrace(in_namespace, in_className, in_functionName, "+++++ enter +++++");
    }
}

// The text goes in as an argument to "%s", so a percent sign inside an exception message is not
// read as a format specifier.
void DSILog::LogError(const char* in_namespace, const char* in_className, const char* in_functionName,
                      const ErrorException& in_exception)
{
    const std::string text = DSILogger::GetExceptionLogText(in_exception, m_locale);
    LogError(in_namespace, in_className, in_functionName, "%s", text.c_str());
}

void DSILog::Log(LogLevel in_level, const char* in_namespace, const char* in_className,
                 const char* in_functionName, const char* in_format, va_list& in_args)
{
    if (IsInLevel(in_level) && IsInNamespace(in_namespace))
    {
        LogLine(in_level, in_namespace, in_className, in_functionName, in_format, in_args);
    }
}

void DSILog::LogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                     const char* in_functionName, const char* in_format, va_list& in_args)
{
    // Formatting happens before the lock is taken, so other threads wait only for the write
    // itself.
    const std::string message = LogLineFormatter::FormatMessage(in_format, in_args);
    std::string line;
    line.reserve(256);
    FormatLogLine(in_level, in_namespace, in_className, in_functionName, message.c_str(), line);

    CriticalSectionGuard guard(m_lock);
    // Another thread may have released the stream after Log checked the level, so the pointer is
    // tested again under the lock.
    if (nullptr != m_stream)
    {
        fputs(line.c_str(), m_stream);
        // Flushing after each line hands it to the system at once, so it is not lost in the stdio
        // buffer if the process crashes.
        fflush(m_stream);
    }
}

void DSILog::FormatLogLine(LogLevel in_level, const char* /* in_namespace */, const char* in_className,
                           const char* in_functionName, const char* in_message, std::string& out_line)
{
    LogLineFormatter::AppendLine(out_line, false, ConvertLogLevelToCString(in_level), in_className, in_functionName,
                                 in_message);
    out_line.push_back('\n');
}

// Does nothing if a stream is already open. An empty file name or a failed open ends in stderr, so
// an active level has somewhere to write. The setters call this with m_lock held.
void DSILog::PrepareOStream()
{
    if (nullptr != m_stream)
    {
        return;
    }
    if (m_fileName.GetLength() > 0)
    {
        const std::string name = m_fileName.GetAsAnsiString(varav_wstring::s_appCharEncoding);
        // Readable and writable by the owner only, whatever the umask: logs hold user names
        // and SQL text. A file that exists keeps its mode.
        const int file = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
        m_stream = (file < 0) ? nullptr : fdopen(file, "a+");
        // On success fdopen takes over the descriptor and fclose will close it. If fdopen fails,
        // the descriptor is still ours and would leak without this close.
        if ((nullptr == m_stream) && (file >= 0))
        {
            ::close(file);
        }
        if (nullptr != m_stream)
        {
            m_ownsStream = true;
            return;
        }
    }
    // stderr belongs to the process, so it is marked as not owned and ReleaseOStream will not
    // close it.
    m_stream = stderr;
    m_ownsStream = false;
}

// Closes only a stream this object opened, but clears the pointer in both cases so that the next
// PrepareOStream starts afresh.
void DSILog::ReleaseOStream()
{
    if ((nullptr != m_stream) && m_ownsStream)
    {
        fflush(m_stream);
        fclose(m_stream);
    }
    m_stream = nullptr;
    m_ownsStream = false;
}

LogLevel DSILog::ConvertStringToLogLevel(const std::string& in_level)
{
    return DSILogger::ConvertStringToLogLevel(in_level);
}

LogLevel DSILog::ConvertStringToLogLevel(const varav_wstring& in_level)
{
    return DSILogger::ConvertStringToLogLevel(in_level);
}

const char* DSILog::ConvertLogLevelToCString(LogLevel in_level)
{
    return DSILogger::ConvertLogLevelToCString(in_level);
}

std::string DSILog::ConvertLogLevelToString(LogLevel in_level)
{
    return DSILogger::ConvertLogLevelToString(in_level);
}

} // namespace DSI
} // namespace Varav
