// A data-store driver for unit tests: registers itself as the process's driver while it
// lives, and records the error lines written to its log.
#ifndef VARAV_TESTS_COMMON_TESTDRIVER_H
#define VARAV_TESTS_COMMON_TESTDRIVER_H

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/UtilityFactory.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IMessageSource.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace VaravTest
{

// Keeps the error and INFO lines; everything else is dropped.
class RecordingLogger : public Varav::Support::ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
    // Reports the most detailed level whatever SetLogLevel was given, so code that checks the
    // level before logging still reaches the recording methods.
    Varav::Support::LogLevel GetLogLevel() override { return Varav::Support::LOG_TRACE; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char*, const char* in_className, const char* in_functionName,
                  const Varav::Support::ErrorException& in_exception) override
    {
        // The exception is flattened to UTF-8 text at once, so nothing refers to it after the
        // call.
        Record(in_className, in_functionName, in_exception.ToString().GetAsUTF8());
    }
    void LogError(const char*, const char* in_className, const char* in_functionName, const char* in_format,
                  ...) override
    {
        // vsnprintf cuts the text to fit: at most 1023 characters and the terminator are kept, so
        // a test should not expect the tail of a longer message.
        char buffer[1024];
        va_list args;
        va_start(args, in_format);
        vsnprintf(buffer, sizeof(buffer), in_format, args);
        va_end(args);
        Record(in_className, in_functionName, buffer);
    }
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override
    {
        char buffer[1024];
        va_list args;
        va_start(args, in_format);
        vsnprintf(buffer, sizeof(buffer), in_format, args);
        va_end(args);
        // Taken only after formatting, which uses just local data; the lock covers no more than
        // the append.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_infos.push_back(buffer);
    }
    void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Varav::Support::LogLevel) override {}

    // Returns a copy made under the lock, so a test can walk the lines while other threads go on
    // logging.
    std::vector<std::string> Errors()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_errors;
    }

    // The INFO lines, as written.
    std::vector<std::string> Infos()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_infos;
    }

private:
    // Both LogError overloads end here, so their lines have one form: class "Foo", function "Bar"
    // and text "bad" give "Foo::Bar: bad". Neither name may be null, since both are turned into
    // strings.
    void Record(const char* in_className, const char* in_functionName, const std::string& in_text)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_errors.push_back(std::string(in_className) + "::" + in_functionName + ": " + in_text);
    }

    std::string m_locale = "en-US";
    // Guards the two line lists; the locale is read and written without it.
    std::mutex m_mutex;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_infos;
};

// Supplies a working log and the given event handler; the other services are stubs that return
// empty pointers, zero or false. Code under test that needs an environment, a property or a
// message source has to cope with getting none. Drivers may be nested if they are destroyed in
// reverse order.
class TestDriver : public Varav::DSI::IDriver
{
public:
    explicit TestDriver(Varav::Support::ThreadEventHandler in_handler = nullptr) : m_handler(in_handler)
    {
        // The earlier driver, which may be null, is read before this one replaces it.
        m_previous = Varav::DSI::DSIDriverSingleton::s_dsiDriver;
        Varav::DSI::DSIDriverSingleton::s_dsiDriver = this;
    }

    // Runs before the members are destroyed, so the singleton no longer points here by the time
    // m_log goes.
    ~TestDriver() override { Varav::DSI::DSIDriverSingleton::s_dsiDriver = m_previous; }

    // Points at a member, so the logger is valid only while this driver lives, and the caller must
    // not delete it.
    Varav::Support::ILogger* GetDriverLog() override { return &m_log; }
    Varav::Support::ThreadEventHandler GetEventHandler() override { return m_handler; }
    Varav::Support::SharedPtr<Varav::Support::IMessageSource> GetMessageSource() override
    {
        return Varav::Support::SharedPtr<Varav::Support::IMessageSource>();
    }
    // A reference to a member that is never assigned here, so it stays as default-constructed.
    const Varav::Support::varav_wstring& GetDriverLocation() override { return m_location; }

    Varav::Support::AutoPtr<Varav::DSI::IEnvironment> CreateEnvironment() override
    {
        return Varav::Support::AutoPtr<Varav::DSI::IEnvironment>();
    }
    uint32_t GetInstanceID() override { return 0; }
    Varav::Support::AttributeData* GetProperty(Varav::DSI::DSIDriverPropertyKey) override { return nullptr; }
    // Stays false even after SetDriverUnloadingFlag, which does nothing, so the unloading path
    // cannot be switched on through this driver.
    bool IsDriverUnloading() override { return false; }
    void SetDriverUnloadingFlag() override {}
    void SetInstanceID(uint32_t) override {}
    Varav::Support::AutoPtr<Varav::DSI::UtilityFactory> CreateUtilityFactory() override
    {
        return Varav::Support::AutoPtr<Varav::DSI::UtilityFactory>();
    }
    Varav::Support::AutoPtr<Varav::Support::ICredentialFactory> CreateCredentialFactory() override
    {
        return Varav::Support::AutoPtr<Varav::Support::ICredentialFactory>();
    }

    // Public so that a test can read Errors() and Infos() directly, without going through the
    // ILogger interface.
    RecordingLogger m_log;

private:
    Varav::Support::ThreadEventHandler m_handler;
    Varav::Support::varav_wstring m_location;
    // Not owned; it must outlive this object, because the destructor makes it current again.
    Varav::DSI::IDriver* m_previous;
};

} // namespace VaravTest

#endif
