#ifndef VARAV_TESTS_DSI_TESTSETTINGS_H
#define VARAV_TESTS_DSI_TESTSETTINGS_H

#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cstdlib>

namespace Varav
{
namespace Tests
{

// For the life of the object the process's settings reader reads no settings file, so a test
// sets exactly the settings it depends on; a reader made here is removed again, so other
// tests in the process start without one.
class ScopedTestSettings
{
public:
    ScopedTestSettings() : m_created(nullptr == Support::VaravSettingReader::s_instance)
    {
        if (m_created)
        {
            setenv("VARAV_DSI_TESTS_INI", "", 1);
            Support::VaravSettingReader::InitializeInstance(Support::varav_wstring("varav.ini"),
                                                            Support::varav_wstring("VARAV_DSI_TESTS_INI"),
                                                            Support::varav_wstring("Driver"));
            // The first read loads (nothing) now, so a later load never replaces these settings.
            Support::VaravSettingReader::ReadSetting("LogLevel");
        }
        Reset();
    }

    ~ScopedTestSettings()
    {
        Reset();
        if (m_created)
        {
            Support::VaravSettingReader::Finalize();
        }
    }

    // Every setting the logging and message classes read back to absent.
    static void Reset()
    {
        Support::VaravSettingReader::SetErrorMessagesPath("");
        Support::VaravSettingReader::SetDriverLocale("");
        Support::VaravSettingReader::SetLogLevel("");
        Support::VaravSettingReader::SetLogNamespace("");
        Support::VaravSettingReader::SetLogPath("");
        Support::VaravSettingReader::SetLogFileSize("");
        Support::VaravSettingReader::SetLogFileCount("");
    }

private:
    ScopedTestSettings(const ScopedTestSettings&) = delete;
    ScopedTestSettings& operator=(const ScopedTestSettings&) = delete;

    bool m_created;
};

} // namespace Tests
} // namespace Varav

#endif
