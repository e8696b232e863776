/*
 * Checks how a DSI statement stores its properties, judges proposed values against limit
 * properties and offers a substitute for a refused value. The fixture builds a driver,
 * environment, connection and statement in a chain, and its helpers wrap plain numbers in
 * attribute data so that a test can state a limit or a value as an integer. Limits are themselves
 * properties of the statement, so setting them changes what later checks accept. The last test
 * covers the shared table that links ODBC attribute numbers to property keys and property keys to
 * their limit keys.
 */
#include "DSI/DSIStatement.h"

#include "DSI/DSIStmtProperties.h"
#include "Support/AttributeData.h"

#include "CaughtError.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIConnection;
using Varav::Tests::TestDSIDriver;
using Varav::Tests::TestDSIEnvironment;
using Varav::Tests::TestDSIStatement;

namespace
{

class DSIStatementTest : public ::testing::Test
{
protected:
    // Each object receives a pointer to the one before it, so this order must match the order in
    // which the members are declared.
    DSIStatementTest() : m_environment(&m_driver), m_connection(&m_environment), m_statement(&m_connection) {}

    // The new attribute data is handed to the statement and not deleted here, unlike the values in
    // the two helpers below, which stay with the caller.
    void SetLimits(DSIStmtPropertyKey in_upperKey, SQLULEN in_upper, DSIStmtPropertyKey in_lowerKey,
                   SQLULEN in_lower)
    {
        m_statement.SetProperty(in_upperKey, AttributeData::MakeNewUIntNativeAttributeData(in_upper));
        m_statement.SetProperty(in_lowerKey, AttributeData::MakeNewUIntNativeAttributeData(in_lower));
    }

    // The statement only inspects the value; the AutoPtr still owns it and frees it on return,
    // also when the call throws.
    bool Supported(DSIStmtPropertyKey in_key, SQLULEN in_value)
    {
        AutoPtr<AttributeData> value(AttributeData::MakeNewUIntNativeAttributeData(in_value));
        return m_statement.IsValueSupported(in_key, value.Get());
    }

    // The offered substitute, or -1 for none.
    int64_t Substitute(DSIStmtPropertyKey in_key, SQLULEN in_value)
    {
        AutoPtr<AttributeData> value(AttributeData::MakeNewUIntNativeAttributeData(in_value));
        // The substitute is a new object owned by the caller, hence the second AutoPtr. A null
        // result means that there is nothing to offer.
        AutoPtr<AttributeData> similar(m_statement.GetNewSimilarValue(in_key, value.Get()));
        return similar.IsNull() ? -1 : static_cast<int64_t>(similar->GetUIntNativeValue());
    }

    // Declared first so that it is set up before the driver and torn down after all the DSI
    // objects. The others follow in order of dependence, since members are destroyed in reverse.
    Varav::Tests::ScopedTestSettings m_settings;
    TestDSIDriver m_driver;
    TestDSIEnvironment m_environment;
    TestDSIConnection m_connection;
    TestDSIStatement m_statement;
};

} // namespace

TEST_F(DSIStatementTest, DefaultsAndLimitsAreStored)
{
    struct Case
    {
        DSIStmtPropertyKey m_key;
        uint64_t m_value;
    };
    // These eight properties exist on a new statement without any call to SetProperty. The limits
    // are stored beside the values they restrict.
    const Case kCases[] = {
        {DSI_STMT_MAX_LENGTH, 0},
        {DSI_STMT_MAX_ROWS, 0},
        {DSI_STMT_QUERY_TIMEOUT, 0},
        {DSI_STMT_RETRIEVE_DATA, 1},
        {DSI_STMT_ROWSET_SIZE, 1},
        {DSI_STMT_MAX_LENGTH_UPPER_LIMIT, 4294967295u},
        {DSI_STMT_QUERY_TIMEOUT_UPPER_LIMIT, 0},
        {DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT, 0},
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_key);
        EXPECT_EQ(row.m_value, m_statement.GetProperty(row.m_key)->GetUIntNativeValue());
    }
    // This one is held as a 16-bit number, so it is read with another getter and kept out of the
    // table.
    EXPECT_EQ(0u, m_statement.GetProperty(DSI_STMT_UNMAPPED_4)->GetUInt16Value());
    // Not every limit has a default. Asking for an absent property raises an error whose parameter
    // is the numeric value of the key.
    EXPECT_DSI_ERROR(m_statement.GetProperty(DSI_STMT_MAX_ROWS_UPPER_LIMIT), "DSIStmtPropNotFound", "102");
    EXPECT_DSI_ERROR(m_statement.GetProperty(DSI_STMT_ROWSET_SIZE_LOWER_LIMIT), "DSIStmtPropNotFound", "107");

    // With false as the second argument the statement starts without the defaults, so even the
    // maximum length, present above, is not found.
    TestDSIStatement bare(&m_connection, false);
    EXPECT_DSI_ERROR(bare.GetProperty(DSI_STMT_MAX_LENGTH), "DSIStmtPropNotFound", "1");
}

TEST_F(DSIStatementTest, BaseLimitsSupportEveryValue)
{
    // Zero, one and the largest 32-bit number. The last equals the default upper limit of the
    // maximum length, so it also shows that this limit is inclusive.
    for (SQLULEN value : {SQLULEN(0), SQLULEN(1), SQLULEN(4294967295u)})
    {
        SCOPED_TRACE(value);
        EXPECT_TRUE(Supported(DSI_STMT_MAX_LENGTH, value));
        EXPECT_EQ(-1, Substitute(DSI_STMT_MAX_LENGTH, value));
        // Both query timeout limits default to 0, yet 1 and 4294967295 must pass, so a pair of
        // zeros here does not mean the range 0 to 0.
        EXPECT_TRUE(Supported(DSI_STMT_QUERY_TIMEOUT, value));
        EXPECT_TRUE(Supported(DSI_STMT_MAX_ROWS, value));
        EXPECT_EQ(-1, Substitute(DSI_STMT_MAX_ROWS, value));
        EXPECT_TRUE(Supported(DSI_STMT_ROWSET_SIZE, value));
        EXPECT_EQ(-1, Substitute(DSI_STMT_ROWSET_SIZE, value));
    }
}

TEST_F(DSIStatementTest, ValuesOutsideTheLimitsGetTheNearestLimit)
{
    // Both limits are set because the base statement has no lower limit for the rowset size.
    SetLimits(DSI_STMT_ROWSET_SIZE_UPPER_LIMIT, 1000, DSI_STMT_ROWSET_SIZE_LOWER_LIMIT, 1);
    struct Case
    {
        SQLULEN m_value;
        bool m_supported;
        int64_t m_substitute;
    };
    // 5000 lies above the range and becomes 1000, while 0 lies below it and becomes 1. The limits
    // themselves are allowed, and a value that is allowed gets no substitute, shown as -1.
    const Case kCases[] = {
        {5000, false, 1000}, {0, false, 1}, {1, true, -1}, {1000, true, -1}, {500, true, -1}};
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_value);
        EXPECT_EQ(row.m_supported, Supported(DSI_STMT_ROWSET_SIZE, row.m_value));
        EXPECT_EQ(row.m_substitute, Substitute(DSI_STMT_ROWSET_SIZE, row.m_value));
    }
}

TEST_F(DSIStatementTest, EqualLimitsAllowOnlyThatValueAndOfferNoSubstitute)
{
    // With both limits at 10 the range holds one value: 9 and 11 are refused.
    SetLimits(DSI_STMT_MAX_ROWS_UPPER_LIMIT, 10, DSI_STMT_MAX_ROWS_LOWER_LIMIT, 10);
    EXPECT_TRUE(Supported(DSI_STMT_MAX_ROWS, 10));
    EXPECT_FALSE(Supported(DSI_STMT_MAX_ROWS, 9));
    EXPECT_FALSE(Supported(DSI_STMT_MAX_ROWS, 11));
    for (SQLULEN value : {SQLULEN(0), SQLULEN(10), SQLULEN(20)})
    {
        // Even the refused values 0 and 20 get no substitute here, although 10 would be the
        // nearest limit. Equal limits are thus handled apart from a real range such as 1 to 1000.
        EXPECT_EQ(-1, Substitute(DSI_STMT_MAX_ROWS, value));
    }
}

TEST_F(DSIStatementTest, KeysWithoutLimitsAreRefusedExceptRetrieveData)
{
    // Retrieve data has no limit keys and is accepted without looking at the value, so even text
    // passes where a number is expected.
    AutoPtr<AttributeData> text(AttributeData::MakeNewWStringAttributeData(varav_wstring("on")));
    EXPECT_TRUE(m_statement.IsValueSupported(DSI_STMT_RETRIEVE_DATA, text.Get()));
    AutoPtr<AttributeData> number(AttributeData::MakeNewUIntNativeAttributeData(1));
    EXPECT_DSI_ERROR(m_statement.IsValueSupported(DSI_STMT_UNMAPPED_4, number.Get()),
                     "DSIStmtPropLimitNotFound", "4");
    // The exception holds for the support check only; asking for a substitute for the same key
    // still raises the error.
    EXPECT_DSI_ERROR(m_statement.GetNewSimilarValue(DSI_STMT_RETRIEVE_DATA, number.Get()),
                     "DSIStmtPropLimitNotFound", "5");
}

TEST_F(DSIStatementTest, CustomPropertiesAreRefusedAndClonesAreCopies)
{
    EXPECT_DSI_ERROR(m_statement.GetCustomProperty(77), "CustomPropNotFound", "77");
    EXPECT_DSI_ERROR(m_statement.SetCustomProperty(78, AttributeData::MakeNewUInt32AttributeData(1)),
                     "CustomPropNotFound", "78");
    EXPECT_FALSE(m_statement.IsCustomProperty(77));

    DSIStmtPropertyKeyValueMap copies;
    // The statement has no such property. The entry is planted to show that cloning replaces the
    // contents of the map instead of adding to them.
    copies[DSI_STMT_ROWSET_SIZE_LOWER_LIMIT] = AttributeData::MakeNewUIntNativeAttributeData(3);
    m_statement.ClonePropertyMap(copies);
    // Nine is the eight defaults of the first test plus DSI_STMT_UNMAPPED_4.
    EXPECT_EQ(9u, copies.size());
    EXPECT_EQ(copies.end(), copies.find(DSI_STMT_ROWSET_SIZE_LOWER_LIMIT));
    // Different pointers show that the attribute data was copied, not shared with the statement.
    EXPECT_NE(m_statement.GetProperty(DSI_STMT_ROWSET_SIZE), copies[DSI_STMT_ROWSET_SIZE]);
    for (DSIStmtPropertyKeyValueMap::value_type& entry : copies)
    {
        // The copies belong to the caller, and the map holds raw pointers that it does not free.
        delete entry.second;
    }
}

TEST(DSIStmtPropertiesTest, AttributesAndLimitKeysMap)
{
    const DSIStmtProperties& map = DSIStmtProperties::GetInstance();
    struct Case
    {
        int32_t m_attribute;
        bool m_mapped;
        DSIStmtPropertyKey m_key;
    };
    // In the rows marked false the key is only a filler, as the check below does not use it.
    const Case kCases[] = {{0, true, DSI_STMT_QUERY_TIMEOUT}, {1, true, DSI_STMT_MAX_ROWS},
                           {3, true, DSI_STMT_MAX_LENGTH},    {11, true, DSI_STMT_RETRIEVE_DATA},
                           {2, false, DSI_STMT_MAX_LENGTH},   {9, false, DSI_STMT_MAX_LENGTH}};
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_attribute);
        // Start from a key that no row maps to, so that a failed lookup can be seen to leave the
        // output untouched.
        DSIStmtPropertyKey key = DSI_STMT_UNMAPPED_4;
        EXPECT_EQ(row.m_mapped, map.MapStmtAttrKeyToDSIStmtPropKey(row.m_attribute, key));
        EXPECT_EQ(row.m_mapped ? row.m_key : DSI_STMT_UNMAPPED_4, key);
    }
    DSIStmtPropertyLimitKeys limits;
    ASSERT_TRUE(map.MapDSIStmtPropKeyToDSIStmtPropLimitations(DSI_STMT_ROWSET_SIZE, limits));
    EXPECT_EQ(DSI_STMT_ROWSET_SIZE_UPPER_LIMIT, limits.first);
    EXPECT_EQ(DSI_STMT_ROWSET_SIZE_LOWER_LIMIT, limits.second);
    // The absence of limit keys found here is what the statement has to make an exception for when
    // it accepts any value for this key.
    EXPECT_FALSE(map.MapDSIStmtPropKeyToDSIStmtPropLimitations(DSI_STMT_RETRIEVE_DATA, limits));
    // Stop on a wrong size, since back() must not be called on an empty list.
    ASSERT_EQ(12u, map.GetPropertyList().size());
    EXPECT_EQ(DSI_STMT_QUERY_TIMEOUT_LOWER_LIMIT, map.GetPropertyList().back());
}
