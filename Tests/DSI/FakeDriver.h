/*
 * Provides a driver that tests can install without a real data store. Constructing it puts it into
 * the singleton's static pointer, and destroying it puts the earlier driver back, so nested
 * drivers have to go in reverse order of creation. What is logged through it is formatted and kept
 * as text in a public vector.
 */
#ifndef VARAV_TESTS_DSI_FAKEDRIVER_H
#define VARAV_TESTS_DSI_FAKEDRIVER_H

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSILogger.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/UtilityFactory.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/IMessageSource.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// A logger that keeps every line it is given (level tag, function and message).
class CapturingLogger : public DSI::DSILogger
{
public:
    explicit CapturingLogger(Support::LogLevel in_level) : DSI::DSILogger(in_level, "", "en-US") {}

    void LogLine(Support::LogLevel in_level, const char* /* in_namespace */, const char* /* in_className */,
                 const char* in_functionName, const char* in_format, va_list& in_args) override
    {
        va_list args;
        // Formatting uses up an argument list, and in_args belongs to the caller by reference, so
        // a copy is consumed instead.
        va_copy(args, in_args);
        char buffer[1024];
        // Longer messages are cut to 1023 characters plus the terminator.
        vsnprintf(buffer, sizeof(buffer), in_format, args);
        va_end(args);
        m_lines.push_back(std::string(ConvertLogLevelToCString(in_level)) + " " + in_functionName + ": " +
                          buffer);
    }

    std::vector<std::string> m_lines;
};

// The registered data-store driver of a test: its directory, log and message source.
class FakeDriver : public DSI::IDriver
{
public:
    explicit FakeDriver(const std::string& in_location)
        : m_location(in_location), m_log(Support::LOG_TRACE), m_previous(DSI::DSIDriverSingleton::s_dsiDriver)
    {
        // The earlier pointer has already been saved by the initializer list; this line would
        // otherwise lose it.
        DSI::DSIDriverSingleton::s_dsiDriver = this;
    }

    ~FakeDriver() { DSI::DSIDriverSingleton::s_dsiDriver = m_previous; }

    Support::ILogger* GetDriverLog() override { return &m_log; }

    Support::ThreadEventHandler GetEventHandler() override { return nullptr; }

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override { return m_source; }

    const Support::varav_wstring& GetDriverLocation() override { return m_location; }

    Varav::Support::AutoPtr<Varav::DSI::IEnvironment> CreateEnvironment() override
    {
        // An empty pointer: no environment is made here.
        return Varav::Support::AutoPtr<Varav::DSI::IEnvironment>();
    }
    uint32_t GetInstanceID() override { return 0; }
    Varav::Support::AttributeData* GetProperty(Varav::DSI::DSIDriverPropertyKey) override { return nullptr; }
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

    // Returned by reference from GetDriverLocation, so a change made by a test is seen by later
    // readers.
    Support::varav_wstring m_location;

    CapturingLogger m_log;

    Support::SharedPtr<Support::IMessageSource> m_source;

private:
    // Not owned; it has to outlive this driver to be put back.
    DSI::IDriver* m_previous;
};

} // namespace Tests
} // namespace Varav

#endif
