/*
 * Checks the yes/no questions that are answered from a connection's properties, and the setters
 * that write those properties. A test puts values on the fixture's connection, either directly or
 * through a setter, then compares the answer and often the stored properties too. One setter may
 * write several properties, so both views are needed to see that they agree. Failed reads do not
 * throw: they give a fallback answer and leave an entry in the driver's log, which the tests
 * count.
 */
#include "DSI/DSIPropertyUtilities.h"

#include "Support/AttributeData.h"

#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIConnection;
using Varav::Tests::TestDSIDriver;
using Varav::Tests::TestDSIEnvironment;

namespace
{

class DSIPropertyUtilitiesTest : public ::testing::Test
{
protected:
    DSIPropertyUtilitiesTest() : m_environment(&m_driver), m_connection(&m_environment) {}

    // Writes the text straight to the property, past the setters, so a test can store a value such
    // as the lower-case "y".
    void SetText(DSIConnPropertyKey in_key, const char* in_text)
    {
        m_connection.SetProperty(in_key, AttributeData::MakeNewWStringAttributeData(varav_wstring(in_text)));
    }

    Varav::Tests::ScopedTestSettings m_settings;
    TestDSIDriver m_driver;
    TestDSIEnvironment m_environment;
    TestDSIConnection m_connection;
};

} // namespace

TEST_F(DSIPropertyUtilitiesTest, BaseDefaultsSupportCatalogsAndSchemasButNotProcedures)
{
    EXPECT_TRUE(DSIPropertyUtilities::IsReadOnly(&m_connection));
    EXPECT_TRUE(DSIPropertyUtilities::HasCatalogSupport(&m_connection));
    EXPECT_TRUE(DSIPropertyUtilities::HasSchemaSupport(&m_connection));
    EXPECT_FALSE(DSIPropertyUtilities::HasStoredProcedureSupport(&m_connection));
    EXPECT_FALSE(DSIPropertyUtilities::HasTransactionSupport(&m_connection));
    EXPECT_TRUE(m_driver.m_log.Errors().empty());
}

TEST_F(DSIPropertyUtilitiesTest, ReadOnlyFollowsTheExactTextThenTheAccessMode)
{
    SetText(DSI_CONN_DATA_SOURCE_READ_ONLY, "y");
    EXPECT_FALSE(DSIPropertyUtilities::IsReadOnly(&m_connection));
    // With the text at "N", an access mode of 1 is enough on its own to make the connection
    // read-only.
    SetText(DSI_CONN_DATA_SOURCE_READ_ONLY, "N");
    m_connection.SetProperty(DSI_CONN_ACCESS_MODE, AttributeData::MakeNewUInt32AttributeData(1));
    EXPECT_TRUE(DSIPropertyUtilities::IsReadOnly(&m_connection));

    // Has to reset the access mode as well: the 1 stored above would otherwise keep the answer at
    // read-only.
    DSIPropertyUtilities::SetReadOnly(&m_connection, false);
    EXPECT_FALSE(DSIPropertyUtilities::IsReadOnly(&m_connection));
    EXPECT_EQ(0u, m_connection.GetProperty(DSI_CONN_ACCESS_MODE)->GetUInt32Value());
    // The other direction is not symmetric: the text becomes "Y" and the access mode stays 0.
    DSIPropertyUtilities::SetReadOnly(&m_connection, true);
    EXPECT_EQ(0u, m_connection.GetProperty(DSI_CONN_ACCESS_MODE)->GetUInt32Value());
    EXPECT_EQ(varav_wstring("Y"),
              m_connection.GetProperty(DSI_CONN_DATA_SOURCE_READ_ONLY)->GetWStringValue());
}

TEST_F(DSIPropertyUtilitiesTest, SettersKeepTheRelatedAnswersTogether)
{
    DSIPropertyUtilities::SetCatalogSupport(&m_connection, false);
    EXPECT_FALSE(DSIPropertyUtilities::HasCatalogSupport(&m_connection)); // the term is empty
    EXPECT_EQ(varav_wstring("N"), m_connection.GetProperty(DSI_CONN_CATALOG_NAME)->GetWStringValue());
    EXPECT_EQ(0u, m_connection.GetProperty(DSI_CONN_CATALOG_USAGE)->GetUInt32Value());

    DSIPropertyUtilities::SetSchemaSupport(&m_connection, false);
    EXPECT_FALSE(DSIPropertyUtilities::HasSchemaSupport(&m_connection));
    EXPECT_EQ(0u, m_connection.GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetUInt16Value());
    DSIPropertyUtilities::SetSchemaSupport(&m_connection, true);
    EXPECT_EQ(256u, m_connection.GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetUInt16Value());

    DSIPropertyUtilities::SetStoredProcedureSupport(&m_connection, true);
    EXPECT_TRUE(DSIPropertyUtilities::HasStoredProcedureSupport(&m_connection));
    EXPECT_EQ(varav_wstring("procedure"),
              m_connection.GetProperty(DSI_CONN_PROCEDURE_TERM)->GetWStringValue());

    // The property holds 16 bits, so of 0x10002 only the low half, 2, is kept; being non-zero, it
    // still counts as support.
    DSIPropertyUtilities::SetTransactionSupport(&m_connection, 0x10002);
    EXPECT_EQ(2u, m_connection.GetProperty(DSI_CONN_TXN_CAPABLE)->GetUInt16Value());
    EXPECT_TRUE(DSIPropertyUtilities::HasTransactionSupport(&m_connection));
}

TEST_F(DSIPropertyUtilitiesTest, TestersOnAConnectionWithoutPropertiesAnswerTheLeastAndLog)
{
    TestDSIConnection bare(&m_environment, false);
    EXPECT_TRUE(DSIPropertyUtilities::IsReadOnly(&bare));
    EXPECT_FALSE(DSIPropertyUtilities::HasSchemaSupport(&bare));
    EXPECT_FALSE(DSIPropertyUtilities::HasCatalogSupport(&bare));
    EXPECT_FALSE(DSIPropertyUtilities::HasStoredProcedureSupport(&bare));
    EXPECT_FALSE(DSIPropertyUtilities::HasTransactionSupport(&bare));
    const std::vector<std::string> errors = m_driver.m_log.Errors();
    // One entry for each of the five testers, in call order, so index 0 belongs to IsReadOnly and
    // index 4 to HasTransactionSupport. Finding the prefix at position 0 leaves the rest of the
    // message free.
    ASSERT_EQ(5u, errors.size());
    EXPECT_EQ(0u, errors[0].find("DSIPropertyUtilities::IsReadOnly: "));
    EXPECT_EQ(0u, errors[4].find("DSIPropertyUtilities::HasTransactionSupport: "));
}

TEST_F(DSIPropertyUtilitiesTest, ValueOfTheWrongKindCountsAsAnError)
{
    // The text "1" is not converted to a number.
    m_connection.SetProperty(DSI_CONN_TXN_CAPABLE,
                             AttributeData::MakeNewWStringAttributeData(varav_wstring("1")));
    EXPECT_FALSE(DSIPropertyUtilities::HasTransactionSupport(&m_connection));
    EXPECT_EQ(1u, m_driver.m_log.Errors().size());
}
