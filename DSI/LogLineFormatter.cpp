/*
 * Builds a log line as text and sends it to a file, or to standard error when the file can't take
 * it. AppendLine puts the parts behind whatever the caller's string already holds, in a fixed
 * order: time, level tag, thread id, class and function, message. FormatMessage turns a printf
 * format and its arguments into plain text, and WriteToFile or WriteToStdErr then puts out the
 * finished line.
 */
#include "DSI/LogLineFormatter.h"

#include "Support/FileHandler.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/Thread.h"

#include <cstdio>
#include <sys/time.h>

namespace Varav
{
namespace DSI
{

std::string LogLineFormatter::FormatMessage(const char* in_format, va_list& in_args)
{
    if (nullptr == in_format)
    {
        return std::string();
    }

    char small[256];
    va_list args;
    // vsnprintf uses up the list it is given, so each pass works on its own copy and in_args is
    // still whole for the second one.
    va_copy(args, in_args);
    const int length = vsnprintf(small, sizeof(small), in_format, args);
    va_end(args);
    if (length < 0)
    {
        return std::string();
    }
    // The returned length leaves out the terminator: 255 characters fit in the buffer, 256 need
    // the second pass.
    if (static_cast<size_t>(length) < sizeof(small))
    {
        return std::string(small, static_cast<size_t>(length));
    }

    // One character more than the text, because vsnprintf also writes a terminator; the resize
    // below cuts it off again.
    std::string message(static_cast<size_t>(length) + 1, '\0');
    va_copy(args, in_args);
    vsnprintf(&message[0], message.size(), in_format, args);
    va_end(args);
    message.resize(static_cast<size_t>(length));
    return message;
}

void LogLineFormatter::AppendTimeStamp(std::string& io_line, bool in_withMilliseconds)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    AppendTimeStamp(io_line, now.tv_sec, static_cast<uint32_t>(now.tv_usec / 1000), in_withMilliseconds);
}

void LogLineFormatter::AppendTimeStamp(std::string& io_line, time_t in_seconds, uint32_t in_milliseconds,
                                       bool in_withMilliseconds)
{
    struct tm local;
    // If the time can't be converted, nothing is appended, not even the milliseconds.
    if (nullptr == localtime_r(&in_seconds, &local))
    {
        return;
    }
    char buffer[32];
    const size_t length = strftime(buffer, sizeof(buffer), "%b %d %H:%M:%S", &local);
    io_line.append(buffer, length);
    if (in_withMilliseconds)
    {
        char millis[8];
        // The remainder keeps this to three digits, so 7 gives ".007" and the text fits the buffer
        // with its terminator.
        snprintf(millis, sizeof(millis), ".%03u", static_cast<unsigned>(in_milliseconds % 1000));
        io_line.append(millis);
    }
}

void LogLineFormatter::AppendThreadId(std::string& io_line)
{
    io_line.append(Support::NumberConverter::ConvertUInt32ToString(Support::Thread::GetThreadId()));
}

void LogLineFormatter::AppendLine(std::string& io_line, bool in_withMilliseconds, const char* in_levelTag,
                                  const char* in_className, const char* in_functionName, const char* in_message)
{
    AppendTimeStamp(io_line, in_withMilliseconds);
    io_line.push_back(' ');
    io_line.append(in_levelTag);
    io_line.push_back(' ');
    AppendThreadId(io_line);
    io_line.push_back(' ');
    io_line.append(in_className ? in_className : "");
    io_line.append("::");
    io_line.append(in_functionName ? in_functionName : "");
    io_line.append(": ");
    io_line.append(in_message ? in_message : "");
}

void LogLineFormatter::WriteToStdErr(const std::string& in_line)
{
    fputs(in_line.c_str(), stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

namespace
{

[[gnu::format(printf, 2, 3)]]
void WriteLineArgs(Support::FileHandler& io_handler, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    try
    {
        io_handler.WriteFormattedLine(in_format, args);
    }
    catch (...)
    {
        // va_end has to run on this way out too, before the exception leaves the function that
        // called va_start.
        va_end(args);
        throw;
    }
    va_end(args);
}

} // namespace

void LogLineFormatter::WriteToFile(Support::FileHandler& io_handler, const std::string& in_line)
{
    if (io_handler.CanWrite())
    {
        try
        {
            // The line goes in as an argument, not as the format, so a percent sign in it is
            // written as it stands.
            WriteLineArgs(io_handler, "%s", in_line.c_str());
            return;
        }
        catch (...)
        {
            // Falls through to standard error: a log line never fails its caller.
        }
    }
    WriteToStdErr(in_line);
}

} // namespace DSI
} // namespace Varav
