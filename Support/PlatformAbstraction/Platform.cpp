/*
 * Holds the process-wide services that the rest of the library reaches through one
 * reference-counted Platform object: string converters, the locale name, the wide-string encoding
 * and tracing to stderr. InitializePlatform and UninitializePlatform must be paired, because the
 * last release deletes the object and everything handed out from it. The trace flag is static, so
 * LogToStdErr works without an instance.
 */
#include "Support/PlatformAbstraction/Platform.h"

#include "Support/IODBCStringConverter.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/IWStringConverter.h"
#include "Support/ODBCStringConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"

#include <cstdio>
#include <cstdlib>
#include <unicode/locid.h>

namespace Varav
{
namespace Support
{

Platform* Platform::s_platform = nullptr;
int32_t Platform::s_initCount = 0;
std::atomic<bool> Platform::s_traceToStdErr(false);

Platform* Platform::InitializePlatform(bool in_traceToStdErr)
{
    if (0 == s_initCount)
    {
        s_platform = new Platform(in_traceToStdErr);
    }
    else if (in_traceToStdErr)
    {
        // A later caller can turn tracing on but not off: InitializePlatform(false) after
        // InitializePlatform(true) leaves it on. SetLogToStdErr is the way to clear it.
        s_traceToStdErr = true;
    }
    ++s_initCount;
    return s_platform;
}

void Platform::UninitializePlatform()
{
    if (0 == s_initCount)
    {
        return;
    }
    --s_initCount;
    // Two initialisations need two releases: the count goes 2, 1, 0 and only the last step
    // deletes. Clearing the pointer lets a later InitializePlatform start afresh.
    if (0 == s_initCount)
    {
        delete s_platform;
        s_platform = nullptr;
    }
}

Platform::Platform(bool in_traceToStdErr)
    : m_platformLock(new CriticalSection()),
      m_wideStringConverter(new WideStringConverter()),
      m_streamConverterFactory(new WideStreamConverterFactory()),
      m_localeName(new varav_wstring(icu::Locale::getDefault().getName())),
      m_wstringEncoding(ENC_UTF16_LE)
{
    s_traceToStdErr = in_traceToStdErr;
    varav_wstring::SetStringConverter(m_wideStringConverter.Get());
}

// ICU's cached data is deliberately left alone: the host process may use ICU itself, and
// releasing ICU's data here would pull it from under every other user.
Platform::~Platform()
{
    // Only this object's own converter is withdrawn; one installed by somebody else in the
    // meantime stays in place.
    if (m_wideStringConverter.Get() == varav_wstring::GetStringConverter())
    {
        varav_wstring::SetStringConverter(nullptr);
    }
}

IODBCStringConverter* Platform::GetODBCStringConverter()
{
    CriticalSectionGuard guard(*m_platformLock);
    // Created on first use. The check and the creation share one lock, so two threads arriving
    // together get the same converter.
    if (m_odbcStringConverter.IsNull())
    {
        m_odbcStringConverter = new ODBCStringConverter(*m_wideStringConverter);
    }
    return m_odbcStringConverter.Get();
}

IWStringConverter* Platform::GetWStringConverter() const
{
    return m_wideStringConverter.Get();
}

IWStreamConverterFactory* Platform::GetWStreamConverterFactory() const
{
    return m_streamConverterFactory.Get();
}

const varav_wstring& Platform::GetLocaleName() const
{
    return *m_localeName;
}

EncodingType Platform::GetWStringEncoding() const
{
    return m_wstringEncoding;
}

varav_wstring Platform::GetApplicationName()
{
    return varav_wstring("Unknown");
}

varav_wstring Platform::GetInitialValue()
{
    const char* home = getenv("HOME");
    // An unset HOME gives a default-constructed string, so no null pointer reaches the converting
    // constructor.
    return (nullptr == home) ? varav_wstring() : varav_wstring(home);
}

void Platform::SetLogToStdErr(bool in_traceToStdErr)
{
    s_traceToStdErr = in_traceToStdErr;
}

void Platform::LogToStdErr(const std::string& in_text)
{
    if (!s_traceToStdErr)
    {
        return;
    }
    // One line per call even when several threads trace at once.
    flockfile(stderr);
    fwrite(in_text.data(), 1, in_text.size(), stderr);
    fputc('\n', stderr);
    fflush(stderr);
    funlockfile(stderr);
}

} // namespace Support
} // namespace Varav
