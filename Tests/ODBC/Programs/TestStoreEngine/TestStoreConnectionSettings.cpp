#include "TestStoreConnectionSettings.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "Support/AttributeData.h"

#include <cstdint>
#include <cstdlib>

namespace Varav
{
namespace TestStore
{

namespace
{

// The connection properties a setting may give, with the width the connection answers in.
struct TestStoreConnectionSetting
{
    const char* m_name;
    DSI::DSIConnPropertyKey m_key;
    unsigned long m_maximum;
};

const TestStoreConnectionSetting kTestStoreConnectionSettings[] = {
    {"connection.89", DSI::DSI_CONN_NULL_COLLATION, UINT16_MAX},
};

} // namespace

void TestStoreConnectionSettings::Apply(DSI::IConnection* in_connection,
                                        const std::map<std::string, std::string>& in_settings)
{
    for (const TestStoreConnectionSetting& setting : kTestStoreConnectionSettings)
    {
        const auto found = in_settings.find(setting.m_name);
        if (in_settings.end() == found)
        {
            continue;
        }
        const char* digits = found->second.c_str();
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits, &end, 10);
        if ((end == digits) || ('\0' != *end) || ('-' == *digits) || (value > setting.m_maximum))
        {
            continue;
        }
        in_connection->SetProperty(
            setting.m_key, Support::AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(value)));
    }
}

} // namespace TestStore
} // namespace Varav
