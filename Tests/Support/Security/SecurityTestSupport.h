// Shared helpers of the security tests: a logger that keeps every line, the stand-in GSS-API
// library with its script, and a Kerberos setting that cannot reach any server.
#ifndef VARAV_TESTS_SUPPORT_SECURITY_SECURITYTESTSUPPORT_H
#define VARAV_TESTS_SUPPORT_SECURITY_SECURITYTESTSUPPORT_H

#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/Programs/FakeGssapi/FakeGssapiState.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace VaravTest
{

// Keeps each line as "LEVEL Class::Function: text".
class LineRecordingLogger : public Varav::Support::ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
    Varav::Support::LogLevel GetLogLevel() override { return Varav::Support::LOG_TRACE; }
    void LogDebug(const char*, const char* in_class, const char* in_function, const char* in_format,
                  ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("DEBUG", in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogError(const char*, const char* in_class, const char* in_function,
                  const Varav::Support::ErrorException& in_exception) override
    {
        m_lines.push_back(std::string("ERROR ") + in_class + "::" + in_function + ": " +
                          in_exception.GetMessageKeyOrText().GetAsUTF8());
    }
    void LogError(const char*, const char* in_class, const char* in_function, const char* in_format,
                  ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("ERROR", in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogFatal(const char*, const char* in_class, const char* in_function, const char* in_format,
                  ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("FATAL", in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogFunctionEntrance(const char*, const char* in_class, const char* in_function) override
    {
        m_lines.push_back(std::string("TRACE ") + in_class + "::" + in_function + ": +++++ enter +++++");
    }
    void LogInfo(const char*, const char* in_class, const char* in_function, const char* in_format,
                 ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("INFO", in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogTrace(const char*, const char* in_class, const char* in_function, const char* in_format,
                  ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("TRACE", in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogWarning(const char*, const char* in_class, const char* in_function, const char* in_format,
                    ...) override
    {
        va_list args;
        va_start(args, in_format);
        Record("WARN", in_class, in_function, in_format, args);
        va_end(args);
    }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Varav::Support::LogLevel) override {}

    // The lines of one level, in order.
    std::vector<std::string> Lines(const std::string& in_level) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_lines)
        {
            if (0 == line.compare(0, in_level.size() + 1, in_level + " "))
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    const std::vector<std::string>& AllLines() const { return m_lines; }

private:
    void Record(const char* in_level, const char* in_class, const char* in_function, const char* in_format,
                va_list in_args)
    {
        char buffer[2048];
        vsnprintf(buffer, sizeof(buffer), in_format, in_args);
        m_lines.push_back(std::string(in_level) + " " + in_class + "::" + in_function + ": " + buffer);
    }

    std::string m_locale = "en-US";
    std::vector<std::string> m_lines;
};

// Keeps the MIT library mapped for the rest of the process, whatever the wrapper under test
// does. The library keeps per-thread error texts that its unloading cannot free; once the test
// unloads it they would show as leaks of an unknown module.
inline void PinMitLibrary()
{
    static void* const s_handle = dlopen("libgssapi_krb5.so.2", RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(nullptr, s_handle) << dlerror();
}

// Holds the stand-in library open for the test (so its script survives the wrapper's unloads)
// and resets its script and record.
class FakeGssapiLibrary
{
public:
    FakeGssapiLibrary() : m_handle(dlopen(VARAV_FAKE_GSSAPI, RTLD_NOW)), m_state(nullptr)
    {
        if (nullptr != m_handle)
        {
            m_state = static_cast<FakeGssapiState*>(dlsym(m_handle, "FakeGssapi_state"));
        }
        if (nullptr != m_state)
        {
            memset(m_state, 0, sizeof(*m_state));
            strcpy(m_state->defaultPrincipal, "user@VARAV.TEST");
            strcpy(m_state->clientPrincipal, "client@VARAV.TEST");
        }
    }

    ~FakeGssapiLibrary()
    {
        if (nullptr != m_handle)
        {
            dlclose(m_handle);
        }
    }

    FakeGssapiLibrary(const FakeGssapiLibrary&) = delete;
    FakeGssapiLibrary& operator=(const FakeGssapiLibrary&) = delete;

    bool IsOpen() const { return nullptr != m_state; }
    FakeGssapiState& State() { return *m_state; }

    static std::vector<std::string> Names() { return {VARAV_FAKE_GSSAPI}; }

private:
    void* m_handle;
    FakeGssapiState* m_state;
};

// The real library's Kerberos setting for one test: no credential cache, no keytab, a realm
// whose server cannot be reached, and no name lookups, so nothing leaves the machine.
class IsolatedKerberos
{
public:
    IsolatedKerberos()
    {
        m_directory.WriteFile("krb5.conf", "[libdefaults]\n"
                                           "    default_realm = VARAV.TEST\n"
                                           "    dns_lookup_kdc = false\n"
                                           "    dns_lookup_realm = false\n"
                                           "    dns_canonicalize_hostname = false\n"
                                           "    rdns = false\n"
                                           "[realms]\n"
                                           "    VARAV.TEST = {\n"
                                           "        kdc = 127.0.0.1:1\n"
                                           "    }\n");
        m_cacheName = "FILE:" + m_directory.File("ccache");
        m_keytabName = "FILE:" + m_directory.File("keytab");
        m_config.reset(new ScopedEnvironmentVariable("KRB5_CONFIG", m_directory.File("krb5.conf").c_str()));
        m_cache.reset(new ScopedEnvironmentVariable("KRB5CCNAME", m_cacheName.c_str()));
        m_keytab.reset(new ScopedEnvironmentVariable("KRB5_KTNAME", m_keytabName.c_str()));
    }

    const std::string& CacheName() const { return m_cacheName; }
    const std::string& KeytabName() const { return m_keytabName; }

private:
    TempDirectory m_directory;
    std::string m_cacheName;
    std::string m_keytabName;
    std::unique_ptr<ScopedEnvironmentVariable> m_config;
    std::unique_ptr<ScopedEnvironmentVariable> m_cache;
    std::unique_ptr<ScopedEnvironmentVariable> m_keytab;
};

// Runs in_call and returns the ErrorException it throws; a test failure when it throws none.
template <class F> Varav::Support::ErrorException CatchErrorException(F in_call)
{
    try
    {
        in_call();
    }
    catch (const Varav::Support::ErrorException& e)
    {
        return e;
    }
    ADD_FAILURE() << "no exception was thrown";
    return Varav::Support::ErrorException(Varav::Support::DIAG_GENERAL_ERROR, 0,
                                          Varav::Support::varav_wstring("NoException"));
}

// The support error's key, with one parameter (the status text) returned for further checks.
inline std::string ExpectSupportErrorWithText(const Varav::Support::ErrorException& in_error,
                                              const char* in_key)
{
    EXPECT_EQ(in_key, in_error.GetMessageKeyOrText().GetAsUTF8());
    EXPECT_EQ(3, in_error.GetComponentId());
    EXPECT_EQ(Varav::Support::DIAG_GENERAL_ERROR, in_error.GetStateKey());
    if (1 != in_error.GetMessageParams().size())
    {
        ADD_FAILURE() << "parameters: " << in_error.GetMessageParams().size();
        return std::string();
    }
    return in_error.GetMessageParams()[0].GetAsUTF8();
}

} // namespace VaravTest

#endif
