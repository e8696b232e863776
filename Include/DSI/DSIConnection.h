// Base of every data-store connection: keeps the connection properties with their defaults,
// the settings received at connect time, the listeners and the bulk converter factory, and
// gives derived connections the reading and reporting of connection settings. Transactions,
// custom properties and cancellation are refused or ignored here.
//
// The statements of one connection may run on several threads at once, so the properties are
// safe to read while another thread sets them: a stored value is never changed, and a value
// that GetProperty handed out stays alive as long as the connection (setting a property to the
// value it holds keeps the stored one; a replaced value is kept aside, and taken again when the
// property is set back to it). The bulk converter factory is made once, on first use.
#ifndef VARAV_DSI_DSICONNECTION_H
#define VARAV_DSI_DSICONNECTION_H

#include "DSI/IConnection.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIConnection : public IConnection
{
public:
    // With in_setDefaults the property table is filled with the base defaults.
    DSIConnection(IEnvironment* in_parentEnvironment, bool in_setDefaults);

    virtual ~DSIConnection();

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override;
    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    void BeginTransaction() override;
    void ClonePropertyMap(DSIConnPropertyKeyValueMap& io_map) override;
    void Commit() override;
    Support::AttributeData* GetCustomProperty(int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(int32_t in_key) override;
    const Support::varav_wstring& GetDataSourceName() override;
    const std::string& GetLocale() override;
    Support::ILogger* GetLog() override;
    IEnvironment* GetParentEnvironment() override;
    Support::AttributeData* GetProperty(DSIConnPropertyKey in_key) override;
    Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override;
    bool IsCustomProperty(int32_t in_key) override;
    void RegisterTransactionStateListener(ITransactionStateListener* in_listener) override;
    void Rollback() override;
    void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) override;

    // A current catalog that IsValidCatalog refuses is refused with "InvalidCurrentCatalog";
    // on every failure the offered value is deleted and the stored one stays.
    void SetProperty(DSIConnPropertyKey in_key, Support::AttributeData* in_value) override;

    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override;
    void OnCancel() override;
    void ClearCancel() override;
    const DSIConnSettingInfoMap& GetConnectionSettingInfo() override;

    virtual bool IsValidCatalog(const Support::varav_wstring& in_catalog);

    DSIConnection(const DSIConnection&) = delete;
    DSIConnection& operator=(const DSIConnection&) = delete;

protected:
    void SetDefaultPropertyValues();

    void ClearPropertyValues();

    // The named setting of in_settings; throws "DSIReqSettingNotFound" when it is missing.
    const Support::Variant& GetRequiredSetting(const Support::varav_wstring& in_name,
                                               const DSIConnSettingsMap& in_settings);

    // True with out_value pointing into in_settings when the setting is present.
    static bool GetOptionalSetting(const Support::varav_wstring& in_name,
                                   const DSIConnSettingsMap& in_settings, const Support::Variant** out_value);

    static const Support::Variant& GetOptionalSettingOrDefault(const Support::varav_wstring& in_name,
                                                               const DSIConnSettingsMap& in_settings,
                                                               const Support::Variant& in_default);

    // Adds a required (or optional) request for a setting that in_settings lacks; a request
    // already in io_needed stays as it is.
    static void VerifyRequiredSetting(const Support::varav_wstring& in_name,
                                      const DSIConnSettingsMap& in_settings,
                                      DSIConnSettingRequestMap& io_needed);

    static void VerifyOptionalSetting(const Support::varav_wstring& in_name,
                                      const DSIConnSettingsMap& in_settings,
                                      DSIConnSettingRequestMap& io_needed);

    DSIConnSettingsMap m_connectionSettings;

private:
    // Guards m_properties, m_formerValues and the one-time lookup of the data source name and
    // locale.
    std::mutex m_propertiesLock;
    DSIConnPropertyKeyValueMap m_properties;
    // Values that properties held before they were set to others.
    std::vector<std::pair<DSIConnPropertyKey, std::unique_ptr<Support::AttributeData>>> m_formerValues;
    IEnvironment* m_parentEnvironment;
    ITransactionStateListener* m_transactionStateListener;
    std::string m_locale;
    bool m_isLocaleResolved;
    DSIConnSettingInfoMap m_connectionSettingInfo;
    std::once_flag m_bulkConverterFactoryOnce;
    Support::ISqlToCBulkConverterFactory* m_bulkConverterFactory;
    Support::IWarningListener* m_warningListener;
    Support::varav_wstring m_dataSourceName;
    bool m_isDataSourceNameResolved;
};

} // namespace DSI
} // namespace Varav

#endif
