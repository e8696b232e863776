/*
 * Tests the helper that sorts SQL type codes into categories and translates them into names,
 * column sizes, ZOV types, OLE DB type codes and verbose codes. Most tests loop over a table of
 * codes and expected results, with the code in the trace so that a failure names its row. Unknown
 * codes are not errors: predicates return false, lookups return zero, UNKNOWN or ZOV_SQL_NOTYPE,
 * and the verbose translation returns the code unchanged. One test uses a subclass to show that
 * the composite predicates follow an override.
 */
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace
{

class SqlDataTypeUtilitiesTest : public ::testing::Test
{
protected:
    SqlDataTypeUtilities m_utilities;
};

// The categories of every standard code, as bits of the predicates below.
enum : unsigned
{
    // Narrow and wide character types together. IS_CHAR marks the narrow ones alone and IS_WIDE
    // the wide ones alone.
    IS_ANYCHAR = 1 << 0,
    IS_APPROX = 1 << 1,
    IS_BINARY = 1 << 2,
    IS_CHAR = 1 << 3,
    // Covers narrow, wide and binary types, so each row with IS_ANYCHAR or IS_BINARY carries this
    // bit too.
    IS_CHARBIN = 1 << 4,
    IS_DATETIME = 1 << 5,
    IS_EXACT = 1 << 6,
    IS_INTEGER = 1 << 7,
    IS_INTERVAL = 1 << 8,
    // Set for the three LONG codes only, and always next to the bits of their character or binary
    // family.
    IS_LOB = 1 << 9,
    IS_NUMERIC = 1 << 10,
    // Marks types that contain a time of day, which are the time and timestamp codes but not the
    // date codes.
    IS_TIME = 1 << 11,
    IS_WIDE = 1 << 12
};

struct CategoryCase
{
    int16_t code;
    // Bits left out count as well: the matching predicate must then return false. A row therefore
    // states the complete answer for its code.
    unsigned categories;
};

// SQL_BIT and SQL_GUID belong to no category, so a bit is not numeric here. In ODBC the interval
// codes run from 101 to 113, so 100 and 114 test both sides of that range, and -12 lies just below
// SQL_GUID at -11. Both the older codes, such as SQL_DATE, and the newer SQL_TYPE_DATE forms must
// be recognised.
const CategoryCase kCategories[] = {
    {SQL_CHAR, IS_ANYCHAR | IS_CHAR | IS_CHARBIN},
    {SQL_VARCHAR, IS_ANYCHAR | IS_CHAR | IS_CHARBIN},
    {SQL_LONGVARCHAR, IS_ANYCHAR | IS_CHAR | IS_CHARBIN | IS_LOB},
    {SQL_WCHAR, IS_ANYCHAR | IS_WIDE | IS_CHARBIN},
    {SQL_WVARCHAR, IS_ANYCHAR | IS_WIDE | IS_CHARBIN},
    {SQL_WLONGVARCHAR, IS_ANYCHAR | IS_WIDE | IS_CHARBIN | IS_LOB},
    {SQL_BINARY, IS_BINARY | IS_CHARBIN},
    {SQL_VARBINARY, IS_BINARY | IS_CHARBIN},
    {SQL_LONGVARBINARY, IS_BINARY | IS_CHARBIN | IS_LOB},
    {SQL_BIT, 0},
    {SQL_NUMERIC, IS_EXACT | IS_NUMERIC},
    {SQL_DECIMAL, IS_EXACT | IS_NUMERIC},
    {SQL_TINYINT, IS_INTEGER | IS_NUMERIC},
    {SQL_SMALLINT, IS_INTEGER | IS_NUMERIC},
    {SQL_INTEGER, IS_INTEGER | IS_NUMERIC},
    {SQL_BIGINT, IS_INTEGER | IS_NUMERIC},
    {SQL_REAL, IS_APPROX | IS_NUMERIC},
    {SQL_FLOAT, IS_APPROX | IS_NUMERIC},
    {SQL_DOUBLE, IS_APPROX | IS_NUMERIC},
    {SQL_DATE, IS_DATETIME},
    {SQL_TYPE_DATE, IS_DATETIME},
    {SQL_TIME, IS_DATETIME | IS_TIME},
    {SQL_TYPE_TIME, IS_DATETIME | IS_TIME},
    {SQL_TIMESTAMP, IS_DATETIME | IS_TIME},
    {SQL_TYPE_TIMESTAMP, IS_DATETIME | IS_TIME},
    {SQL_GUID, 0},
    {SQL_INTERVAL_YEAR, IS_INTERVAL},
    {SQL_INTERVAL_MINUTE_TO_SECOND, IS_INTERVAL},
    {SQL_INTERVAL_DAY_TO_SECOND, IS_INTERVAL},
    {0, 0},
    {100, 0},
    {114, 0},
    {-12, 0},
};

} // namespace

TEST_F(SqlDataTypeUtilitiesTest, CategoriesOfEachCode)
{
    for (const CategoryCase& c : kCategories)
    {
        SCOPED_TRACE(c.code);
        // Comparing with 0 turns the masked bit into a bool. The raw mask would not do: IS_BINARY
        // is 4, which does not equal true.
        EXPECT_EQ(0 != (c.categories & IS_ANYCHAR), m_utilities.IsAnyCharacterType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_APPROX), m_utilities.IsApproximateNumericType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_BINARY), m_utilities.IsBinaryType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_CHAR), m_utilities.IsCharacterType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_CHARBIN), m_utilities.IsCharacterOrBinaryType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_DATETIME), m_utilities.IsDatetimeType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_EXACT), m_utilities.IsExactNumericType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_INTEGER), m_utilities.IsIntegerType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_INTERVAL), m_utilities.IsIntervalType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_LOB), m_utilities.IsLOBType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_NUMERIC), m_utilities.IsNumericType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_TIME), m_utilities.IsTimeType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_WIDE), m_utilities.IsWideCharacterType(c.code));
        // The base class knows no custom types, so this holds for every row, whatever its bits.
        EXPECT_FALSE(m_utilities.IsSupportedCustomType(c.code));
    }
}

TEST(SqlDataTypeUtilitiesSubclassTest, CompositePredicatesFollowAnOverride)
{
    // A driver that counts its own code 200 as a character type.
    class Utilities : public SqlDataTypeUtilities
    {
    public:
        // Widens this one predicate and leaves all other codes to the base class.
        bool IsCharacterType(int16_t in_sqlType) const override
        {
            return (200 == in_sqlType) || SqlDataTypeUtilities::IsCharacterType(in_sqlType);
        }
    };
    Utilities utilities;
    // The override touches neither this predicate nor the next one, so both must reach the virtual
    // IsCharacterType. If they compared codes themselves, 200 would be missed.
    EXPECT_TRUE(utilities.IsAnyCharacterType(200));
    EXPECT_TRUE(utilities.IsCharacterOrBinaryType(200));
    // Shows that the override does not leak into unrelated categories.
    EXPECT_FALSE(utilities.IsNumericType(200));
}

TEST_F(SqlDataTypeUtilitiesTest, ColumnSizeOfFixedSizeCodes)
{
    struct Case
    {
        int16_t code;
        // Matters for SQL_BIGINT: the largest unsigned value, 18446744073709551615, has 20 digits,
        // and the largest signed one, 9223372036854775807, has 19.
        bool isUnsigned;
        // Zero means the helper offers no fixed size, as for SQL_FLOAT, times, timestamps,
        // variable-length types and unknown codes.
        uint32_t size;
    };
    // The interval sizes fit a two-digit leading field and six fraction digits: day to second is 2
    // + 1 + 8 + 7 = 18 for "dd hh:mm:ss.ffffff", and minute to second is 5 + 7 = 12. A GUID takes
    // 32 hex digits and 4 hyphens, which makes 36.
    const Case kCases[] = {
        {SQL_INTEGER, false, 10},
        {SQL_DATE, false, 10},
        {SQL_TYPE_DATE, false, 10},
        {SQL_SMALLINT, false, 5},
        {SQL_INTERVAL_YEAR_TO_MONTH, false, 5},
        {SQL_INTERVAL_DAY_TO_HOUR, false, 5},
        {SQL_INTERVAL_HOUR_TO_MINUTE, false, 5},
        {SQL_REAL, false, 7},
        {SQL_DOUBLE, false, 15},
        {SQL_INTERVAL_HOUR_TO_SECOND, false, 15},
        {SQL_INTERVAL_YEAR, false, 2},
        {SQL_INTERVAL_MINUTE, false, 2},
        {SQL_INTERVAL_SECOND, false, 9},
        {SQL_INTERVAL_DAY_TO_MINUTE, false, 8},
        {SQL_INTERVAL_DAY_TO_SECOND, false, 18},
        {SQL_INTERVAL_MINUTE_TO_SECOND, false, 12},
        {SQL_GUID, false, 36},
        {SQL_BIT, false, 1},
        {SQL_TINYINT, true, 3},
        {SQL_BIGINT, true, 20},
        {SQL_BIGINT, false, 19},
        {SQL_FLOAT, false, 0},
        {SQL_TYPE_TIME, false, 0},
        {SQL_TYPE_TIMESTAMP, false, 0},
        {SQL_VARCHAR, false, 0},
        {SQL_VARBINARY, false, 0},
        {0, false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.size, m_utilities.GetColumnSizeForSqlType(c.code, c.isUnsigned));
    }
}

TEST_F(SqlDataTypeUtilitiesTest, NamesOfCodes)
{
    // The older and newer date codes keep separate names, although both translate to the same ZOV
    // type.
    EXPECT_EQ(varav_wstring(L"SQL_DATE"), m_utilities.GetStringForSqlType(SQL_DATE));
    EXPECT_EQ(varav_wstring(L"SQL_TYPE_DATE"), m_utilities.GetStringForSqlType(SQL_TYPE_DATE));
    EXPECT_EQ(varav_wstring(L"SQL_WLONGVARCHAR"), m_utilities.GetStringForSqlType(SQL_WLONGVARCHAR));
    EXPECT_EQ(varav_wstring(L"SQL_INTERVAL_HOUR_TO_SECOND"),
              m_utilities.GetStringForSqlType(SQL_INTERVAL_HOUR_TO_SECOND));
    EXPECT_EQ(varav_wstring(L"UNKNOWN"), m_utilities.GetStringForSqlType(0));
    EXPECT_EQ(varav_wstring(L"UNKNOWN"), m_utilities.GetStringForSqlType(13));

    EXPECT_EQ(varav_wstring(L"ZOV_SQL_CHAR"), m_utilities.GetStringForZOVType(ZOV_SQL_CHAR));
    EXPECT_EQ(varav_wstring(L"ZOV_SQL_UBIGINT"), m_utilities.GetStringForZOVType(ZOV_SQL_UBIGINT));
    EXPECT_EQ(varav_wstring(L"ZOV_SQL_GUID"), m_utilities.GetStringForZOVType(ZOV_SQL_GUID));
    // A C type code gets the same name as ZOV_SQL_NOTYPE itself, so this name does not prove which
    // value was passed.
    EXPECT_EQ(varav_wstring(L"ZOV_SQL_NOTYPE"), m_utilities.GetStringForZOVType(ZOV_C_CHAR));
    EXPECT_EQ(varav_wstring(L"ZOV_SQL_NOTYPE"), m_utilities.GetStringForZOVType(ZOV_SQL_NOTYPE));
}

TEST_F(SqlDataTypeUtilitiesTest, NameMapRoundTripsEveryStandardCode)
{
    const int16_t kCodes[] = {
        SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR, SQL_BIT, SQL_TINYINT,
        SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT, SQL_REAL, SQL_FLOAT, SQL_DOUBLE, SQL_NUMERIC, SQL_DECIMAL,
        SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY, SQL_DATE, SQL_TIME, SQL_TIMESTAMP, SQL_TYPE_DATE,
        SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_GUID, SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, SQL_INTERVAL_DAY,
        SQL_INTERVAL_HOUR, SQL_INTERVAL_MINUTE, SQL_INTERVAL_SECOND, SQL_INTERVAL_YEAR_TO_MONTH,
        SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
        SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND,
    };
    // Pins the size of the list, so a code dropped by accident fails the test instead of shrinking
    // its coverage.
    ASSERT_EQ(39u, sizeof(kCodes) / sizeof(kCodes[0]));
    for (int16_t code : kCodes)
    {
        SCOPED_TRACE(code);
        // Goes from code to name and back. If two codes shared a name, at least one of them would
        // come back as the other.
        EXPECT_EQ(code, m_utilities.GetTypeForSqlTypeString(m_utilities.GetStringForSqlType(code)));
    }
    // Surrounding blanks and tabs are ignored, but case is not. The name UNKNOWN is not a way back
    // to a code and gives 0 like any other unknown name.
    EXPECT_EQ(SQL_INTEGER, m_utilities.GetTypeForSqlTypeString(varav_wstring(L"  SQL_INTEGER \t")));
    EXPECT_EQ(0, m_utilities.GetTypeForSqlTypeString(varav_wstring(L"sql_integer")));
    EXPECT_EQ(0, m_utilities.GetTypeForSqlTypeString(varav_wstring(L"UNKNOWN")));
    EXPECT_EQ(0, m_utilities.GetTypeForSqlTypeString(varav_wstring(L"")));
    EXPECT_EQ(0, m_utilities.GetTypeForSqlTypeString(varav_wstring()));
}

TEST_F(SqlDataTypeUtilitiesTest, TypeCodeTakesTheSignFromTheFlag)
{
    struct Case
    {
        int16_t code;
        // Holds a type, not a flag: the result expected when the signed argument is true. The next
        // field is the result for false.
        ZOVType isSigned;
        ZOVType isUnsigned;
    };
    // Only the four integer codes split by sign; the others give the same type for both flags.
    // SQL_DATE is folded into ZOV_SQL_TYPE_DATE, so the older code cannot be recovered from the
    // ZOV type.
    const Case kCases[] = {
        {SQL_TINYINT, ZOV_SQL_STINYINT, ZOV_SQL_UTINYINT},
        {SQL_SMALLINT, ZOV_SQL_SSMALLINT, ZOV_SQL_USMALLINT},
        {SQL_INTEGER, ZOV_SQL_SINTEGER, ZOV_SQL_UINTEGER},
        {SQL_BIGINT, ZOV_SQL_SBIGINT, ZOV_SQL_UBIGINT},
        {SQL_CHAR, ZOV_SQL_CHAR, ZOV_SQL_CHAR},
        {SQL_DATE, ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE},
        {SQL_GUID, ZOV_SQL_GUID, ZOV_SQL_GUID},
        {SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND},
        {0, ZOV_SQL_NOTYPE, ZOV_SQL_NOTYPE},
        {-12, ZOV_SQL_NOTYPE, ZOV_SQL_NOTYPE},
        {-28, ZOV_SQL_NOTYPE, ZOV_SQL_NOTYPE},
        {114, ZOV_SQL_NOTYPE, ZOV_SQL_NOTYPE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.isSigned, m_utilities.GetZOVTypeForSQLType(c.code, true));
        EXPECT_EQ(c.isUnsigned, m_utilities.GetZOVTypeForSQLType(c.code, false));
    }
}

TEST_F(SqlDataTypeUtilitiesTest, OleDbTypeCodes)
{
    struct Case
    {
        int16_t code;
        // Expected result when the signed argument is true; the next field is the one for false.
        int32_t isSigned;
        int32_t isUnsigned;
    };
    // The sign matters only for the integer codes, as with SQL_INTEGER giving 3 or 19. Of the
    // intervals listed, those with a seconds field give 129 like character types, while year and
    // minute give 3 like a signed integer under either flag. Unknown codes give 0.
    const Case kCases[] = {
        {SQL_CHAR, 129, 129},
        {SQL_LONGVARCHAR, 129, 129},
        {SQL_INTERVAL_SECOND, 129, 129},
        {SQL_INTERVAL_MINUTE_TO_SECOND, 129, 129},
        {SQL_NUMERIC, 131, 131},
        {SQL_DECIMAL, 14, 14},
        {SQL_INTEGER, 3, 19},
        {SQL_INTERVAL_YEAR, 3, 3},
        {SQL_INTERVAL_MINUTE, 3, 3},
        {SQL_SMALLINT, 2, 18},
        {SQL_FLOAT, 4, 4},
        {SQL_REAL, 4, 4},
        {SQL_DOUBLE, 5, 5},
        {SQL_TINYINT, 16, 17},
        {SQL_BIGINT, 20, 21},
        {SQL_BIT, 11, 11},
        {SQL_VARBINARY, 128, 128},
        {SQL_WVARCHAR, 130, 130},
        {SQL_DATE, 133, 133},
        {SQL_TYPE_DATE, 133, 133},
        {SQL_TIME, 134, 134},
        {SQL_TYPE_TIMESTAMP, 135, 135},
        {SQL_GUID, 72, 72},
        {0, 0, 0},
        {200, 0, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.isSigned, m_utilities.GetDBTYPEForSQLType(c.code, true));
        EXPECT_EQ(c.isUnsigned, m_utilities.GetDBTYPEForSQLType(c.code, false));
    }
}

TEST_F(SqlDataTypeUtilitiesTest, VerboseTypeAndIntervalCode)
{
    struct Case
    {
        int16_t concise;
        int16_t verbose;
        // Despite its name, this also carries the date, time and timestamp subcodes. It is 0 for
        // types that have no subcode.
        int16_t intervalCode;
    };
    // Date, time and interval codes split in two: SQL_INTERVAL_MINUTE_TO_SECOND, 113, becomes
    // SQL_INTERVAL with subcode 13, and SQL_TYPE_DATE, 91, becomes SQL_DATETIME with subcode 1.
    // Other codes come back unchanged with subcode 0. The plain numbers test the edges: 12 follows
    // SQL_TIMESTAMP at 11, 90 precedes SQL_TYPE_DATE, and 100 and 114 enclose the intervals.
    const Case kCases[] = {
        {SQL_DATE, SQL_DATETIME, SQL_CODE_DATE},
        {SQL_TYPE_DATE, SQL_DATETIME, SQL_CODE_DATE},
        {SQL_TIME, SQL_DATETIME, SQL_CODE_TIME},
        {SQL_TYPE_TIME, SQL_DATETIME, SQL_CODE_TIME},
        {SQL_TIMESTAMP, SQL_DATETIME, SQL_CODE_TIMESTAMP},
        {SQL_TYPE_TIMESTAMP, SQL_DATETIME, SQL_CODE_TIMESTAMP},
        {SQL_INTERVAL_YEAR, SQL_INTERVAL, SQL_CODE_YEAR},
        {SQL_INTERVAL_MONTH, SQL_INTERVAL, SQL_CODE_MONTH},
        {SQL_INTERVAL_SECOND, SQL_INTERVAL, SQL_CODE_SECOND},
        {SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL, SQL_CODE_DAY_TO_SECOND},
        {SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL, SQL_CODE_MINUTE_TO_SECOND},
        {SQL_CHAR, SQL_CHAR, 0},
        {SQL_GUID, SQL_GUID, 0},
        {12, 12, 0},
        {90, 90, 0},
        {100, 100, 0},
        {114, 114, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.concise);
        EXPECT_EQ(c.verbose, m_utilities.GetVerboseTypeFromConciseType(c.concise));
        EXPECT_EQ(c.intervalCode, m_utilities.GetIntervalCodeFromConciseType(c.concise));
    }
}
