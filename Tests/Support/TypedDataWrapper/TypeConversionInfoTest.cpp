/*
 * Checks the lookups of the shared TypeConversionInfo instance: ODBC code to ZOVType, ZOVType back
 * to ODBC code, SQL type to default C type, and type metadata to display name. Two tables,
 * kSqlCodes and kCCodes, hold the expected pairs. The map tests sweep a range of codes against
 * them through Find, and later tests read the same tables backwards, so a changed row affects
 * several tests. Codes outside the maps may go on to utilities held in process-wide singletons,
 * which CustomHookTest replaces before each of its tests and resets afterwards.
 */
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace
{

const TypeConversionInfo& Info()
{
    return TypeConversionInfo::s_instance;
}

// Pairs one ODBC code with the type it must map to. Several codes may share a type, as SQL_DATE
// and SQL_TYPE_DATE do, but a code should stand only once in a table, because Find stops at the
// first match.
struct CodeCase
{
    int16_t code;
    ZOVType type;
};

// Every ODBC SQL code with a type; all other codes map to ZOV_SQL_NOTYPE.
const CodeCase kSqlCodes[] = {
    {SQL_CHAR, ZOV_SQL_CHAR},
    {SQL_VARCHAR, ZOV_SQL_VARCHAR},
    {SQL_LONGVARCHAR, ZOV_SQL_LONGVARCHAR},
    {SQL_WCHAR, ZOV_SQL_WCHAR},
    {SQL_WVARCHAR, ZOV_SQL_WVARCHAR},
    {SQL_WLONGVARCHAR, ZOV_SQL_WLONGVARCHAR},
    {SQL_BIT, ZOV_SQL_BIT},
    {SQL_BINARY, ZOV_SQL_BINARY},
    {SQL_VARBINARY, ZOV_SQL_VARBINARY},
    {SQL_LONGVARBINARY, ZOV_SQL_LONGVARBINARY},
    {SQL_NUMERIC, ZOV_SQL_NUMERIC},
    {SQL_DECIMAL, ZOV_SQL_DECIMAL},
    {SQL_TINYINT, ZOV_SQL_UTINYINT},
    {SQL_SMALLINT, ZOV_SQL_SSMALLINT},
    {SQL_INTEGER, ZOV_SQL_SINTEGER},
    {SQL_BIGINT, ZOV_SQL_SBIGINT},
    {SQL_REAL, ZOV_SQL_REAL},
    {SQL_FLOAT, ZOV_SQL_FLOAT},
    {SQL_DOUBLE, ZOV_SQL_DOUBLE},
    {SQL_DATE, ZOV_SQL_TYPE_DATE},
    {SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE},
    {SQL_TIME, ZOV_SQL_TYPE_TIME},
    {SQL_TYPE_TIME, ZOV_SQL_TYPE_TIME},
    {SQL_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP},
    {SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP},
    {SQL_GUID, ZOV_SQL_GUID},
    {SQL_INTERVAL_YEAR, ZOV_SQL_INTERVAL_YEAR},
    {SQL_INTERVAL_MONTH, ZOV_SQL_INTERVAL_MONTH},
    {SQL_INTERVAL_DAY, ZOV_SQL_INTERVAL_DAY},
    {SQL_INTERVAL_HOUR, ZOV_SQL_INTERVAL_HOUR},
    {SQL_INTERVAL_MINUTE, ZOV_SQL_INTERVAL_MINUTE},
    {SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND},
    {SQL_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_YEAR_TO_MONTH},
    {SQL_INTERVAL_DAY_TO_HOUR, ZOV_SQL_INTERVAL_DAY_TO_HOUR},
    {SQL_INTERVAL_DAY_TO_MINUTE, ZOV_SQL_INTERVAL_DAY_TO_MINUTE},
    {SQL_INTERVAL_DAY_TO_SECOND, ZOV_SQL_INTERVAL_DAY_TO_SECOND},
    {SQL_INTERVAL_HOUR_TO_MINUTE, ZOV_SQL_INTERVAL_HOUR_TO_MINUTE},
    {SQL_INTERVAL_HOUR_TO_SECOND, ZOV_SQL_INTERVAL_HOUR_TO_SECOND},
    {SQL_INTERVAL_MINUTE_TO_SECOND, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND},
};

// Every ODBC C code with a type. SQL_C_TINYINT, SQL_C_SHORT and SQL_C_LONG are signed.
const CodeCase kCCodes[] = {
    {SQL_C_CHAR, ZOV_C_CHAR},
    {SQL_C_WCHAR, ZOV_C_WCHAR},
    {SQL_C_BIT, ZOV_C_BIT},
    {SQL_C_BINARY, ZOV_C_BINARY},
    {SQL_C_NUMERIC, ZOV_C_NUMERIC},
    {SQL_C_STINYINT, ZOV_C_STINYINT},
    {SQL_C_UTINYINT, ZOV_C_UTINYINT},
    {SQL_C_TINYINT, ZOV_C_STINYINT},
    {SQL_C_SSHORT, ZOV_C_SSHORT},
    {SQL_C_USHORT, ZOV_C_USHORT},
    {SQL_C_SHORT, ZOV_C_SSHORT},
    {SQL_C_SLONG, ZOV_C_SLONG},
    {SQL_C_ULONG, ZOV_C_ULONG},
    {SQL_C_LONG, ZOV_C_SLONG},
    {SQL_C_SBIGINT, ZOV_C_SBIGINT},
    {SQL_C_UBIGINT, ZOV_C_UBIGINT},
    {SQL_C_FLOAT, ZOV_C_FLOAT},
    {SQL_C_DOUBLE, ZOV_C_DOUBLE},
    {SQL_C_DATE, ZOV_C_TYPE_DATE},
    {SQL_C_TYPE_DATE, ZOV_C_TYPE_DATE},
    {SQL_C_TIME, ZOV_C_TYPE_TIME},
    {SQL_C_TYPE_TIME, ZOV_C_TYPE_TIME},
    {SQL_C_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP},
    {SQL_C_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP},
    {SQL_C_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR},
    {SQL_C_INTERVAL_MONTH, ZOV_C_INTERVAL_MONTH},
    {SQL_C_INTERVAL_DAY, ZOV_C_INTERVAL_DAY},
    {SQL_C_INTERVAL_HOUR, ZOV_C_INTERVAL_HOUR},
    {SQL_C_INTERVAL_MINUTE, ZOV_C_INTERVAL_MINUTE},
    {SQL_C_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, ZOV_C_INTERVAL_YEAR_TO_MONTH},
    {SQL_C_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_DAY_TO_HOUR},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, ZOV_C_INTERVAL_DAY_TO_MINUTE},
    {SQL_C_INTERVAL_DAY_TO_SECOND, ZOV_C_INTERVAL_DAY_TO_SECOND},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, ZOV_C_INTERVAL_HOUR_TO_MINUTE},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_HOUR_TO_SECOND},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, ZOV_C_INTERVAL_MINUTE_TO_SECOND},
    {SQL_C_GUID, ZOV_C_GUID},
    {SQL_C_DEFAULT, ZOV_C_DEFAULT},
};

// Scans the table from the front and returns a pointer to the row inside it, or null when no row
// has the code; the map tests read null as "this code must be unmapped". N is deduced from the
// array, so a new row needs no count updated. The row's int16_t is widened to int for the
// comparison, so no value is cut off.
template <size_t N> const CodeCase* Find(const CodeCase (&in_cases)[N], int in_code)
{
    for (const CodeCase& c : in_cases)
    {
        if (c.code == in_code)
        {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

// The sweep goes past both ends of the listed codes, which run from -11 (SQL_GUID) to 113
// (SQL_INTERVAL_MINUTE_TO_SECOND), so within it a surplus map entry fails just as a missing one
// does. For example, 12 finds the SQL_VARCHAR row and must give ZOV_SQL_VARCHAR, while 13 finds no
// row and must give ZOV_SQL_NOTYPE and count as unsupported.
TEST(TypeConversionInfoTest, SqlCodeMapCoversExactlyTheListedCodes)
{
    for (int code = -40; code <= 130; ++code)
    {
        // Puts the code into the failure message; without it a failed assertion would not tell
        // which pass of the loop it came from.
        SCOPED_TRACE(code);
        const CodeCase* expected = Find(kSqlCodes, code);
        // The swept range fits in int16_t, so the cast keeps the value.
        const int16_t sqlCode = static_cast<int16_t>(code);
        EXPECT_EQ(nullptr != expected ? expected->type : ZOV_SQL_NOTYPE, Info().GetZOVTypeForSqlCode(sqlCode));
        EXPECT_EQ(nullptr != expected, Info().IsSupportedSQLType(sqlCode));
    }
}

// The C codes reach lower than the SQL ones, because ODBC gives the signed and unsigned integer
// types offsets of -20 and -22: SQL_C_UTINYINT is -6 - 22 = -28. A sweep from -40 still leaves a
// margin below that.
TEST(TypeConversionInfoTest, CCodeMapCoversExactlyTheListedCodes)
{
    for (int code = -40; code <= 130; ++code)
    {
        SCOPED_TRACE(code);
        const CodeCase* expected = Find(kCCodes, code);
        const int16_t cCode = static_cast<int16_t>(code);
        // An unmapped C code also gives ZOV_SQL_NOTYPE, not ZOV_C_NOTYPE, so code that looks for a
        // missing C type must compare with the SQL-side value.
        EXPECT_EQ(nullptr != expected ? expected->type : ZOV_SQL_NOTYPE, Info().GetZOVTypeForCCode(cCode));
        EXPECT_EQ(nullptr != expected, Info().IsSupportedCType(cCode));
    }
}

// SQL_TINYINT and SQL_C_TINYINT are the same number, -6, yet the two maps differ on it: the SQL
// map gives the unsigned ZOV_SQL_UTINYINT, the C map the signed ZOV_C_STINYINT. The result
// therefore depends on which lookup is asked, and the two must not be swapped.
TEST(TypeConversionInfoTest, TinyintIsSignedOnTheCSide)
{
    EXPECT_TRUE(Info().IsSupportedCType(SQL_C_TINYINT));
    EXPECT_TRUE(Info().IsSupportedCType(SQL_C_STINYINT));
    EXPECT_EQ(ZOV_C_STINYINT, Info().GetZOVTypeForCCode(SQL_C_TINYINT));
    EXPECT_EQ(ZOV_C_UTINYINT, Info().GetZOVTypeForCCode(SQL_C_UTINYINT));
}

namespace
{

// Utilities that accept every code as a custom type, to see which codes reach the hook.
class AcceptingSqlUtilities : public SqlDataTypeUtilities
{
public:
    // The code is ignored, so a true answer for an unmapped code shows that the hook was asked,
    // and a false one that it was not.
    bool IsSupportedCustomType(int16_t) const override { return true; }
};

class AcceptingCUtilities : public SqlCDataTypeUtilities
{
public:
    bool IsSupportedCustomType(int16_t) const override { return true; }
};

// Installs the accepting utilities for the scope of one test.
class CustomHookTest : public ::testing::Test
{
protected:
    // The tests of this fixture use the same TypeConversionInfo object as the others; only the
    // utilities behind the singletons change. They have to be in place before the test body makes
    // its first query.
    void SetUp() override
    {
        SingletonWrapperT<SqlDataTypeUtilities>::s_instance = &m_sqlUtilities;
        SingletonWrapperT<SqlCDataTypeUtilities>::s_instance = &m_cUtilities;
    }
    // The singletons outlive the fixture, while the utilities are its members. Without this reset
    // the pointers would dangle after the test, and later tests would still meet the accepting
    // hooks.
    void TearDown() override
    {
        SingletonWrapperT<SqlDataTypeUtilities>::s_instance = nullptr;
        SingletonWrapperT<SqlCDataTypeUtilities>::s_instance = nullptr;
    }

    // Held by value, so they exist from before SetUp until after TearDown, which covers the whole
    // time the singletons point at them.
    AcceptingSqlUtilities m_sqlUtilities;
    AcceptingCUtilities m_cUtilities;
};

} // namespace

// The counterpart of the hook test below: with no replacement installed, 16384 on the C side and
// -12 and 200 on the SQL side are refused. The same three codes turn to true once the accepting
// utilities are in place.
TEST(TypeConversionInfoTest, CodesOutsideTheMapsWithTheBaseHooks)
{
    EXPECT_FALSE(Info().IsSupportedCType(16384));
    EXPECT_FALSE(Info().IsSupportedCType(200));
    EXPECT_FALSE(Info().IsSupportedCType(-30));
    EXPECT_FALSE(Info().IsSupportedCType(36));
    EXPECT_FALSE(Info().IsSupportedSQLType(-12));
    EXPECT_FALSE(Info().IsSupportedSQLType(200));
    EXPECT_FALSE(Info().IsSupportedSQLType(0));
}

// Each border is tested from both sides where a code is free. On the SQL side -12 lies just below
// the range, while 0 and 13 are gaps inside it. On the C side 16383 and 16384 are neighbours with
// different answers. Code 200 shows that the two sides have different rules: it reaches the SQL
// hook but not the C one.
TEST_F(CustomHookTest, OnlyCodesOutsideTheStandardRangeReachTheHooks)
{
    // SQL: codes outside -11 to 113 ask the hook; an unmapped code inside does not.
    EXPECT_TRUE(Info().IsSupportedSQLType(-12));
    EXPECT_TRUE(Info().IsSupportedSQLType(200));
    EXPECT_FALSE(Info().IsSupportedSQLType(0));
    EXPECT_FALSE(Info().IsSupportedSQLType(13));
    // C: only driver-defined codes above 16383 ask the hook.
    EXPECT_TRUE(Info().IsSupportedCType(16384));
    EXPECT_FALSE(Info().IsSupportedCType(16383));
    EXPECT_FALSE(Info().IsSupportedCType(200));
    EXPECT_FALSE(Info().IsSupportedCType(-30));
}

// Both sides have a no-type value of their own, and each answers for its side: ZOV_C_NOTYPE is not
// an SQL type, while ZOV_SQL_NOTYPE is one. A true result therefore does not mean that the type is
// usable.
TEST(TypeConversionInfoTest, IsSqlTypeSplitsAt38)
{
    EXPECT_FALSE(Info().IsSqlType(ZOV_C_CHAR));
    EXPECT_FALSE(Info().IsSqlType(ZOV_C_NOTYPE));
    EXPECT_TRUE(Info().IsSqlType(ZOV_SQL_CHAR));
    EXPECT_TRUE(Info().IsSqlType(ZOV_SQL_NOTYPE));
}

// Works in two parts: a loop that turns the C table round, then a list of pairs for values the
// loop cannot express, such as types without an ODBC code.
TEST(TypeConversionInfoTest, OdbcCodeOfEveryTypeCode)
{
    // The C code map and the SQL code map read backwards, for every type with a single code.
    for (const CodeCase& c : kCCodes)
    {
        // These six rows cannot be reversed. SQL_C_TINYINT maps to ZOV_C_STINYINT, for instance,
        // but the way back gives SQL_C_STINYINT, which is checked by its own row.
        if ((SQL_C_TINYINT == c.code) || (SQL_C_SHORT == c.code) || (SQL_C_LONG == c.code) ||
            (SQL_C_DATE == c.code) || (SQL_C_TIME == c.code) || (SQL_C_TIMESTAMP == c.code))
        {
            continue; // the ODBC 2 codes and the sign-less aliases share a type code
        }
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.code, Info().GetSqlTypeForZOVType(c.type));
    }
    struct Case
    {
        ZOVType type;
        int16_t code;
    };
    // Signed and unsigned SQL integers fall back to one ODBC code, so the sign is lost on this
    // way: ZOV_SQL_UBIGINT and ZOV_SQL_SBIGINT both give SQL_BIGINT. The SQL intervals listed give
    // 0, although the C intervals in the loop above do give their codes. Values such as 80 and -1
    // also give 0 and do not throw, unlike in GetCDefaultType.
    const Case kCases[] = {
        {ZOV_C_TINYINT, SQL_C_TINYINT},
        {ZOV_C_SHORT, SQL_C_SHORT},
        {ZOV_C_LONG, SQL_C_LONG},
        {ZOV_C_DEFAULT, SQL_C_DEFAULT},
        {ZOV_C_XML, 0},
        {ZOV_C_CUSTOM, 0},
        {ZOV_C_NOTYPE, 0},
        {ZOV_SQL_CHAR, SQL_CHAR},
        {ZOV_SQL_STINYINT, SQL_TINYINT},
        {ZOV_SQL_UTINYINT, SQL_TINYINT},
        {ZOV_SQL_USMALLINT, SQL_SMALLINT},
        {ZOV_SQL_UINTEGER, SQL_INTEGER},
        {ZOV_SQL_UBIGINT, SQL_BIGINT},
        {ZOV_SQL_SBIGINT, SQL_BIGINT},
        {ZOV_SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {ZOV_SQL_INTERVAL_DAY, 0},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 0},
        {ZOV_SQL_GUID, SQL_GUID},
        {ZOV_SQL_NOTYPE, 0},
        {static_cast<ZOVType>(80), 0},
        {static_cast<ZOVType>(-1), 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.code, Info().GetSqlTypeForZOVType(c.type));
    }
}

TEST(TypeConversionInfoTest, DefaultCTypeOfEverySqlType)
{
    // The position is the key: entry i belongs to the type ZOV_SQL_CHAR + i, so entry 0 is for
    // ZOV_SQL_CHAR and entry 12, ZOV_C_STINYINT, for ZOV_SQL_CHAR + 12. A new enumerator in that
    // stretch needs an entry at the same place here, or all entries after it are compared with the
    // wrong type.
    const ZOVType kExpected[] = {
        ZOV_C_CHAR, ZOV_C_CHAR, ZOV_C_CHAR, ZOV_C_WCHAR, ZOV_C_WCHAR, ZOV_C_WCHAR, ZOV_C_BIT, ZOV_C_BINARY,
        ZOV_C_BINARY, ZOV_C_BINARY, ZOV_C_CHAR, ZOV_C_CHAR, ZOV_C_STINYINT, ZOV_C_UTINYINT, ZOV_C_SSHORT,
        ZOV_C_USHORT, ZOV_C_SLONG, ZOV_C_ULONG, ZOV_C_SBIGINT, ZOV_C_UBIGINT, ZOV_C_FLOAT, ZOV_C_DOUBLE,
        ZOV_C_DOUBLE, ZOV_C_TYPE_DATE, ZOV_C_TYPE_TIME, ZOV_C_TYPE_TIMESTAMP,
    };
    for (size_t i = 0; i < sizeof(kExpected) / sizeof(kExpected[0]); ++i)
    {
        const ZOVType sqlType = static_cast<ZOVType>(ZOV_SQL_CHAR + i);
        SCOPED_TRACE(sqlType);
        EXPECT_EQ(kExpected[i], Info().GetCDefaultType(sqlType));
    }
    // The intervals kind for kind, then GUID.
    for (int kind = 0; kind < 13; ++kind)
    {
        // Adding the same offset on both sides requires the SQL and C intervals to be listed in
        // the same order without gaps. Offset 0 pairs the two day intervals, and offset 12 is the
        // last pair tested.
        EXPECT_EQ(ZOV_C_INTERVAL_DAY + kind, Info().GetCDefaultType(static_cast<ZOVType>(ZOV_SQL_INTERVAL_DAY + kind)));
    }
    EXPECT_EQ(ZOV_C_GUID, Info().GetCDefaultType(ZOV_SQL_GUID));
    // Names three types outright, so these checks hold whatever their positions in the
    // enumeration. The pair for approximate numbers is easy to mix up: REAL becomes a C float, but
    // FLOAT becomes a C double.
    EXPECT_EQ(ZOV_C_CHAR, Info().GetCDefaultType(ZOV_SQL_NUMERIC));
    EXPECT_EQ(ZOV_C_FLOAT, Info().GetCDefaultType(ZOV_SQL_REAL));
    EXPECT_EQ(ZOV_C_DOUBLE, Info().GetCDefaultType(ZOV_SQL_FLOAT));
}

// The lookup takes only SQL types that have a default. A C type, either no-type value and numbers
// outside the enumeration's named values must all throw rather than return a no-type value.
TEST(TypeConversionInfoTest, DefaultCTypeOfATypeWithoutOneThrows)
{
    const ZOVType kCases[] = {ZOV_SQL_NOTYPE, ZOV_C_CHAR, ZOV_C_NOTYPE, static_cast<ZOVType>(80),
                              static_cast<ZOVType>(-5)};
    for (ZOVType type : kCases)
    {
        SCOPED_TRACE(type);
        // The exception is caught by hand because its contents are checked too: state key,
        // component, message key and parameters.
        try
        {
            Info().GetCDefaultType(type);
            // Reached only when the call above returned normally; the failure is recorded and the
            // loop goes on with the next type.
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidArgumentException& e)
        {
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_EQ(varav_wstring(L"InvalidArgumentParam"), e.GetMessageKeyOrText());
            // An ASSERT, because the next line reads element 0. If the size is wrong the whole
            // test ends here and the remaining types are not tried.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(L"in_srcZOVType"), e.GetMessageParams()[0]);
        }
    }
}

TEST(TypeConversionInfoTest, DisplayNamesHideTheSignAndNameUnknownTypes)
{
    struct Case
    {
        int16_t sqlType;
        bool isUnsigned;
        const wchar_t* expected;
    };
    // The BIGINT rows differ only in the sign flag and expect one name. SQL_DATE expects
    // SQL_TYPE_DATE, since both codes map to one type and the name follows the type, not the code
    // that was passed in. Code 0 has no type but still gets a name on the SQL side.
    const Case kCases[] = {
        {SQL_BIGINT, true, L"SQL_BIGINT"},
        {SQL_BIGINT, false, L"SQL_BIGINT"},
        {SQL_TINYINT, true, L"SQL_TINYINT"},
        {SQL_DATE, false, L"SQL_TYPE_DATE"},
        {SQL_INTERVAL_MINUTE_TO_SECOND, false, L"SQL_INTERVAL_MINUTE_TO_SECOND"},
        {SQL_WLONGVARCHAR, false, L"SQL_WLONGVARCHAR"},
        {0, false, L"SQL_NOTYPE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sqlType);
        AutoPtr<SqlTypeMetadata> metadata(
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.sqlType, c.isUnsigned));
        EXPECT_EQ(varav_wstring(c.expected), Info().GetNameStringForTypeMetadata(metadata.Get()));
    }

    // A driver-defined SQL type shows its own name.
    AutoPtr<SqlTypeMetadata> driverType(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(0));
    // Code 0 alone gave SQL_NOTYPE in the table above; with a user data type and a type name set,
    // the metadata's own name is expected instead.
    driverType->SetUserDataType(7);
    driverType->SetTypeName(varav_wstring(L"GEOMETRY"));
    EXPECT_EQ(varav_wstring(L"GEOMETRY"), Info().GetNameStringForTypeMetadata(driverType.Get()));

    AutoPtr<SqlCTypeMetadata> cMetadata(SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_DOUBLE));
    EXPECT_EQ(varav_wstring(L"SQL_C_DOUBLE"), Info().GetNameStringForTypeMetadata(cMetadata.Get()));
    // Replacing just the type changes the name, so the name follows the type. The C side calls its
    // no-type value UNKNOWN, where the SQL side says SQL_NOTYPE, and a number outside the named
    // values gets the same text.
    cMetadata->SetZOVType(ZOV_C_NOTYPE);
    EXPECT_EQ(varav_wstring(L"UNKNOWN"), Info().GetNameStringForTypeMetadata(cMetadata.Get()));
    cMetadata->SetZOVType(static_cast<ZOVType>(80));
    EXPECT_EQ(varav_wstring(L"UNKNOWN"), Info().GetNameStringForTypeMetadata(cMetadata.Get()));
    // A custom C type is named by the C utilities: its code when they know no name for it.
    SqlCTypeMetadata custom(16385);
    custom.SetZOVType(ZOV_C_CUSTOM);
    EXPECT_EQ(varav_wstring(L"16385"), Info().GetNameStringForTypeMetadata(&custom));
}

// Compares two independent sources of names: the type goes through GetSqlTypeForZOVType to an ODBC
// code, and the utilities' text for that code must equal the display name. Both loops step through
// the enumeration by number, and one metadata object per side is reused with its type overwritten
// in each pass.
TEST(TypeConversionInfoTest, DisplayNameOfEveryTypeCode)
{
    SqlDataTypeUtilities sqlUtilities;
    SqlCDataTypeUtilities cUtilities;
    SqlTypeMetadata sqlMetadata;
    SqlCTypeMetadata cMetadata(SQL_C_CHAR);
    for (int value = ZOV_C_CHAR; value <= ZOV_C_DEFAULT; ++value)
    {
        const ZOVType type = static_cast<ZOVType>(value);
        SCOPED_TRACE(value);
        cMetadata.SetZOVType(type);
        varav_wstring expected = cUtilities.GetStringForCType(Info().GetSqlTypeForZOVType(type));
        // For these two types the expected text is spelled out here and replaces the one from the
        // C utilities.
        if (ZOV_C_GUID == type)
        {
            expected = varav_wstring(L"SQL_C_GUID");
        }
        else if (ZOV_C_DEFAULT == type)
        {
            expected = varav_wstring(L"SQL_C_DEFAULT");
        }
        EXPECT_EQ(expected, Info().GetNameStringForTypeMetadata(&cMetadata));
    }
    // Stops before ZOV_SQL_NOTYPE, whose name the previous test checks.
    for (int value = ZOV_SQL_CHAR; value < ZOV_SQL_NOTYPE; ++value)
    {
        const ZOVType type = static_cast<ZOVType>(value);
        SCOPED_TRACE(value);
        sqlMetadata.SetZOVType(type);
        // The intervals have no single ODBC code here; find theirs in the code map.
        int16_t code = Info().GetSqlTypeForZOVType(type);
        for (const CodeCase& c : kSqlCodes)
        {
            // Only a type whose reverse lookup gave 0 is searched for, and the first hit makes the
            // code non-zero, which blocks later rows. ZOV_SQL_INTERVAL_DAY, for example, starts at
            // 0 and picks up SQL_INTERVAL_DAY.
            if ((0 == code) && (c.type == type))
            {
                code = c.code;
            }
        }
        EXPECT_EQ(sqlUtilities.GetStringForSqlType(code), Info().GetNameStringForTypeMetadata(&sqlMetadata));
    }
}

// Leaves out the rows that do not survive the way back: the older date and time codes return as
// their SQL_TYPE_ forms, and the SQL intervals return as 0.
TEST(TypeConversionInfoTest, OdbcCodeOfEverySqlTypeReadsTheCodeMapBackwards)
{
    for (const CodeCase& c : kSqlCodes)
    {
        const bool isOdbc2DateTime = (SQL_DATE == c.code) || (SQL_TIME == c.code) || (SQL_TIMESTAMP == c.code);
        // The range test works because ODBC numbers the interval codes consecutively, from 101 for
        // the year to 113 for minute to second.
        const bool isInterval = (SQL_INTERVAL_YEAR <= c.code) && (c.code <= SQL_INTERVAL_MINUTE_TO_SECOND);
        if (isOdbc2DateTime || isInterval)
        {
            continue;
        }
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.code, Info().GetSqlTypeForZOVType(c.type));
    }
}
