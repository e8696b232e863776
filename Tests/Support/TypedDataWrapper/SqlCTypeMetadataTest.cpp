/*
 * Checks the metadata that SqlCTypeMetadataFactory makes for C type codes. A table holds the
 * expected defaults for each standard code, and the fixture fixes the two global encodings these
 * defaults depend on. Further tests follow the codes the factory refuses, telling the refusing
 * step by the message parameters, and check what a reset, a validity check and the descriptor
 * calls do. One of them swaps the shared type utilities for its own object to reach the hook for
 * custom types.
 */
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include "Support/AttributeData.h"
#include "Support/BadPrecisionException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include "Common/TypeKindTestUtils.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

struct Case
{
    int16_t code;
    ZOVType type;
    bool isFixed;
    // Compared only for fixed-length types; the 0 in the other rows is never looked at.
    int32_t capacity;
    int16_t precision;
    int16_t scale;
    // For interval types this is the precision of the leading field, 2 by default.
    uint32_t length;
    int32_t radix;
    unsigned flags;
};

// Some codes share one ZOV type: SQL_C_TINYINT and SQL_C_STINYINT both give ZOV_C_STINYINT. The
// interval rows come from a macro that uses its second argument for precision and scale alike.
// INTERVAL_CASE(SECOND, 6) expects 6 for both and a length of 2; intervals that do not end in
// seconds get 0.
const Case kDefaults[] = {
    {SQL_C_CHAR, ZOV_C_CHAR, false, 0, 1, 0, 1, 0, IS_CHAR},
    {SQL_C_WCHAR, ZOV_C_WCHAR, false, 0, 0, 0, 0, 0, IS_WIDE},
    {SQL_C_BINARY, ZOV_C_BINARY, false, 0, 1, 0, 1, 0, IS_BINARY},
    {SQL_C_BIT, ZOV_C_BIT, true, 1, 0, 0, 0, 0, 0},
    {SQL_C_NUMERIC, ZOV_C_NUMERIC, true, sizeof(SQL_NUMERIC_STRUCT), 38, 0, 38, 10, IS_EXACT},
    {SQL_C_STINYINT, ZOV_C_STINYINT, true, 1, 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_TINYINT, ZOV_C_STINYINT, true, 1, 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_UTINYINT, ZOV_C_UTINYINT, true, 1, 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_SBIGINT, ZOV_C_SBIGINT, true, sizeof(SQLBIGINT), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_UBIGINT, ZOV_C_UBIGINT, true, sizeof(SQLUBIGINT), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_SSHORT, ZOV_C_SSHORT, true, sizeof(SQLSMALLINT), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_SHORT, ZOV_C_SSHORT, true, sizeof(SQLSMALLINT), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_USHORT, ZOV_C_USHORT, true, sizeof(SQLUSMALLINT), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_SLONG, ZOV_C_SLONG, true, sizeof(SQLINTEGER), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_LONG, ZOV_C_SLONG, true, sizeof(SQLINTEGER), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_ULONG, ZOV_C_ULONG, true, sizeof(SQLUINTEGER), 0, 0, 0, 0, IS_INTEGER},
    {SQL_C_FLOAT, ZOV_C_FLOAT, true, sizeof(SQLREAL), 24, 0, 24, 2, IS_APPROX},
    {SQL_C_DOUBLE, ZOV_C_DOUBLE, true, sizeof(SQLDOUBLE), 53, 0, 53, 2, IS_APPROX},
    {SQL_C_TYPE_DATE, ZOV_C_TYPE_DATE, true, sizeof(SQL_DATE_STRUCT), 0, 0, 0, 0, IS_DATETIME},
    {SQL_C_DATE, ZOV_C_TYPE_DATE, true, sizeof(SQL_DATE_STRUCT), 0, 0, 0, 0, IS_DATETIME},
    {SQL_C_TYPE_TIME, ZOV_C_TYPE_TIME, true, sizeof(SQL_TIME_STRUCT), 0, 0, 0, 0, IS_DATETIME | IS_TIME},
    {SQL_C_TIME, ZOV_C_TYPE_TIME, true, sizeof(SQL_TIME_STRUCT), 0, 0, 0, 0, IS_DATETIME | IS_TIME},
    {SQL_C_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, true, sizeof(SQL_TIMESTAMP_STRUCT), 6, 6, 0, 0, IS_DATETIME | IS_TIME},
    {SQL_C_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, true, sizeof(SQL_TIMESTAMP_STRUCT), 6, 6, 0, 0, IS_DATETIME | IS_TIME},
    // A GUID is always 16 bytes, whatever buffer length the application gives.
    {SQL_C_GUID, ZOV_C_GUID, true, sizeof(SQLGUID), 16, 0, 16, 0, 0},
    {SQL_C_DEFAULT, ZOV_C_DEFAULT, false, 0, 0, 0, 0, 0, 0},
#define INTERVAL_CASE(kind, precision)                                                                   \
    {SQL_C_INTERVAL_##kind, ZOV_C_INTERVAL_##kind, true, sizeof(SQL_INTERVAL_STRUCT), precision, precision, 2, 0, \
     IS_INTERVAL},
    INTERVAL_CASE(YEAR, 0) INTERVAL_CASE(MONTH, 0) INTERVAL_CASE(DAY, 0) INTERVAL_CASE(HOUR, 0)
    INTERVAL_CASE(MINUTE, 0) INTERVAL_CASE(SECOND, 6) INTERVAL_CASE(YEAR_TO_MONTH, 0)
    INTERVAL_CASE(DAY_TO_HOUR, 0) INTERVAL_CASE(DAY_TO_MINUTE, 0) INTERVAL_CASE(DAY_TO_SECOND, 6)
    INTERVAL_CASE(HOUR_TO_MINUTE, 0) INTERVAL_CASE(HOUR_TO_SECOND, 6) INTERVAL_CASE(MINUTE_TO_SECOND, 6)
#undef INTERVAL_CASE
};

// Pins the application and driver-manager encodings, which C metadata takes when it is reset.
class SqlCTypeMetadataTest : public ::testing::Test
{
protected:
    // Both settings are static and shared by the whole process, so the old values are saved before
    // they are replaced. The two new encodings differ, which lets a test see which setting was
    // used.
    void SetUp() override
    {
        m_savedApp = varav_wstring::s_appCharEncoding;
        m_savedDM = varav_wstring::s_driverManagerEncoding;
        varav_wstring::s_appCharEncoding = ENC_CP1252;
        varav_wstring::s_driverManagerEncoding = ENC_UTF32_LE;
    }
    // Runs after the test body even when an assertion has failed, so later tests find the
    // encodings as they were.
    void TearDown() override
    {
        varav_wstring::s_appCharEncoding = m_savedApp;
        varav_wstring::s_driverManagerEncoding = m_savedDM;
    }

    // Goes through the shared factory, as the exceptions checked below come from there. The caller
    // owns the result.
    static AutoPtr<SqlCTypeMetadata> Make(int16_t in_code)
    {
        return SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_code);
    }

    EncodingType m_savedApp = ENC_UTF8;
    EncodingType m_savedDM = ENC_UTF8;
};

} // namespace

TEST_F(SqlCTypeMetadataTest, DefaultsOfEveryStandardCType)
{
    for (const Case& c : kDefaults)
    {
        SCOPED_TRACE(c.code);
        AutoPtr<SqlCTypeMetadata> m(Make(c.code));
        // The code stays the one that was asked for, even where two codes lead to the same ZOV
        // type.
        EXPECT_EQ(c.code, m->GetCType());
        EXPECT_EQ(c.type, m->GetZOVType());
        EXPECT_EQ(c.isFixed, m->IsFixedLength());
        if (c.isFixed)
        {
            EXPECT_EQ(c.capacity, m->GetFixedCapacity());
        }
        EXPECT_EQ(c.precision, m->GetPrecision());
        EXPECT_EQ(c.scale, m->GetScale());
        EXPECT_EQ(c.length, m->GetLengthOrIntervalPrecision());
        EXPECT_EQ(c.radix, m->GetNumPrecRadix());
        EXPECT_EQ(0u, m->GetOctetLength());
        ExpectTypeKinds(*m, c.flags);
        // Only SQL_C_CHAR takes the application's encoding. All other rows take the driver
        // manager's, including types that hold no text, such as SQL_C_SLONG.
        EXPECT_EQ((SQL_C_CHAR == c.code) ? ENC_CP1252 : ENC_UTF32_LE, m->GetEncoding());
        // The expected value comes from the utilities and not from the table, so the two classes
        // are held to the same answer.
        EXPECT_EQ(SqlCDataTypeUtilities::GetInstance().RequiresPrecision(c.code), m->RequiresPrecision());
        EXPECT_TRUE(m->IsPrecisionDefault());
        EXPECT_TRUE(m->IsLengthOrIntervalPrecisionDefault());
        EXPECT_NO_THROW(m->CheckValidity());
    }
}

TEST_F(SqlCTypeMetadataTest, GuidIsFixedSizeWhateverTheBufferLength)
{
    // An application that binds a GUID with a buffer length of 0 still gets all 16 bytes.
    AutoPtr<SqlCTypeMetadata> m(Make(SQL_C_GUID));
    m->SetOctetLength(0);
    ASSERT_TRUE(m->IsFixedLength());
    EXPECT_EQ(16, m->GetFixedCapacity());
}

TEST_F(SqlCTypeMetadataTest, CodesWithoutDefaultsAreRefused)
{
    // None of these codes is in the table of defaults. The last, 16383, lies just below 16384,
    // where driver-defined codes take a different path with a different exception.
    const int16_t kCodes[] = {0, 3, 6, 12, -3, -29, 100, 114, 16383};
    for (int16_t code : kCodes)
    {
        SCOPED_TRACE(code);
        try
        {
            Make(code);
            // Records the failure without leaving the test, so the remaining codes are still
            // tried.
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidArgumentException& e)
        {
            EXPECT_EQ(varav_wstring(L"InvalidArgumentParam"), e.GetMessageKeyOrText());
            // The count is checked first because the next line reads the first parameter.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(L"io_typeMetadata"), e.GetMessageParams()[0]);
        }
    }
    // A driver-defined code that no utilities accept ends in the custom hook, which refuses.
    try
    {
        Make(16384);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_EQ(varav_wstring(L"InvalidOperation"), e.GetMessageKeyOrText());
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"SqlCTypeMetadataFactory::ResetCustomTypeDefaults"), e.GetMessageParams()[0]);
    }
}

namespace
{

// Changes only the answer about custom types; everything else still comes from the base class.
class AcceptingCUtilities : public SqlCDataTypeUtilities
{
public:
    bool IsSupportedCustomType(int16_t) const override { return true; }
};

} // namespace

TEST_F(SqlCTypeMetadataTest, AcceptedCustomCodeGoesToTheCreationHook)
{
    AcceptingCUtilities utilities;
    // The factory asks the shared utilities, so the replacement has to be installed there. It
    // points to a local object and may stay installed only while that object lives.
    SingletonWrapperT<SqlCDataTypeUtilities>::s_instance = &utilities;
    try
    {
        Make(16384);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidOperationException& e)
    {
        ASSERT_EQ(3u, e.GetMessageParams().size());
        // Once the code is accepted, the refusal comes from the hook that creates custom metadata
        // and no longer from the one that resets defaults. The name in the first parameter is what
        // tells the two apart.
        EXPECT_EQ(varav_wstring(L"SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata"),
                  e.GetMessageParams()[0]);
    }
    SingletonWrapperT<SqlCDataTypeUtilities>::s_instance = nullptr;
}

TEST_F(SqlCTypeMetadataTest, ResetKeepsTheApplicationsMarks)
{
    AutoPtr<SqlCTypeMetadata> m(Make(SQL_C_NUMERIC));
    m->SetPrecision(10);
    m->SetPrecisionOverridden();
    m->SetLengthOrIntervalPrecision(5);
    m->SetLengthOrIntervalPrecisionOverridden();
    // Puts the values back, 10 and 5 both becoming 38, but leaves the two marks set.
    // IsPrecisionDefault therefore tells whether the application has claimed the field, not
    // whether the value equals the default.
    SqlCTypeMetadataFactory::GetInstance().ResetTypeDefaults(*m);
    EXPECT_EQ(38, m->GetPrecision());
    EXPECT_EQ(38u, m->GetLengthOrIntervalPrecision());
    EXPECT_FALSE(m->IsPrecisionDefault());
    EXPECT_FALSE(m->IsLengthOrIntervalPrecisionDefault());
}

TEST_F(SqlCTypeMetadataTest, OnlyNumericPrecisionIsValidated)
{
    AutoPtr<SqlCTypeMetadata> numeric(Make(SQL_C_NUMERIC));
    // The setter takes the bad value without complaint; the error appears only when CheckValidity
    // runs.
    numeric->SetPrecision(-1);
    EXPECT_THROW(numeric->CheckValidity(), BadPrecisionException);
    AutoPtr<SqlCTypeMetadata> timestamp(Make(SQL_C_TYPE_TIMESTAMP));
    // The same -1 passes for a timestamp, in precision and in scale, so code that needs a valid
    // range there must check it itself.
    timestamp->SetPrecision(-1);
    timestamp->SetScale(-1);
    EXPECT_NO_THROW(timestamp->CheckValidity());
}

TEST_F(SqlCTypeMetadataTest, DescriptorFieldsAreNotSupported)
{
    AutoPtr<SqlCTypeMetadata> m(Make(SQL_C_CHAR));
    try
    {
        // The attribute is owned by an AutoPtr from the start, so it is freed although the call
        // throws.
        m->SetField(1, AutoPtr<AttributeData>(new AttributeData()));
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidOperationException& e)
    {
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"SqlCTypeMetadata::SetField"), e.GetMessageParams()[0]);
    }
    // A try block of its own, because the exception from SetField has already ended the first one.
    try
    {
        m->GetField(1);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidOperationException& e)
    {
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"SqlCTypeMetadata::GetField"), e.GetMessageParams()[0]);
    }
}
