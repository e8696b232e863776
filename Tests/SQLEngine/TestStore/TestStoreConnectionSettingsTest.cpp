// The settings through which a test gives the store's engine the data-engine properties and the
// connection properties that execution reads: empty strings as NULL (0), result caching (2), the
// execution-tree log (8), SQL_CURSOR_SENSITIVITY (connection property 39), SQL_NULL_COLLATION (89),
// SQL_PARAM_ARRAY_ROW_COUNTS (95) and SQL_PARAM_ARRAY_SELECTS (149), and the behaviour provider
// without factories.
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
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

// Feeds text settings to a StoreEngine and checks what comes out on the far side: typed connection
// properties, engine properties and a custom behaviour provider. The tests walk tables of cases or
// build a contrasting pair of stores; either way a new store is made over the same seed for each
// check, so no setting carries over into the next one. Connection values are read back through the
// prepared statement's parent connection, engine values through the engine itself. This function
// supplies the seed path they share.
std::string ConnectionSettingsSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

TEST(TestStoreConnectionSettingsTest, SetsTheConnectionPropertiesOrTheirDefaults)
{
    // A row that tests the default leaves both m_setting and m_value null. The loop checks only
    // m_setting before it builds a string from m_value, so a row that names a setting must give a
    // value too.
    struct Case
    {
        DSI::DSIConnPropertyKey m_key;
        const char* m_setting;
        const char* m_value;
        uint32_t m_expected;
    };
    // No setting, or text that is not a number the property holds, gives ODBC's default:
    // SQL_UNSPECIFIED, NULLs low (SQL_NC_LOW), SQL_PARC_BATCH and SQL_PAS_NO_SELECT.
    const Case kCases[] = {
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "1", 1},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "2", 2},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "4", 4},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "0", 0},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "x", 1},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "-1", 1},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "70000", 1},
        {DSI::DSI_CONN_NULL_COLLATION, "connection.89", "", 1},
        {DSI::DSI_CONN_NULL_COLLATION, nullptr, nullptr, 1},
        {DSI::DSI_CONN_CURSOR_SENSITIVITY, nullptr, nullptr, 0},
        {DSI::DSI_CONN_CURSOR_SENSITIVITY, "connection.39", "1", 1},
        {DSI::DSI_CONN_CURSOR_SENSITIVITY, "connection.39", "y", 0},
        {DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, nullptr, nullptr, 1},
        {DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, "connection.95", "2", 2},
        {DSI::DSI_CONN_PARAM_ARRAY_ROW_COUNTS, "connection.95", "-2", 1},
        {DSI::DSI_CONN_PARAM_ARRAY_SELECTS, nullptr, nullptr, 3},
        {DSI::DSI_CONN_PARAM_ARRAY_SELECTS, "connection.149", "2", 2},
        {DSI::DSI_CONN_PARAM_ARRAY_SELECTS, "connection.149", "99999999999", 3},
    };
    for (const Case& c : kCases)
    {
        // The null check is needed because appending a null char pointer to a std::string is
        // undefined. The key prints as its number.
        SCOPED_TRACE(std::to_string(c.m_key) + " " + (c.m_value ? c.m_value : "(none)"));
        std::map<std::string, std::string> settings;
        if (nullptr != c.m_setting)
        {
            settings[c.m_setting] = c.m_value;
        }
        AEStoreTest::StoreEngine store(ConnectionSettingsSeed(), settings);
        AttributeData* value = store.Statement().GetParentConnection()->GetProperty(c.m_key);
        ASSERT_NE(nullptr, value);
        // Cursor sensitivity is read with the native unsigned getter and the other three
        // properties with the 32-bit one. Both answers are widened to one type so that a single
        // comparison serves; "connection.39" set to "1" arrives by the first path, "connection.95"
        // set to "2" by the second.
        const uint64_t answer = (DSI::DSI_CONN_CURSOR_SENSITIVITY == c.m_key)
                                    ? static_cast<uint64_t>(value->GetUIntNativeValue())
                                    : static_cast<uint64_t>(value->GetUInt32Value());
        EXPECT_EQ(c.m_expected, answer);
    }
}

// The names DATABASE() and USER() read: the database a setting names, the user a setting names
// or else the login's UID; what no setting gives stays as the connection had it.
TEST(TestStoreConnectionSettingsTest, NamesTheDatabaseAndTheUser)
{
    struct Case
    {
        // A map and not a single pair, because one row needs two settings at once: uid "tester"
        // with connection.139 "ann" must answer "ann", so the named user wins over the login.
        std::map<std::string, std::string> m_settings;
        DSI::DSIConnPropertyKey m_key;
        const char* m_expected;
    };
    // Names outside ASCII are spelled as UTF-8 bytes. A hex escape swallows any hex digits that
    // follow it, so the character after one must not be 0-9 or a-f; the "r" after \xB6 is fine.
    const Case kCases[] = {
        {{{"connection.22", "SALES"}}, DSI::DSI_CONN_CURRENT_CATALOG, "SALES"},
        {{{"connection.22", "Bj\xC3\xB6rk \xE6\x97\xA5"}}, DSI::DSI_CONN_CURRENT_CATALOG, "Bj\xC3\xB6rk \xE6\x97\xA5"},
        {{{"connection.22", ""}}, DSI::DSI_CONN_CURRENT_CATALOG, ""},
        // Without the setting the connection's current catalog stays ("main" on this test's
        // connection).
        {{}, DSI::DSI_CONN_CURRENT_CATALOG, "main"},
        {{{"uid", "tester"}}, DSI::DSI_CONN_CURRENT_CATALOG, "main"},
        {{{"uid", "tester"}}, DSI::DSI_CONN_USER_NAME, "tester"},
        {{{"uid", "tester"}, {"connection.139", "ann"}}, DSI::DSI_CONN_USER_NAME, "ann"},
        {{{"connection.139", "Zo\xC3\xAB"}}, DSI::DSI_CONN_USER_NAME, "Zo\xC3\xAB"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_key) + " " + c.m_expected);
        AEStoreTest::StoreEngine store(ConnectionSettingsSeed(), c.m_settings);
        AttributeData* value = store.Statement().GetParentConnection()->GetProperty(c.m_key);
        // A fatal failure returns from the whole test, not just from this case, so the rows after
        // it would not run. It is fatal because the next line dereferences the pointer.
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.m_expected, value->GetWStringValue().GetAsUTF8());
    }
}

// The default store comes first as a contrast: its provider has a coercion handler once the
// initialise call has run. That shows the null answers of the second store come from its setting.
TEST(TestStoreConnectionSettingsTest, GivesABehaviourProviderWithoutFactoriesOnRequest)
{
    AEStoreTest::StoreEngine byDefault(ConnectionSettingsSeed());
    AutoPtr<DSIExtCustomBehaviorProvider> builtIn = byDefault.Engine().CreateCustomBehaviorProvider();
    ASSERT_FALSE(builtIn.IsNull());
    builtIn->InitializeCoercionHandler();
    EXPECT_NE(nullptr, builtIn->GetCoercionHandler());

    AEStoreTest::StoreEngine store(ConnectionSettingsSeed(), {{"engine.nullfactories", "Y"}});
    AutoPtr<DSIExtCustomBehaviorProvider> provider = store.Engine().CreateCustomBehaviorProvider();
    ASSERT_FALSE(provider.IsNull());
    provider->InitializeCoercionHandler();
    // The initialise calls come before the getters, so a null answer means the provider made
    // nothing when asked, not that it was not asked.
    provider->InitializeCellComparatorFactory();
    provider->InitializeFunctorFactory();
    provider->InitializeColumnFactory(&store.Engine());
    EXPECT_EQ(nullptr, provider->GetCoercionHandler());
    EXPECT_EQ(nullptr, provider->GetCellComparatorFactory());
    EXPECT_EQ(nullptr, provider->GetFunctorFactory());
    EXPECT_EQ(nullptr, provider->GetColumnFactory());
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
    // Two stores per property, one without settings and one with the single setting "Y", prove
    // both the default "N" and that the setting's name reaches the right key.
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
