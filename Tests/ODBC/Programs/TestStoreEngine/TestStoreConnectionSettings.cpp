#include "TestStoreConnectionSettings.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "Support/AttributeData.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <cstdlib>

namespace Varav
{
namespace TestStore
{

namespace
{

// The connection properties a setting may give, with the width the connection answers in and
// the value it answers when no setting gives one (ODBC's default).
struct TestStoreConnectionSetting
{
    const char* m_name;
    DSI::DSIConnPropertyKey m_key;
    unsigned long m_maximum;
    unsigned long m_default;
};

const TestStoreConnectionSetting kTestStoreConnectionSettings[] = {
    // SQL_UNSPECIFIED.
    {"connection.39", DSI::DSI_CONN_CURSOR_SENSITIVITY, UINT32_MAX, 0},
    // SQL_NC_LOW: NULLs sort low, as SQLite sorts them.
    {"connection.89", DSI::DSI_CONN_NULL_COLLATION, UINT16_MAX, 1},
    // SQL_PARC_BATCH: a row count for each parameter set.
    {"connection.95", DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, UINT32_MAX, 1},
    // SQL_PAS_NO_SELECT: no result sets over a parameter array.
    {"connection.149", DSI::DSI_CONN_PARAM_ARRAY_SELECTS, UINT32_MAX, 3},
};

Support::AttributeData* TestStoreConnectionSettingValue(DSI::DSIConnPropertyKey in_key, unsigned long in_value)
{
    switch (in_key)
    {
    case DSI::DSI_CONN_CURSOR_SENSITIVITY:
        return Support::AttributeData::MakeNewUIntNativeAttributeData(static_cast<SQLULEN>(in_value));
    case DSI::DSI_CONN_NULL_COLLATION:
        return Support::AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(in_value));
    default:
        return Support::AttributeData::MakeNewUInt32AttributeData(static_cast<uint32_t>(in_value));
    }
}

} // namespace

void TestStoreConnectionSettings::Apply(DSI::IConnection* in_connection,
                                        const std::map<std::string, std::string>& in_settings)
{
    for (const TestStoreConnectionSetting& setting : kTestStoreConnectionSettings)
    {
        unsigned long value = setting.m_default;
        const auto found = in_settings.find(setting.m_name);
        if (in_settings.end() != found)
        {
            const char* digits = found->second.c_str();
            char* end = nullptr;
            const unsigned long long given = std::strtoull(digits, &end, 10);
            if ((end != digits) && ('\0' == *end) && ('-' != *digits) && (given <= setting.m_maximum))
            {
                value = static_cast<unsigned long>(given);
            }
        }
        in_connection->SetProperty(setting.m_key, TestStoreConnectionSettingValue(setting.m_key, value));
    }
    // The names DATABASE() and USER() answer (SQL_DATABASE_NAME, SQL_USER_NAME): the database
    // only when a setting names it (else the connection's current catalog stays as it is); the
    // user a setting names, else the one who logged in.
    const auto database = in_settings.find("connection.22");
    if (in_settings.end() != database)
    {
        in_connection->SetProperty(DSI::DSI_CONN_CURRENT_CATALOG,
                                   Support::AttributeData::MakeNewWStringAttributeData(
                                       Support::varav_wstring(database->second)));
    }
    auto user = in_settings.find("connection.139");
    if (in_settings.end() == user)
    {
        user = in_settings.find("uid");
    }
    if (in_settings.end() != user)
    {
        in_connection->SetProperty(DSI::DSI_CONN_USER_NAME, Support::AttributeData::MakeNewWStringAttributeData(
                                                                Support::varav_wstring(user->second)));
    }
}

} // namespace TestStore
} // namespace Varav
