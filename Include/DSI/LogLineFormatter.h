#pragma once

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <string>

namespace Varav
{
namespace Support
{
class FileHandler;
}

namespace DSI
{

// The fields of a log line that the loggers share. The caller's message is always formatted on
// its own and then written as text, so a '%' in a message (a LIKE pattern, a file name)
// can never be read as a directive of the line around it.
class LogLineFormatter
{
public:
    // Formats in_format with in_args (printf rules); in_args is left untouched.
    static std::string FormatMessage(const char* in_format, va_list& in_args);

    // Appends the local time as "Mar 03 13:05:09.007" (with milliseconds) or
    // "Mar 03 13:05:09" (without).
    static void AppendTimeStamp(std::string& io_line, bool in_withMilliseconds);

    // The same for a given moment: in_seconds since the epoch, shown in local time.
    static void AppendTimeStamp(std::string& io_line, time_t in_seconds, uint32_t in_milliseconds,
                                bool in_withMilliseconds);

    // Appends the calling thread's number in decimal.
    static void AppendThreadId(std::string& io_line);

    // Appends the fields of a driver log line: the time stamp (with or without milliseconds),
    // the level tag, the thread number, class::function, ": " and the message.
    static void AppendLine(std::string& io_line, bool in_withMilliseconds, const char* in_levelTag,
                           const char* in_className, const char* in_functionName, const char* in_message);

    // Writes in_line, a newline, and flushes standard error.
    static void WriteToStdErr(const std::string& in_line);

    // Writes in_line as one line of the handler's file; when the file cannot be opened or the
    // write throws, the line goes to standard error instead, so logging never fails its caller.
    static void WriteToFile(Support::FileHandler& io_handler, const std::string& in_line);
};

} // namespace DSI
} // namespace Varav
