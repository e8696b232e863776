// The data-store side of an ODBC connection: its properties, settings, statements and
// transactions, and the owner of the connection's bulk converter factory.
#ifndef VARAV_DSI_ICONNECTION_H
#define VARAV_DSI_ICONNECTION_H

#include "DSI/ConnectionSettingInfo.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "DSI/PromptType.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ConnectionSetting.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <map>
#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
class ISqlToCBulkConverterFactory;
} // namespace Support

namespace DSI
{

class IEnvironment;
class IStatement;
class ITransactionStateListener;

// Connection settings by name; names match without regard to case.
typedef std::map<Support::varav_wstring, Support::Variant, Support::varav_wstring::CaseInsensitiveComparator>
    DSIConnSettingsMap;

// Settings still needed for browse-connect and prompting; the maps' holders own the values.
typedef std::map<Support::varav_wstring, Support::ConnectionSetting*,
                 Support::varav_wstring::CaseInsensitiveComparator>
    DSIConnSettingRequestMap;

typedef std::map<uint32_t, ConnectionSettingInfo> DSIConnSettingInfoMap;

class IConnection : public IWarningSource
{
public:
    virtual ~IConnection() {}

    virtual void BeginTransaction() = 0;

    // Empties io_map, deleting its values, and fills it with copies of every property.
    virtual void ClonePropertyMap(DSIConnPropertyKeyValueMap& io_map) = 0;

    virtual void Commit() = 0;

    virtual void Connect(const DSIConnSettingsMap& in_connectionSettings) = 0;

    // A new statement that the caller owns.
    virtual Support::AutoPtr<IStatement> CreateStatement() = 0;

    virtual void Disconnect() = 0;

    virtual Support::AttributeData* GetCustomProperty(int32_t in_key) = 0;

    virtual Support::AttributeType GetCustomPropertyType(int32_t in_key) = 0;

    virtual const Support::varav_wstring& GetDataSourceName() = 0;

    virtual const std::string& GetLocale() = 0;

    virtual Support::ILogger* GetLog() = 0;

    virtual IEnvironment* GetParentEnvironment() = 0;

    // The stored value, still owned by the connection; throws for a key that is not stored.
    virtual Support::AttributeData* GetProperty(DSIConnPropertyKey in_key) = 0;

    // Owned by the connection.
    virtual Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() = 0;

    virtual bool IsCustomProperty(int32_t in_key) = 0;

    virtual bool PromptDialog(DSIConnSettingRequestMap& io_promptSettings,
                              DSIConnSettingsMap& io_connectionSettings, void* in_parentWindow,
                              PromptType in_promptType) = 0;

    virtual void RegisterTransactionStateListener(ITransactionStateListener* in_listener) = 0;

    virtual void Rollback() = 0;

    // Takes ownership of in_value.
    virtual void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) = 0;

    // Takes ownership of in_value.
    virtual void SetProperty(DSIConnPropertyKey in_key, Support::AttributeData* in_value) = 0;

    virtual void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) = 0;

    // Fills out_requiredSettings with the settings that are still missing.
    virtual void UpdateConnectionSettings(const DSIConnSettingsMap& in_connectionSettings,
                                          DSIConnSettingRequestMap& out_requiredSettings) = 0;

    virtual void OnCancel() = 0;

    virtual void ClearCancel() = 0;

    virtual const DSIConnSettingInfoMap& GetConnectionSettingInfo() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
