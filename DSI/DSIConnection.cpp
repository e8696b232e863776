/*
 * Keeps a connection's properties and settings and supplies default behaviour for its operations.
 * Property values are owned here as raw pointers in a map: setting one takes ownership, reading
 * one lends out the stored pointer, and a replaced value is kept until the properties are cleared
 * so that lent pointers stay good. Reading, setting and clearing properties take the same mutex as
 * the first lookup of the data source name and locale. Transactions are refused, and custom
 * properties are reported as not found.
 */
#include "DSI/DSIConnection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/DSISqlToCBulkConverterFactory.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/InvalidCatalogException.h"
#include "Support/IMessageSource.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/SharedPtr.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// Marked as not returning so that callers with a return type can end in this call.
[[noreturn]] void ThrowCustomPropNotFound(int32_t in_key)
{
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt32ToWString(in_key));
    throw DSIException(varav_wstring("CustomPropNotFound"), params, -1, -1);
}

// Whether two property values are of one type and hold the same value.
bool IsSameValue(const AttributeData& in_left, const AttributeData& in_right)
{
    if (in_left.GetType() != in_right.GetType())
    {
        return false;
    }
    switch (in_left.GetType())
    {
    case ATTR_POINTER:
        return in_left.GetPointerValue() == in_right.GetPointerValue();
    case ATTR_WSTRING:
        return in_left.GetWStringValue() == in_right.GetWStringValue();
    case ATTR_INT32:
        return in_left.GetInt32Value() == in_right.GetInt32Value();
    case ATTR_UINT32:
        return in_left.GetUInt32Value() == in_right.GetUInt32Value();
    case ATTR_INT16:
        return in_left.GetInt16Value() == in_right.GetInt16Value();
    case ATTR_UINT16:
        return in_left.GetUInt16Value() == in_right.GetUInt16Value();
    case ATTR_INT_NATIVE:
        return in_left.GetIntNativeValue() == in_right.GetIntNativeValue();
    case ATTR_UINT_NATIVE:
        return in_left.GetUIntNativeValue() == in_right.GetUIntNativeValue();
    // Values of a type not listed count as different, so a new one is stored instead of being
    // dropped as a repeat.
    default:
        return false;
    }
}

void VerifySetting(const varav_wstring& in_name, const DSIConnSettingsMap& in_settings,
                   DSIConnSettingRequestMap& io_needed, ConnectionSettingStatus in_status)
{
    // A setting already supplied or already asked for is left alone, so the status of the first
    // request stands when a name is verified twice.
    if ((in_settings.end() != in_settings.find(in_name)) || (io_needed.end() != io_needed.find(in_name)))
    {
        return;
    }
    AutoPtr<ConnectionSetting> setting(new ConnectionSetting(in_status));
    setting->SetLabel(in_name);
    setting->InsertValue(Variant(varav_wstring("?")));
    // Ownership passes after the insertion has succeeded; if it throws, the AutoPtr still frees
    // the setting.
    io_needed.emplace(in_name, setting.Get());
    setting.Detach();
}

} // namespace

DSIConnection::DSIConnection(IEnvironment* in_parentEnvironment, bool in_setDefaults)
    : m_parentEnvironment(in_parentEnvironment), m_transactionStateListener(nullptr),
      m_locale(VaravSettingReader::GetDriverLocale()), m_isLocaleResolved(false),
      m_bulkConverterFactory(nullptr), m_warningListener(nullptr), m_dataSourceName(""),
      m_isDataSourceNameResolved(false)
{
    if (in_setDefaults)
    {
        try
        {
            SetDefaultPropertyValues();
        }
        catch (...)
        {
            // The destructor does not run for a constructor that throws, so the values stored so
            // far must be freed here.
            ClearPropertyValues();
            throw;
        }
    }
}

DSIConnection::~DSIConnection()
{
    ClearPropertyValues();
    delete m_bulkConverterFactory;
}

SharedPtr<IMessageSource> DSIConnection::GetMessageSource()
{
    return m_parentEnvironment->GetMessageSource();
}

IWarningListener* DSIConnection::GetWarningListener()
{
    return m_warningListener;
}

void DSIConnection::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

void DSIConnection::BeginTransaction()
{
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

void DSIConnection::ClonePropertyMap(DSIConnPropertyKeyValueMap& io_map)
{
    // The caller's map owns its values: the old ones are freed before the copies go in, so it must
    // not share pointers with another map.
    for (DSIConnPropertyKeyValueMap::value_type& entry : io_map)
    {
        delete entry.second;
    }
    io_map.clear();
    std::lock_guard<std::mutex> lock(m_propertiesLock);
    for (const DSIConnPropertyKeyValueMap::value_type& entry : m_properties)
    {
        AutoPtr<AttributeData> copy(entry.second->Clone());
        io_map.emplace(entry.first, copy.Get());
        copy.Detach();
    }
}

void DSIConnection::Commit()
{
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

AttributeData* DSIConnection::GetCustomProperty(int32_t in_key)
{
    ThrowCustomPropNotFound(in_key);
}

AttributeType DSIConnection::GetCustomPropertyType(int32_t in_key)
{
    ThrowCustomPropNotFound(in_key);
}

const varav_wstring& DSIConnection::GetDataSourceName()
{
    std::lock_guard<std::mutex> lock(m_propertiesLock);
    // The setting is looked up once and the outcome kept, even when DSN is absent, so later
    // changes to the settings do not show. After that this method no longer writes to the string
    // it returns by reference.
    if (!m_isDataSourceNameResolved)
    {
        DSIConnSettingsMap::const_iterator found = m_connectionSettings.find(varav_wstring("DSN"));
        if (m_connectionSettings.end() != found)
        {
            m_dataSourceName = found->second.GetWStringValue();
        }
        m_isDataSourceNameResolved = true;
    }
    return m_dataSourceName;
}

const std::string& DSIConnection::GetLocale()
{
    std::lock_guard<std::mutex> lock(m_propertiesLock);
    if (!m_isLocaleResolved)
    {
        // The driver's locale, set in the constructor, stays in force when the settings have no
        // LOCALE.
        DSIConnSettingsMap::const_iterator found = m_connectionSettings.find(varav_wstring("LOCALE"));
        if (m_connectionSettings.end() != found)
        {
            m_locale = found->second.GetWStringValue().GetAsUTF8();
        }
        m_isLocaleResolved = true;
    }
    return m_locale;
}

ILogger* DSIConnection::GetLog()
{
    return m_parentEnvironment->GetParentDriver()->GetDriverLog();
}

IEnvironment* DSIConnection::GetParentEnvironment()
{
    return m_parentEnvironment;
}

// The connection still owns the returned pointer. It outlives later SetProperty calls, which set
// replaced values aside, and is gone once the properties are cleared.
AttributeData* DSIConnection::GetProperty(DSIConnPropertyKey in_key)
{
    {
        std::lock_guard<std::mutex> lock(m_propertiesLock);
        DSIConnPropertyKeyValueMap::iterator found = m_properties.find(in_key);
        if (m_properties.end() != found)
        {
            return found->second;
        }
    }
    std::vector<varav_wstring> params;
    params.push_back(NumberConverter::ConvertInt32ToWString(in_key));
    throw DSIException(varav_wstring("DSIConnPropNotFound"), params, -1, -1);
}

ISqlToCBulkConverterFactory* DSIConnection::GetSqlToCBulkConverterFactory()
{
    // Threads that arrive together get the same factory. If its construction throws, the flag
    // stays unset and the next call tries again.
    std::call_once(m_bulkConverterFactoryOnce, [this]() {
        m_bulkConverterFactory =
            new DSISqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>(*this);
    });
    return m_bulkConverterFactory;
}

bool DSIConnection::IsCustomProperty(int32_t /* in_key */)
{
    return false;
}

void DSIConnection::RegisterTransactionStateListener(ITransactionStateListener* in_listener)
{
    m_transactionStateListener = in_listener;
}

void DSIConnection::Rollback()
{
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

void DSIConnection::SetCustomProperty(int32_t in_key, AttributeData* in_value)
{
    // Ownership came with the call and the next line does not return, so the value has to be freed
    // first.
    delete in_value;
    ThrowCustomPropNotFound(in_key);
}

void DSIConnection::SetProperty(DSIConnPropertyKey in_key, AttributeData* in_value)
{
    // Owned from the first line, so a rejected catalog, a repeated value or an exception frees it
    // without further code.
    AutoPtr<AttributeData> value(in_value);
    if (DSI_CONN_CURRENT_CATALOG == in_key)
    {
        const varav_wstring& catalog = value->GetWStringValue();
        // Checked before the lock is taken, so the check may itself read properties, and a refused
        // catalog leaves the old value in place.
        if (!IsValidCatalog(catalog))
        {
            std::vector<varav_wstring> params;
            params.push_back(catalog);
            throw InvalidCatalogException(DSIException::DSI_COMPONENT_ID,
                                          varav_wstring("InvalidCurrentCatalog"), params);
        }
    }
    std::lock_guard<std::mutex> lock(m_propertiesLock);
    DSIConnPropertyKeyValueMap::iterator found = m_properties.find(in_key);
    if (m_properties.end() == found)
    {
        m_properties.emplace(in_key, value.Get());
        value.Detach();
        return;
    }
    // The stored pointer is left as it is, so readers that hold it are not affected; the new
    // object is freed.
    if (IsSameValue(*found->second, *value))
    {
        return;
    }
    // Another thread may still read the value it was handed: it is kept aside, not deleted,
    // and a value this property held before is taken again rather than kept twice.
    for (auto& former : m_formerValues)
    {
        if ((in_key == former.first) && IsSameValue(*former.second, *value))
        {
            // Current and former trade places, so going A, B, A, B keeps one object of each value,
            // and the list grows by distinct values rather than by calls.
            AttributeData* const current = found->second;
            found->second = former.second.release();
            former.second.reset(current);
            return;
        }
    }
    // The empty slot is added first because growing the list can throw; the two moves after it
    // cannot, so no value is lost or owned twice.
    m_formerValues.emplace_back(in_key, nullptr);
    m_formerValues.back().second.reset(found->second);
    found->second = value.Detach();
}

void DSIConnection::ToNativeSQL(const varav_wstring& in_sql, varav_wstring& out_nativeSql)
{
    out_nativeSql = in_sql;
}

void DSIConnection::OnCancel() {}

void DSIConnection::ClearCancel() {}

const DSIConnSettingInfoMap& DSIConnection::GetConnectionSettingInfo()
{
    return m_connectionSettingInfo;
}

bool DSIConnection::IsValidCatalog(const varav_wstring& /* in_catalog */)
{
    return true;
}

void DSIConnection::SetDefaultPropertyValues()
{
    // These four are set ahead of the table, whose defaults fill just the keys still absent, so
    // the values given here win.
    DSIPropertyUtilities::SetCatalogSupport(this, true);
    DSIPropertyUtilities::SetReadOnly(this, true);
    DSIPropertyUtilities::SetSchemaSupport(this, true);
    DSIPropertyUtilities::SetStoredProcedureSupport(this, false);

    size_t count = 0;
    const DSIPropertyDefault* defaults = DSIConnProperties::GetDefaultValues(count);
    for (size_t i = 0; i < count; ++i)
    {
        const DSIConnPropertyKey key = static_cast<DSIConnPropertyKey>(defaults[i].m_key);
        if (m_properties.end() == m_properties.find(key))
        {
            // SetProperty takes the properties lock itself and std::mutex is not recursive, so
            // this method must not hold it.
            SetProperty(key, defaults[i].MakeValue());
        }
    }
}

void DSIConnection::ClearPropertyValues()
{
    std::lock_guard<std::mutex> lock(m_propertiesLock);
    // Pointers handed out by GetProperty, current or former, are dead after this method.
    m_formerValues.clear();
    for (DSIConnPropertyKeyValueMap::value_type& entry : m_properties)
    {
        delete entry.second;
    }
    m_properties.clear();
}

const Variant& DSIConnection::GetRequiredSetting(const varav_wstring& in_name,
                                                 const DSIConnSettingsMap& in_settings)
{
    DSIConnSettingsMap::const_iterator found = in_settings.find(in_name);
    if (in_settings.end() == found)
    {
        // This call is relied on to throw: if it returned, the end iterator would be read below.
        DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_name);
    }
    return found->second;
}

// On a missing setting out_value is left as it was. Otherwise it points into in_settings and lasts
// no longer than that entry.
bool DSIConnection::GetOptionalSetting(const varav_wstring& in_name, const DSIConnSettingsMap& in_settings,
                                       const Variant** out_value)
{
    DSIConnSettingsMap::const_iterator found = in_settings.find(in_name);
    if (in_settings.end() == found)
    {
        return false;
    }
    *out_value = &found->second;
    return true;
}

const Variant& DSIConnection::GetOptionalSettingOrDefault(const varav_wstring& in_name,
                                                          const DSIConnSettingsMap& in_settings,
                                                          const Variant& in_default)
{
    DSIConnSettingsMap::const_iterator found = in_settings.find(in_name);
    // The result refers to the map's entry or to the caller's default, so with a temporary default
    // it must not be used after the statement that made it.
    return (in_settings.end() == found) ? in_default : found->second;
}

void DSIConnection::VerifyRequiredSetting(const varav_wstring& in_name, const DSIConnSettingsMap& in_settings,
                                          DSIConnSettingRequestMap& io_needed)
{
    VerifySetting(in_name, in_settings, io_needed, CONN_SETTING_REQUIRED);
}

void DSIConnection::VerifyOptionalSetting(const varav_wstring& in_name, const DSIConnSettingsMap& in_settings,
                                          DSIConnSettingRequestMap& io_needed)
{
    VerifySetting(in_name, in_settings, io_needed, CONN_SETTING_OPTIONAL);
}

} // namespace DSI
} // namespace Varav
