// The settings through which a test gives the store's engine the data-engine properties and the
// connection properties that execution reads: empty strings as NULL (0), result caching (2), the
// execution-tree log (8) and SQL_NULL_COLLATION (connection property 89).
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

std::string ConnectionSettingsSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

TEST(TestStoreConnectionSettingsTest, SetsTheNullCollationOfTheConnection)
{
    struct Case
    {
        const char* m_value;
        uint32_t m_expected;
    };
    // The fake connection answers 0 until a setting changes it; text that is not a 16-bit
    // number changes nothing.
    const Case kCases[] = {{"1", 1}, {"2", 2},  {"4", 4},     {"0", 0},
                           {"x", 0}, {"-1", 0}, {"70000", 0}, {"", 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_value);
        AEStoreTest::StoreEngine store(ConnectionSettingsSeed(), {{"connection.89", c.m_value}});
        EXPECT_EQ(c.m_expected, store.Statement()
                                    .GetParentConnection()
                                    ->GetProperty(DSI::DSI_CONN_NULL_COLLATION)
                                    ->GetUInt32Value());
    }
}

TEST(TestStoreConnectionSettingsTest, SetsTheEnginePropertiesExecutionReads)
{
    struct Case
    {
        DSIExtDataEnginePropertyKey m_key;
        const char* m_setting;
    };
    const Case kCases[] = {
        {DSIEXT_DE_EMPTY_STRING_IS_NULL, "engine.0"},
        {DSIEXT_DE_USE_RESULT_CACHING, "engine.2"},
        {DSIEXT_DE_LOG_EXECUTION_TREE, "engine.8"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_setting);
        AEStoreTest::StoreEngine byDefault(ConnectionSettingsSeed());
        EXPECT_EQ("N", byDefault.Engine().GetProperty(c.m_key)->GetWStringValue().GetAsUTF8());
        AEStoreTest::StoreEngine set(ConnectionSettingsSeed(), {{c.m_setting, "Y"}});
        EXPECT_EQ("Y", set.Engine().GetProperty(c.m_key)->GetWStringValue().GetAsUTF8());
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
