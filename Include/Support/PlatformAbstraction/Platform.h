// The process-wide platform object: it owns the string converters every layer converts text
// through, the process locale name, and the switch that sends start-up traces to standard
// error. The ODBC driver object creates it and destroys it.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_PLATFORM_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_PLATFORM_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class IODBCStringConverter;
class IWStringConverter;
class IWStreamConverterFactory;

class Platform
{
public:
    // Counted: the first call creates the platform; a later call only turns tracing to
    // standard error on when asked (never off). The callers serialise these two calls.
    static Platform* InitializePlatform(bool in_traceToStdErr);

    // The call that matches the first InitializePlatform deletes the platform.
    static void UninitializePlatform();

    explicit Platform(bool in_traceToStdErr);
    virtual ~Platform();

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Created on the first request; the platform keeps ownership.
    IODBCStringConverter* GetODBCStringConverter();

    IWStringConverter* GetWStringConverter() const;
    IWStreamConverterFactory* GetWStreamConverterFactory() const;

    // ICU's default locale when the platform was created, for example "en_US".
    const varav_wstring& GetLocaleName() const;

    // Always UTF-16LE.
    EncodingType GetWStringEncoding() const;

    static varav_wstring GetApplicationName();

    // The "HOME" directory, or the null string when it is not set.
    static varav_wstring GetInitialValue();

    static void SetLogToStdErr(bool in_traceToStdErr);

    // While tracing is on, writes the text and a newline to standard error and flushes it.
    static void LogToStdErr(const std::string& in_text);

    static Platform* s_platform;
    static int32_t s_initCount;
    // Read by traces on any thread while the start-up may switch it.
    static std::atomic<bool> s_traceToStdErr;

private:
    AutoPtr<CriticalSection> m_platformLock;
    AutoPtr<IODBCStringConverter> m_odbcStringConverter;
    AutoPtr<IWStringConverter> m_wideStringConverter;
    AutoPtr<IWStreamConverterFactory> m_streamConverterFactory;
    AutoPtr<varav_wstring> m_localeName;
    EncodingType m_wstringEncoding;
};

} // namespace Support
} // namespace Varav

#endif
