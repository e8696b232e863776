// A connection that answers only the properties the parser reads: the reserved keywords and the
// SQL_MAX_* limits, each settable by a test. Everything else throws or does nothing.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_FAKEPARSERCONNECTION_H
#define VARAV_TESTS_SQLENGINE_PARSER_FAKEPARSERCONNECTION_H

#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/IMessageSource.h"
#include "Support/SharedPtr.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Varav
{
namespace Tests
{

// Serves connection properties to the parser from a map that owns its values. The constructor
// fills in defaults, a test replaces them through the setters, and GetProperty hands out plain
// pointers while counting the reads that ReadCount reports. The lock covers reading and counting
// but not the setters, so values are to be set before parsing threads share the connection. The
// remaining overrides are stubs that satisfy the interface.
class FakeParserConnection : public DSI::IConnection
{
public:
    // Each key that will be read needs an entry, because GetProperty throws for one that is
    // absent. A limit of 0 means no limit.
    FakeParserConnection()
    {
        SetText(DSI::DSI_CONN_KEYWORDS, "");
        SetText(DSI::DSI_CONN_MAX_ROW_SIZE_INCLUDES_LONG, "N");
        // These limits are 32 bits wide and those of the next loop 16 bits, as in ODBC's
        // SQLGetInfo; the attribute has to carry the matching type.
        for (DSI::DSIConnPropertyKey key :
             {DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN, DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN,
              DSI::DSI_CONN_MAX_INDEX_SIZE, DSI::DSI_CONN_MAX_ROW_SIZE, DSI::DSI_CONN_MAX_STATEMENT_LEN})
        {
            SetUInt32(key, 0);
        }
        for (DSI::DSIConnPropertyKey key :
             {DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, DSI::DSI_CONN_MAX_COLUMN_NAME_LEN,
              DSI::DSI_CONN_MAX_COLUMNS_IN_GROUP_BY, DSI::DSI_CONN_MAX_COLUMNS_IN_INDEX,
              DSI::DSI_CONN_MAX_COLUMNS_IN_ORDER_BY, DSI::DSI_CONN_MAX_COLUMNS_IN_SELECT,
              DSI::DSI_CONN_MAX_COLUMNS_IN_TABLE, DSI::DSI_CONN_MAX_CURSOR_NAME_LEN,
              DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN, DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN,
              DSI::DSI_CONN_MAX_TABLE_NAME_LEN, DSI::DSI_CONN_MAX_TABLES_IN_SELECT,
              DSI::DSI_CONN_MAX_USER_NAME_LEN})
        {
            SetUInt16(key, 0);
        }
        // The one limit that is not 0: identifiers may have up to 128 characters.
        SetUInt16(DSI::DSI_CONN_MAX_IDENTIFIER_LEN, 128);
    }

    void SetText(DSI::DSIConnPropertyKey in_key, const char* in_text)
    {
        // Replacing a value frees the former one, so a pointer obtained earlier from GetProperty
        // for this key is no longer valid.
        m_properties[in_key].reset(
            Support::AttributeData::MakeNewWStringAttributeData(Support::varav_wstring(in_text)));
    }
    void SetUInt32(DSI::DSIConnPropertyKey in_key, uint32_t in_value)
    {
        m_properties[in_key].reset(Support::AttributeData::MakeNewUInt32AttributeData(in_value));
    }
    void SetUInt16(DSI::DSIConnPropertyKey in_key, uint16_t in_value)
    {
        m_properties[in_key].reset(Support::AttributeData::MakeNewUInt16AttributeData(in_value));
    }
    // How often a property was read.
    int ReadCount(DSI::DSIConnPropertyKey in_key) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Uses find because a key that was never read has no entry; it counts as 0 and none is
        // created.
        std::map<DSI::DSIConnPropertyKey, int>::const_iterator found = m_reads.find(in_key);
        return (m_reads.end() == found) ? 0 : found->second;
    }

    Support::AttributeData* GetProperty(DSI::DSIConnPropertyKey in_key) override
    {
        // Several parsing threads may share the connection.
        std::lock_guard<std::mutex> guard(m_lock);
        // Counted before the lookup, so a read of a key without a value is counted too, even
        // though it then throws.
        ++m_reads[in_key];
        // Throws std::out_of_range for a key that was never set. The map keeps ownership: the
        // caller must not delete the result.
        return m_properties.at(in_key).get();
    }

    void SetProperty(DSI::DSIConnPropertyKey in_key, Support::AttributeData* in_value) override
    {
        // Takes ownership of the value passed in and frees the one it replaces.
        m_properties[in_key].reset(in_value);
    }

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override
    {
        return Support::SharedPtr<Support::IMessageSource>();
    }
    Support::IWarningListener* GetWarningListener() override { return nullptr; }
    void RegisterWarningListener(Support::IWarningListener*) override {}
    void BeginTransaction() override {}
    void ClonePropertyMap(DSI::DSIConnPropertyKeyValueMap&) override {}
    void Commit() override {}
    void Connect(const DSI::DSIConnSettingsMap&) override {}
    Support::AutoPtr<DSI::IStatement> CreateStatement() override
    {
        return Support::AutoPtr<DSI::IStatement>();
    }
    void Disconnect() override {}
    Support::AttributeData* GetCustomProperty(int32_t) override { return nullptr; }
    Support::AttributeType GetCustomPropertyType(int32_t) override { return Support::AttributeType(); }
    // Returned by reference, so the empty name has to be a member that outlives the call; the same
    // goes for the locale and the setting info.
    const Support::varav_wstring& GetDataSourceName() override { return m_name; }
    const std::string& GetLocale() override { return m_locale; }
    Support::ILogger* GetLog() override { return nullptr; }
    DSI::IEnvironment* GetParentEnvironment() override { return nullptr; }
    Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override { return nullptr; }
    bool IsCustomProperty(int32_t) override { return false; }
    bool PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                      DSI::PromptType) override
    {
        return false;
    }
    void RegisterTransactionStateListener(DSI::ITransactionStateListener*) override {}
    void Rollback() override {}
    // The value is handed over by the caller and stored nowhere, so it is deleted here to avoid a
    // leak.
    void SetCustomProperty(int32_t, Support::AttributeData* in_value) override { delete in_value; }
    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override
    {
        // The statement passes through unchanged.
        out_nativeSql = in_sql;
    }
    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap&, DSI::DSIConnSettingRequestMap&) override {}
    void OnCancel() override {}
    void ClearCancel() override {}
    const DSI::DSIConnSettingInfoMap& GetConnectionSettingInfo() override { return m_settingInfo; }

private:
    std::map<DSI::DSIConnPropertyKey, std::unique_ptr<Support::AttributeData>> m_properties;
    // Holds only keys that were asked for at least once; guarded by m_lock.
    std::map<DSI::DSIConnPropertyKey, int> m_reads;
    // Mutable so that the const ReadCount can lock it.
    mutable std::mutex m_lock;
    Support::varav_wstring m_name;
    std::string m_locale;
    DSI::DSIConnSettingInfoMap m_settingInfo;
};

} // namespace Tests
} // namespace Varav

#endif
