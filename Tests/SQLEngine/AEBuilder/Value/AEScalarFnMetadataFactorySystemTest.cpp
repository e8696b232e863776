// What the system functions give besides their types (which the catalogue table pins): the
// column description of the connection's values, and octet lengths that hold the values IFNULL
// may return.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnSystemTest
{
namespace
{

uint32_t SystemTestCodeUnit(const Support::SqlTypeMetadata& in_type)
{
    return Support::EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding());
}

TEST(AEScalarFnMetadataFactorySystemTest, ConnectionValuesAreDescribedAsTheirOwnColumns)
{
    struct Case
    {
        const char* m_sql;
        uint32_t m_length;
    };
    const Case kCases[] = {
        {"SELECT USER()", 128},
        {"SELECT USER", 128},
        {"SELECT DATABASE()", 31},
        {"SELECT {fn NULL()}", 1},
    };
    AEBuildTest::AEBuildHarness harness(AEBuildTest::AEBuildStoreSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
        SQLEngine::AEScalarFn* call = AEBuildTest::AEBuildFirstScalarFn(statements->GetStatement(0));
        ASSERT_NE(nullptr, call);
        const Support::SqlTypeMetadata& type = *call->GetMetadata();
        EXPECT_EQ(SQL_WCHAR, type.GetSqlType());
        EXPECT_EQ(c.m_length, type.GetLengthOrIntervalPrecision());
        EXPECT_EQ(c.m_length * SystemTestCodeUnit(type), type.GetOctetLength());
        EXPECT_EQ(0, call->GetColumnMetadata()->m_collatingCoercibility);
        EXPECT_EQ(c.m_length, call->GetColumnMetadata()->m_columnLength);
        EXPECT_TRUE(call->GetExpectedArgMetadata().empty());
    }
}

// A value of the second argument must fit the buffers described for the result, so the octet
// length grows with the length IFNULL takes from it.
TEST(AEScalarFnMetadataFactorySystemTest, IfNullsOctetLengthHoldsTheLongerArgument)
{
    struct Case
    {
        const char* m_call;
        int16_t m_type;
        uint32_t m_length;
        // Octets per character: 0 for the result encoding's code unit.
        uint32_t m_octetsPerUnit;
    };
    const Case kCases[] = {
        {"IFNULL(C, V)", SQL_CHAR, 40, 1},
        {"IFNULL(C, WV)", SQL_CHAR, 40, 1},
        {"IFNULL(WC, WV)", SQL_WCHAR, 40, 0},
        {"IFNULL(WC, LV)", SQL_WCHAR, 2000, 0},
        {"IFNULL(BIN, VB)", SQL_BINARY, 16, 1},
        {"IFNULL(BIN, LV)", SQL_BINARY, 2000, 1},
        {"IFNULL(I, V)", SQL_INTEGER, 10, 0xFFFFFFFF},
    };
    AEBuildTest::AEBuildHarness harness(AEBuildTest::AEBuildStoreSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_call);
        Support::AutoPtr<SQLEngine::AEStatements> statements =
            harness.Build(std::string("SELECT ") + c.m_call + " FROM NUMBERS, TEXTS");
        SQLEngine::AEScalarFn* call = AEBuildTest::AEBuildFirstScalarFn(statements->GetStatement(0));
        ASSERT_NE(nullptr, call);
        const Support::SqlTypeMetadata& type = *call->GetMetadata();
        EXPECT_EQ(c.m_type, type.GetSqlType());
        EXPECT_EQ(c.m_length, type.GetLengthOrIntervalPrecision());
        if (0xFFFFFFFF == c.m_octetsPerUnit)
        {
            // Not a character or binary type: the first argument's octet length as it was.
            EXPECT_EQ(4u, type.GetOctetLength());
        }
        else
        {
            const uint32_t unit = (0 == c.m_octetsPerUnit) ? SystemTestCodeUnit(type) : c.m_octetsPerUnit;
            EXPECT_EQ(c.m_length * unit, type.GetOctetLength());
        }
        ASSERT_EQ(2u, call->GetExpectedArgMetadata().size());
        for (const Support::SqlTypeMetadata* argument : call->GetExpectedArgMetadata())
        {
            EXPECT_EQ(type.GetLengthOrIntervalPrecision(), argument->GetLengthOrIntervalPrecision());
            EXPECT_EQ(type.GetOctetLength(), argument->GetOctetLength());
        }
    }
}

} // namespace
} // namespace AEScalarFnSystemTest
} // namespace Tests
} // namespace Varav
