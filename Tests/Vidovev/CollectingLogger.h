// A logger for tests that keeps every line it is given at or below its level, thread-safe.
#ifndef VARAV_TESTS_VIDOVEV_COLLECTINGLOGGER_H
#define VARAV_TESTS_VIDOVEV_COLLECTINGLOGGER_H

#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace VaravTest
{

// Formats each log call into one line of text, drops it if its level is above the logger's, and
// stores the rest in memory for a test to read back. The printf-style methods go through
// VARAV_COLLECT and Add to Keep, while LogFunctionEntrance and the ErrorException overload build
// their text and call Keep directly. Keep is the only writer of m_lines, and the readers take the
// same mutex and return copies, so a test can look while other threads log.
class CollectingLogger : public Varav::Support::ILogger
{
public:
    explicit CollectingLogger(Varav::Support::LogLevel in_level = Varav::Support::LOG_TRACE)
        : m_level(in_level)
    {
    }

    std::string& GetLocale() override { return m_locale; }
    Varav::Support::LogLevel GetLogLevel() override { return m_level; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    // A new level affects later calls only; lines already kept stay.
    void SetLogLevel(Varav::Support::LogLevel in_level) override { m_level = in_level; }

// A macro because va_start must run inside the variadic function itself, with in_format as its
// last named parameter. It declares args, so it can be used once per scope.
#define VARAV_COLLECT(level)                                                                                 \
    va_list args;                                                                                            \
    va_start(args, in_format);                                                                               \
    Add(level, in_format, args);                                                                             \
    va_end(args)

    void LogDebug(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_DEBUG);
    }
    void LogError(const char*, const char*, const char*,
                  const Varav::Support::ErrorException& in_error) override
    {
        // The text goes past Add, so a percent sign in an error message is never taken as a format
        // specifier.
        Keep(Varav::Support::LOG_ERROR, in_error.ToString().GetAsUTF8());
    }
    void LogError(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_ERROR);
    }
    void LogFatal(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_FATAL);
    }
    void LogFunctionEntrance(const char*, const char* in_class, const char* in_function) override
    {
        Keep(Varav::Support::LOG_TRACE, std::string(in_class) + "::" + in_function + " +++++ enter +++++");
    }
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_INFO);
    }
    void LogTrace(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_TRACE);
    }
    void LogWarning(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_COLLECT(Varav::Support::LOG_WARNING);
    }
#undef VARAV_COLLECT

    // Matches the level exactly, not as a threshold, and keeps the order in which lines arrived.
    std::vector<std::string> Lines(Varav::Support::LogLevel in_level) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::vector<std::string> lines;
        for (const auto& line : m_lines)
        {
            if (line.first == in_level)
            {
                lines.push_back(line.second);
            }
        }
        return lines;
    }

    std::vector<std::string> Warnings() const
    {
        // Takes no lock here: Lines locks m_mutex, and a std::mutex must not be locked twice by
        // one thread.
        return Lines(Varav::Support::LOG_WARNING);
    }

    std::string All() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::string all;
        for (const auto& line : m_lines)
        {
            // Every line ends in a newline, the last included; with no lines the result is empty.
            all += line.second + "\n";
        }
        return all;
    }

private:
    void Add(Varav::Support::LogLevel in_level, const char* in_format, va_list in_args)
    {
        char buffer[16384];
        // Cuts a longer message to 16383 characters plus the terminator. The buffer is local, so
        // formatting needs no lock.
        vsnprintf(buffer, sizeof(buffer), in_format, in_args);
        Keep(in_level, buffer);
    }

    void Keep(Varav::Support::LogLevel in_level, const std::string& in_line)
    {
        // A line at exactly the logger's level is kept.
        if (in_level > m_level)
        {
            return;
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.emplace_back(in_level, in_line);
    }

    Varav::Support::LogLevel m_level;
    std::string m_locale;
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::pair<Varav::Support::LogLevel, std::string>> m_lines;
};

} // namespace VaravTest

#endif
