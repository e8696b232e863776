#include "ODBC/Driver.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/SharedSingletonManager.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCIniReader.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/varav_wstring.h"
#include "Support/ErrorException.h"
#include "Support/EncodingInfo.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"

#include <chrono>
#include <thread>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// Made when the library is loaded and kept until the process ends, so that no call can find
// it destroyed.
Driver* Driver::s_driver = new Driver();
std::atomic<DSIEventHandler> Driver::s_dsiEventHandler(nullptr);

Driver::Driver()
    : m_isStarted(false), m_hasStartupWarning(false), m_environments(m_generator), m_connections(m_generator),
      m_statements(m_generator), m_appDescriptors(m_generator), m_implDescriptors(m_generator)
{
}

Driver* Driver::GetDriver()
{
    EnsureStarted();
    return s_driver;
}

bool Driver::EnsureStarted()
{
    if (!s_driver->m_isStarted.load())
    {
        CriticalSectionGuard guard(s_driver->m_startLock);
        if (!s_driver->m_isStarted.load())
        {
            s_driver->Initialize();
        }
    }
    return s_driver->m_isStarted.load();
}

namespace
{

// A data-store driver property as a number, or in_default when the driver has none.
int64_t ReadNumber(DSI::IDriver& in_driver, DSI::DSIDriverPropertyKey in_key, int64_t in_default)
{
    AttributeData* value = nullptr;
    try
    {
        value = in_driver.GetProperty(in_key);
    }
    catch (ErrorException&)
    {
        return in_default;
    }
    if (nullptr == value)
    {
        return in_default;
    }
    switch (value->GetType())
    {
    case ATTR_INT16:
        return value->GetInt16Value();
    case ATTR_UINT16:
        return value->GetUInt16Value();
    case ATTR_INT32:
        return value->GetInt32Value();
    case ATTR_UINT32:
        return value->GetUInt32Value();
    case ATTR_INT_NATIVE:
        return value->GetIntNativeValue();
    case ATTR_UINT_NATIVE:
        return static_cast<int64_t>(value->GetUIntNativeValue());
    default:
        return in_default;
    }
}

} // namespace

bool Driver::s_allowIncreasedStmtConc = true;

void Driver::ReadDriverFlags()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (nullptr == driver)
    {
        return;
    }
    const int64_t wideEncoding = ReadNumber(*driver, DSI::DSI_DATABASE_WCHAR_ENCODING, ENC_UNSPECIFIED);
    if (ENC_UNSPECIFIED != wideEncoding)
    {
        varav_wstring::SetDatabaseWCharEncoding(static_cast<EncodingType>(wideEncoding));
    }
    const int64_t narrowEncoding = ReadNumber(*driver, DSI::DSI_DATABASE_CHAR_ENCODING, ENC_UNSPECIFIED);
    if (ENC_UNSPECIFIED != narrowEncoding)
    {
        varav_wstring::SetDatabaseCharEncoding(static_cast<EncodingType>(narrowEncoding));
    }
    // Each switch is on exactly when the property is 1.
    ConversionUtilities::s_keepNumstringLeadingZero =
        (1 == ReadNumber(*driver, DSI::DSI_KEEP_NUMSTRING_LEADING_ZERO, 0));
    ConversionUtilities::s_numstringTruncateZero = (1 == ReadNumber(*driver, DSI::DSI_NUMSTRING_TRUNCATE_ZERO, 1));
    ConversionUtilities::s_padIntervalLeadingField =
        (1 == ReadNumber(*driver, DSI::DSI_PAD_INTERVAL_LEADING_FIELD, 0));
    ConversionUtilities::s_keepZeroTimestampFraction =
        (1 == ReadNumber(*driver, DSI::DSI_KEEP_ZERO_TIMESTAMP_FRACTION, 0));
    ConversionUtilities::s_keepZeroTimeFraction = (1 == ReadNumber(*driver, DSI::DSI_KEEP_ZERO_TIME_FRACTION, 0));
    s_allowIncreasedStmtConc = (1 == ReadNumber(*driver, DSI::DSI_ALLOW_INCREASED_STMT_CONCURRENCY, 1));
}

void Driver::Initialize()
{
    try
    {
        if (nullptr == Platform::s_platform)
        {
            Platform::InitializePlatform(false);
        }
        try
        {
            DSI::SharedSingletonManager::Initialize(false);
        }
        catch (StartupInitException& e)
        {
            // The driver works on default encodings; every new environment says so.
            Platform::SetLogToStdErr(true);
            Platform::LogToStdErr("[ODBC] Driver initialization error: " +
                                  e.GetMessageKeyOrText().GetAsUTF8());
            m_hasStartupWarning = true;
        }
        ReadDriverFlags();
        m_isStarted = true;
        LogVersions();
        LogStartSettings();
    }
    catch (ErrorException& e)
    {
        // Only standard error can carry a failed start: no handle and no log exists to hold it,
        // and the setting that would switch tracing on may be what could not be read.
        Platform::SetLogToStdErr(true);
        Platform::LogToStdErr("[ODBC] Driver initialization error: " + e.GetMessageKeyOrText().GetAsUTF8());
    }
    catch (...)
    {
        Platform::SetLogToStdErr(true);
        Platform::LogToStdErr("[ODBC] Driver initialization error: " + CaughtExceptionText::Get());
    }
}

namespace
{

// The name of an encoding, or "Unspecified" for one that was never set.
const char* EncodingName(EncodingType in_encoding)
{
    return ((0 <= in_encoding) && (NUM_ENCODING_TYPES > in_encoding))
               ? EncodingInfo::GetEncodingName(in_encoding)
               : "Unspecified";
}

} // namespace

void Driver::LogVersions()
{
    ILogger* log = GetDSILog();
    if ((nullptr == log) || (LOG_OFF == log->GetLogLevel()))
    {
        return;
    }
    std::string version;
    try
    {
        const AttributeData* property =
            DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(DSI::DSI_DRIVER_VER);
        if ((nullptr != property) && (ATTR_WSTRING == property->GetType()))
        {
            version = property->GetWStringValue().GetAsUTF8();
        }
    }
    catch (ErrorException&)
    {
        // A data store without a version names none.
    }
    // Whatever the level, as long as logging is on at all: a log of errors says which builds
    // wrote it.
    const LogLevel level = log->GetLogLevel();
    log->SetLogLevel(LOG_INFO);
    log->LogInfo("Varav::ODBC", "Driver", "LogVersions", "SDK Version: %s", "09.05.10.1011");
    log->LogInfo("Varav::ODBC", "Driver", "LogVersions", "DSII Version: %s", version.c_str());
    log->SetLogLevel(level);
}

void Driver::LogStartSettings()
{
    ILogger* log = GetDSILog();
    if ((nullptr == log) || (LOG_INFO > log->GetLogLevel()))
    {
        return;
    }
    const char* const NAMESPACE = "Varav::ODBC";
    const char* const CLASS = "Driver";
    const char* const FUNCTION = "Initialize";
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Database CHAR Encoding: %s",
                 EncodingName(varav_wstring::s_databaseCharEncoding));
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Database WCHAR Encoding: %s",
                 EncodingName(varav_wstring::s_databaseWCharEncoding));
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "ANSI CHAR Encoding: %s",
                 EncodingName(varav_wstring::s_appCharEncoding));
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Driver Manager WCHAR Encoding: %s",
                 EncodingName(varav_wstring::s_driverManagerEncoding));
    const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
    if (nullptr != manager)
    {
        log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Detected Driver Manager: %s, %s",
                     manager->GetName().c_str(), manager->GetVersion().c_str());
    }
    const std::string locale =
        (nullptr == Platform::s_platform) ? std::string() : Platform::s_platform->GetLocaleName().GetAsUTF8();
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Locale name: %s", locale.c_str());
    log->LogInfo(NAMESPACE, CLASS, FUNCTION, "Bitness: %s", (8 == sizeof(void*)) ? "64-bit" : "32-bit");
}

ILogger* Driver::GetDSILog()
{
    if (!m_isStarted.load())
    {
        return nullptr;
    }
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return (nullptr == driver) ? nullptr : driver->GetDriverLog();
}

SQLRETURN Driver::CreateEnvironment(SQLHANDLE* out_handle)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if ((nullptr == driver) || (nullptr == out_handle))
    {
        return SQL_ERROR;
    }
    AutoPtr<Environment> environment(new Environment(driver->CreateEnvironment()));
    // The data store shapes its catalog results for the API that asks: this one is ODBC.
    environment->GetDSIEnvironment()->SetProperty(DSI::DSI_ENV_CLIENT_API,
                                                  AttributeData::MakeNewInt32AttributeData(0));
    if (m_hasStartupWarning)
    {
        // Posted before the handle is known to anyone, so that no free can come between.
        environment->GetDiagManager().PostWarning(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID,
                                                  varav_wstring("DriverConfigurationWarningEncoding"), -1,
                                                  -1);
    }
    SQLHANDLE handle = SQL_NULL_HANDLE;
    {
        // The count and what the first environment starts change together, apart from the frees
        // and allocations of other threads.
        CriticalSectionGuard guard(m_environmentCountLock);
        handle = m_environments.AddEnvironment(environment.Get());
        environment.Detach();
        if (1 == m_environments.GetCount())
        {
            // The first environment holds the security API until the last one lets it go.
            VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
            if (nullptr != security)
            {
                security->AddRefAPI();
            }
            ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
            if (nullptr != pool)
            {
                pool->Start();
            }
        }
    }
    *out_handle = handle;
    if (m_hasStartupWarning)
    {
        // The handle is live and usable: a warning lets applications and driver managers keep
        // it (and free it), where an error would leave it behind.
        ILogger* log = GetDSILog();
        if (nullptr != log)
        {
            ErrorException warning(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID,
                                   varav_wstring("DriverConfigurationWarningEncoding"));
            log->LogError("Varav::ODBC", "Driver", "CreateEnvironment", warning);
        }
        return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

SQLRETURN Driver::FreeEnvironment(Environment* in_environment, SQLHANDLE in_handle)
{
    const SQLRETURN retired = in_environment->RetireForFree(in_handle);
    if (SQL_SUCCESS != retired)
    {
        return retired;
    }
    // A call inside it on another thread ends first; the freeing call is the one left.
    while (1 < m_environments.GetCalls(in_handle))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    CriticalSectionGuard guard(m_environmentCountLock);
    m_environments.RemoveEnvironment(in_handle);
    delete in_environment;
    if (0 == m_environments.GetCount())
    {
        ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
        if (nullptr != pool)
        {
            pool->Stop();
        }
        // The GSS-API library goes with the last environment.
        VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
        if (nullptr != security)
        {
            security->ReleaseRefAPI();
        }
        // The next data-source read looks the installer function up again.
        ODBCIniReader::UnloadODBCInstLib();
    }
    return SQL_SUCCESS;
}

Descriptor* Driver::GetDescriptor(SQLHANDLE in_handle)
{
    AppDescriptor* explicitDescriptor = m_appDescriptors.MapDescriptorHandle(in_handle);
    if (nullptr != explicitDescriptor)
    {
        return explicitDescriptor;
    }
    return m_implDescriptors.MapDescriptorHandle(in_handle);
}

} // namespace ODBC
} // namespace Varav
