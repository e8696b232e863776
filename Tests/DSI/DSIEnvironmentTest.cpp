/*
 * Checks the property handling of an environment, its creation of connections, and the mapping
 * from ODBC attribute and info numbers to environment property keys. The fixture builds an
 * environment on top of a test driver, and most tests set a property and read it back through
 * GetProperty. The mapping test needs neither object and asks the DSIEnvProperties singleton
 * directly.
 */
#include "DSI/DSIEnvironment.h"

#include "DSI/DSIEnvProperties.h"
#include "DSI/IConnection.h"
#include "Support/AttributeData.h"

#include "CaughtError.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIDriver;
using Varav::Tests::TestDSIEnvironment;

namespace
{

// Member order matters: the environment is given a pointer to the driver, so the driver is
// declared first and, as members are destroyed in reverse, outlives it. The settings come before
// both.
class DSIEnvironmentTest : public ::testing::Test
{
protected:
    DSIEnvironmentTest() : m_environment(&m_driver) {}

    Varav::Tests::ScopedTestSettings m_settings;
    TestDSIDriver m_driver;
    TestDSIEnvironment m_environment;
};

} // namespace

TEST_F(DSIEnvironmentTest, NewEnvironmentHoldsTheDefaults)
{
    EXPECT_EQ(1u, m_environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetUInt32Value());
    EXPECT_EQ(0u, m_environment.GetProperty(DSI_ENV_MAX_DRIVER_CONNECTIONS)->GetUInt16Value());
    EXPECT_EQ(3, m_environment.GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value());
    EXPECT_EQ(varav_wstring(""), m_environment.GetProperty(DSI_ENV_APPLICATION_KEY)->GetWStringValue());
    EXPECT_EQ(varav_wstring(""),
              m_environment.GetProperty(DSI_ENV_PRIVATE_DRIVER_LOCATION)->GetWStringValue());
    EXPECT_DSI_ERROR(m_environment.GetProperty(static_cast<DSIEnvPropertyKey>(4)), "DSIEnvPropNotFound", "4");
    EXPECT_EQ(nullptr, m_environment.GetWarningListener());
}

// Setting the value it already has, 1, is accepted, while 0 is refused with an error. The last
// check shows that the refused call left the stored 1 in place.
TEST_F(DSIEnvironmentTest, OutputStaysNullTerminated)
{
    m_environment.SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(1));
    EXPECT_EQ(1u, m_environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetUInt32Value());

    // Caught by hand so that the diagnostic state can be checked along with the message key.
    Varav::Tests::CaughtError caught = Varav::Tests::CatchError(
        [&] { m_environment.SetProperty(DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(0)); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, caught.m_state);
    EXPECT_EQ("EnvAttrOutputNtsNotSupported", caught.m_key);
    EXPECT_EQ(1u, m_environment.GetProperty(DSI_ENV_OUTPUT_NTS)->GetUInt32Value());
}

TEST_F(DSIEnvironmentTest, OtherPropertiesAreReplaced)
{
    m_environment.SetProperty(DSI_ENV_APPLICATION_KEY,
                              AttributeData::MakeNewWStringAttributeData(varav_wstring("key-1")));
    EXPECT_EQ(varav_wstring("key-1"), m_environment.GetProperty(DSI_ENV_APPLICATION_KEY)->GetWStringValue());
    m_environment.SetProperty(DSI_ENV_ODBC_VERSION, AttributeData::MakeNewInt32AttributeData(2));
    EXPECT_EQ(2, m_environment.GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value());
}

TEST_F(DSIEnvironmentTest, ConnectionsWithCredentialsAreNotSupportedByTheBase)
{
    // The argument selects the overload that takes credentials, which raises an error; the
    // overload without arguments returns a connection that points back to this environment.
    EXPECT_DSI_ERROR(m_environment.CreateConnection(nullptr), "FuncNotSupported");
    AutoPtr<IConnection> connection = m_environment.CreateConnection();
    ASSERT_FALSE(connection.IsNull());
    EXPECT_EQ(&m_environment, connection->GetParentEnvironment());
}

// Attributes and info types are separate number ranges, so the same number can give different
// answers. As an info type 0 maps to DSI_ENV_MAX_DRIVER_CONNECTIONS but as an attribute it is
// unmapped, and 200 is the other way round.
TEST(DSIEnvPropertiesTest, AttributesAndInfoTypesMapToEnvironmentProperties)
{
    struct Case
    {
        int32_t m_number;
        bool m_isAttribute;
        bool m_mapped;
        DSIEnvPropertyKey m_key;
    };
    const Case kCases[] = {
        {10001, true, true, DSI_ENV_OUTPUT_NTS},    {200, true, true, DSI_ENV_ODBC_VERSION},
        {203, true, true, DSI_ENV_APPLICATION_KEY}, {204, true, true, DSI_ENV_PRIVATE_DRIVER_LOCATION},
        {201, true, false, DSI_ENV_OUTPUT_NTS}, // connection pooling
        {202, true, false, DSI_ENV_OUTPUT_NTS}, // connection-pool match
        {0, true, false, DSI_ENV_OUTPUT_NTS},       {0, false, true, DSI_ENV_MAX_DRIVER_CONNECTIONS},
        {200, false, false, DSI_ENV_OUTPUT_NTS},
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_number);
        // Starts at -1 so that a lookup which returns true without writing the key is caught.
        DSIEnvPropertyKey key = static_cast<DSIEnvPropertyKey>(-1);
        const DSIEnvProperties& map = DSIEnvProperties::GetInstance();
        const bool mapped = row.m_isAttribute ? map.MapEnvAttrKeyToDSIEnvPropKey(row.m_number, key)
                                              : map.MapEnvInfoKeyToDSIEnvPropKey(row.m_number, key);
        EXPECT_EQ(row.m_mapped, mapped);
        // The key of an unmapped row is a filler, so for those rows only the returned false is
        // checked.
        if (row.m_mapped)
        {
            EXPECT_EQ(row.m_key, key);
        }
    }
}
