/*
 * Holds the driver-wide state: a map of typed properties that it owns, the driver log, the
 * instance number and the unloading flag. The constructor fills the map in a set sequence, mixing
 * constant tables with values that depend on the settings reader and on the driver manager in use.
 * Later calls read entries through GetProperty or replace them through SetProperty, which takes
 * ownership of the value it is given. The log is created on first request, under its own lock.
 * SetInstanceID must run before GetDriverLocation has a directory to give.
 */
#include "DSI/DSIDriver.h"

#include "DSI/DSIException.h"
#include "DSI/DSIFileLogger.h"
#include "DSI/DSIMessageSource.h"
#include "DSI/DSIPropertyDefault.h"
#include "DSI/UtilityFactory.h"
#include "Support/AttributeData.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Security/ICredentialFactory.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// The fixed numeric defaults, stored in this order after the version, name and ODBC version.
constexpr DSIPropertyDefault FIXED_DEFAULTS[] = {
    {DSI_XOPEN_CLI_YEAR, ATTR_WSTRING, 0, "1995"},
    {DSI_FILE_USAGE, ATTR_UINT16, 0, nullptr},
    {DSI_MAX_EXTRA_RETRIEVE_DATA_CHUNK_SIZE, ATTR_INT32, 65532, nullptr},
    {DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE, ATTR_INT32, 65532, nullptr},
    {DSI_MAX_PUSH_PARAM_DATA_CHUNK_SIZE, ATTR_INT32, 65532, nullptr},
    {DSI_NATIVE_SQL_ON_PREPARE, ATTR_INT32, 0, nullptr},
    {DSI_ODBC_INTERFACE_CONFORMANCE, ATTR_UINT32, 1, nullptr},
    {DSI_GETDATA_ANY_ORDER, ATTR_INT16, 0, nullptr},
    {DSI_STANDARD_CLI_CONFORMANCE, ATTR_UINT32, 2, nullptr},
    {DSI_KEEP_NUMSTRING_LEADING_ZERO, ATTR_UINT32, 0, nullptr},
    {DSI_NUMSTRING_TRUNCATE_ZERO, ATTR_UINT32, 1, nullptr},
    {DSI_PAD_INTERVAL_LEADING_FIELD, ATTR_UINT32, 0, nullptr},
    {DSI_KEEP_ZERO_TIMESTAMP_FRACTION, ATTR_UINT32, 0, nullptr},
    {DSI_KEEP_ZERO_TIME_FRACTION, ATTR_UINT32, 0, nullptr},
    {DSI_PERFORM_FILTERING, ATTR_UINT32, 1, nullptr},
    {DSI_COLUMN_SIZE_BINARY_PRECISION_FOR_APPROX_NUM, ATTR_UINT32, 1, nullptr},
};

// Stored after the database character encoding.
constexpr DSIPropertyDefault LATE_DEFAULTS[] = {
    {DSI_DATABASE_WCHAR_ENCODING, ATTR_INT16, 3, nullptr},
    {DSI_CONNECT_WITH_CREDENTIALS, ATTR_UINT32, 0, nullptr},
    {DSI_DRIVER_UNUSED_24, ATTR_WSTRING, 0, nullptr},
    {DSI_ASYNC_DBC_FUNCTIONS, ATTR_UINT32, 1, nullptr},
    {DSI_ASYNC_MODE, ATTR_UINT32, 2, nullptr},
};

// Kept when the strategy setting is empty, malformed or outside 1 to 3.
constexpr uint16_t DEFAULT_MEM_STRATEGY = 2;
// In bytes, unlike the setting, which counts mebibytes: 1024 * 1048576 = 1073741824.
constexpr uint32_t DEFAULT_MEM_LIMIT = 1073741824;
// A percentage, kept when the setting does not parse or is above 100.
constexpr uint16_t DEFAULT_MEM_THRESHOLD = 80;

// A whole decimal number no greater than in_maximum; false for anything else.
bool ParseUnsigned(const std::string& in_text, unsigned long long in_maximum, unsigned long long& out_value)
{
    // strtoull takes a leading sign and would wrap "-1" round to a huge value, so signs are
    // refused before it runs.
    if (in_text.empty() || ('-' == in_text[0]) || ('+' == in_text[0]))
    {
        return false;
    }
    // strtoull reports overflow through errno but does not reset it on success, so a stale value
    // would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = strtoull(in_text.c_str(), &end, 10);
    // Four ways to fail: overflow, no digits at all, trailing text such as "80%", or a value above
    // the caller's limit. out_value is left as it was in each case.
    if ((0 != errno) || (end == in_text.c_str()) || ('\0' != *end) || (value > in_maximum))
    {
        return false;
    }
    out_value = value;
    return true;
}

} // namespace

DSIDriver::DSIDriver()
    : m_messageSource(new DSIMessageSource(true)), m_instanceID(0), m_driverLog(nullptr), m_isUnloading(false)
{
    // A settings read that throws (a file that does not parse) ends the construction; the values
    // stored so far would be lost with the map, which does not own them by itself.
    try
    {
        SetDefaultPropertyValues();
    }
    catch (...)
    {
        ClearPropertyValues();
        throw;
    }
}

DSIDriver::~DSIDriver()
{
    // The map holds plain pointers, so its own destructor would not free the values.
    ClearPropertyValues();
    delete m_driverLog;
    m_driverLog = nullptr;
}

ILogger* DSIDriver::GetDriverLog()
{
    // The check and the creation share one lock, so two threads asking at the same time get the
    // same logger instead of each opening one. The driver keeps ownership; callers must not delete
    // the result.
    CriticalSectionGuard guard(m_logLock);
    if (nullptr == m_driverLog)
    {
        m_driverLog = new DSIFileLogger(varav_wstring("driver.log"));
    }
    return m_driverLog;
}

ThreadEventHandler DSIDriver::GetEventHandler()
{
    return nullptr;
}

uint32_t DSIDriver::GetInstanceID()
{
    return m_instanceID;
}

SharedPtr<IMessageSource> DSIDriver::GetMessageSource()
{
    return SharedPtr<IMessageSource>(m_messageSource);
}

// An absent key is an error, not a null result: it throws DSIException with the key number as the
// message parameter. The returned value still belongs to the map and is deleted when SetProperty
// replaces that key, so callers should not hold on to it across such a change.
AttributeData* DSIDriver::GetProperty(DSIDriverPropertyKey in_key)
{
    std::map<DSIDriverPropertyKey, AttributeData*>::iterator found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        std::vector<varav_wstring> params;
        params.push_back(NumberConverter::ConvertInt32ToWString(in_key));
        throw DSIException(varav_wstring("DSIDriverPropNotFound"), params, -1, -1);
    }
    return found->second;
}

bool DSIDriver::IsDriverUnloading()
{
    return m_isUnloading;
}

void DSIDriver::SetDriverUnloadingFlag()
{
    m_isUnloading = true;
}

void DSIDriver::SetInstanceID(uint32_t in_instanceID)
{
    m_instanceID = in_instanceID;
    // The location is read here and not in the constructor, so GetDriverLocation has nothing
    // useful to return until an instance number has been set.
    m_driverLocation = DirectoryUtil::GetDirectoryPath();
}

AutoPtr<UtilityFactory> DSIDriver::CreateUtilityFactory()
{
    return AutoPtr<UtilityFactory>(new UtilityFactory());
}

AutoPtr<ICredentialFactory> DSIDriver::CreateCredentialFactory()
{
    VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
    if (nullptr == security)
    {
        // Only the shared start makes the security object; before it there is nothing to ask.
        return AutoPtr<ICredentialFactory>();
    }
    // Passing the log this way also creates it if nothing has asked for it yet.
    return security->CreateCredentialFactory(GetDriverLog());
}

const varav_wstring& DSIDriver::GetDriverLocation()
{
    return m_driverLocation;
}

void DSIDriver::SetProperty(DSIDriverPropertyKey in_key, AttributeData* in_value)
{
    // Owns the value from the first line on, so it is freed if the lookup or the insertion throws.
    AutoPtr<AttributeData> value(in_value);
    std::map<DSIDriverPropertyKey, AttributeData*>::iterator found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        // Detach comes after emplace on purpose: if emplace throws for lack of memory, the AutoPtr
        // still holds the value and frees it. Detaching first would leak it.
        m_properties.emplace(in_key, value.Get());
        value.Detach();
        return;
    }
    // The new value is in the map before the old one is deleted, so the entry does not point at
    // freed memory in between.
    AttributeData* old = found->second;
    found->second = value.Detach();
    delete old;
}

void DSIDriver::ClearPropertyValues()
{
    for (std::map<DSIDriverPropertyKey, AttributeData*>::value_type& entry : m_properties)
    {
        delete entry.second;
    }
    // Without this the map would keep pointers to deleted values, and a second call would delete
    // them again.
    m_properties.clear();
}

void DSIDriver::SetDefaultDriverVersion(int32_t in_major, int32_t in_minor, int32_t /* in_patch */,
                                        int32_t in_build)
{
    // Two digits, two digits and four digits with dots make 10 characters, which fits with the
    // terminator: 9, 5 and 1011 give "09.05.1011". The patch number is accepted but does not
    // appear in the text.
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%02d.%02d.%04d", in_major, in_minor, in_build);
    SetProperty(DSI_DRIVER_VER, AttributeData::MakeNewWStringAttributeData(varav_wstring(buffer)));
}

// The order matters in one place: the application encoding has to be initialized before the
// database encoding default is taken from it. SetProperty replaces existing keys, so a later row
// would win over an earlier one with the same key.
void DSIDriver::SetDefaultPropertyValues()
{
    SetProperty(DSI_ACTIVE_ENVIRONMENTS, AttributeData::MakeNewUInt16AttributeData(0));
    SetProperty(DSI_ALLOW_INCREASED_STMT_CONCURRENCY, AttributeData::MakeNewUInt32AttributeData(1));
    SetDefaultDriverVersion(9, 5, 10, 1011);
    SetProperty(DSI_DRIVER_NAME, AttributeData::MakeNewWStringAttributeData(varav_wstring("")));

    DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
    // With no DMCharacteristics object the manager counts as a different one, and the version
    // becomes "03.80". That object therefore has to exist before the driver is constructed for
    // "03.52" to be chosen.
    const bool isDataDirect = (nullptr != manager) && (DDDM_NAME == manager->GetName());
    SetProperty(DSI_DRIVER_ODBC_VER,
                AttributeData::MakeNewWStringAttributeData(varav_wstring(isDataDirect ? "03.52" : "03.80")));

    for (const DSIPropertyDefault& row : FIXED_DEFAULTS)
    {
        SetProperty(static_cast<DSIDriverPropertyKey>(row.m_key), row.MakeValue());
    }

    // A bad setting does not stop the driver from being made; the start reports it later.
    EncodingType encoding = ENC_UNSPECIFIED;
    // Only StartupInitException is absorbed here. Any other exception reaches the constructor,
    // which frees the values stored so far and rethrows.
    try
    {
        encoding = VaravSettingReader::GetAppCharEncoding();
    }
    catch (const StartupInitException&)
    {
        encoding = ENC_UNSPECIFIED;
    }
    // Must come before the next statement, which reads s_appCharEncoding back. The static is used
    // instead of the local variable, so the property reflects what the initialization settled on.
    varav_wstring::InitializeAppCharEncoding(encoding);
    SetProperty(DSI_DATABASE_CHAR_ENCODING, AttributeData::MakeNewInt16AttributeData(
                                                static_cast<int16_t>(varav_wstring::s_appCharEncoding)));

    for (const DSIPropertyDefault& row : LATE_DEFAULTS)
    {
        SetProperty(static_cast<DSIDriverPropertyKey>(row.m_key), row.MakeValue());
    }

    SetMemoryManagerPropertyValues();
}

// Each setting is judged separately, and a bad one falls back to its own default without affecting
// the others. The shared number is read only after ParseUnsigned returns true, so a leftover from
// an earlier setting is not used.
void DSIDriver::SetMemoryManagerPropertyValues()
{
    unsigned long long number = 0;

    uint16_t strategy = DEFAULT_MEM_STRATEGY;
    // "3" is stored as 3, while "0", "4" and "fast" all leave the default of 2.
    if (ParseUnsigned(VaravSettingReader::GetMemoryStrategy(), UINT16_MAX, number) && (1 <= number) &&
        (number <= 3))
    {
        strategy = static_cast<uint16_t>(number);
    }
    SetProperty(DSI_MEM_MANAGER_STRATEGY, AttributeData::MakeNewUInt16AttributeData(strategy));

    // Mebibytes in the setting; a limit that does not fit 32 bits once in bytes is capped there.
    uint32_t limit = DEFAULT_MEM_LIMIT;
    if (ParseUnsigned(VaravSettingReader::GetMemoryLimit(), UINT32_MAX, number) && (0 != number))
    {
        // Shifting by 20 turns mebibytes into bytes: 512 becomes 536870912. The largest count that
        // fits is 4095, giving 4293918720; 4096 would be exactly 2^32, so from there on the limit
        // is UINT32_MAX.
        limit = (number >= 4096) ? UINT32_MAX : static_cast<uint32_t>(number << 20);
    }
    SetProperty(DSI_MEM_MANAGER_MEMORY_LIMIT, AttributeData::MakeNewUInt32AttributeData(limit));

    uint16_t threshold = DEFAULT_MEM_THRESHOLD;
    // Zero is accepted here, unlike for the memory limit, where it means the default is kept.
    if (ParseUnsigned(VaravSettingReader::GetMemoryThresholdPercent(), UINT16_MAX, number) && (number <= 100))
    {
        threshold = static_cast<uint16_t>(number);
    }
    SetProperty(DSI_MEM_MANAGER_THRESHOLD_PERCENT, AttributeData::MakeNewUInt16AttributeData(threshold));
}

} // namespace DSI
} // namespace Varav
