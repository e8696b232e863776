/*
 * Compares the answers of SqlCDataTypeUtilities about C type codes with a table. Each row gives a
 * code, a mask of the categories it belongs to and its name, and the loop asks every category
 * question for every row. A bit that is not set is thus checked as a firm no. The questions about
 * custom types and fields expect the same answer for all rows.
 */
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace
{

// One bit for each question, so a type can belong to several categories at once, as the time codes
// do. The last bit stands for RequiresPrecision and not for a kind of data.
enum : unsigned
{
    IS_CHARBIN = 1 << 0,
    IS_APPROX = 1 << 1,
    IS_EXACT = 1 << 2,
    IS_DATETIME = 1 << 3,
    IS_INTEGER = 1 << 4,
    IS_INTERVAL = 1 << 5,
    IS_TIME = 1 << 6,
    IS_PRECISION = 1 << 7
};

struct Case
{
    int16_t code;
    unsigned categories;
    const wchar_t* name;
};

// Only SQL_C_NUMERIC counts as exact; the integer types have a category of their own. Codes that
// have no category, such as 0 or -30, still require precision, whereas SQL_C_DEFAULT and the
// character, integer and date codes do not.
const Case kCases[] = {
    {SQL_C_CHAR, IS_CHARBIN, L"SQL_C_CHAR"},
    {SQL_C_WCHAR, IS_CHARBIN, L"SQL_C_WCHAR"},
    {SQL_C_BINARY, IS_CHARBIN, L"SQL_C_BINARY"},
    {SQL_C_BIT, IS_PRECISION, L"SQL_C_BIT"},
    {SQL_C_NUMERIC, IS_EXACT | IS_PRECISION, L"SQL_C_NUMERIC"},
    {SQL_C_FLOAT, IS_APPROX | IS_PRECISION, L"SQL_C_FLOAT"},
    {SQL_C_DOUBLE, IS_APPROX | IS_PRECISION, L"SQL_C_DOUBLE"},
    {SQL_C_LONG, IS_INTEGER, L"SQL_C_LONG"},
    {SQL_C_SHORT, IS_INTEGER, L"SQL_C_SHORT"},
    {SQL_C_TINYINT, IS_INTEGER, L"SQL_C_TINYINT"},
    {SQL_C_STINYINT, IS_INTEGER, L"SQL_C_STINYINT"},
    {SQL_C_UTINYINT, IS_INTEGER, L"SQL_C_UTINYINT"},
    {SQL_C_SSHORT, IS_INTEGER, L"SQL_C_SSHORT"},
    {SQL_C_USHORT, IS_INTEGER, L"SQL_C_USHORT"},
    {SQL_C_SLONG, IS_INTEGER, L"SQL_C_SLONG"},
    {SQL_C_ULONG, IS_INTEGER, L"SQL_C_ULONG"},
    {SQL_C_SBIGINT, IS_INTEGER, L"SQL_C_SBIGINT"},
    {SQL_C_UBIGINT, IS_INTEGER, L"SQL_C_UBIGINT"},
    // The ODBC 2 date code is no date/time type here.
    {SQL_C_DATE, 0, L"SQL_C_DATE"},
    {SQL_C_TYPE_DATE, IS_DATETIME, L"SQL_C_TYPE_DATE"},
    {SQL_C_TIME, IS_DATETIME | IS_TIME | IS_PRECISION, L"SQL_C_TIME"},
    {SQL_C_TYPE_TIME, IS_DATETIME | IS_TIME | IS_PRECISION, L"SQL_C_TYPE_TIME"},
    {SQL_C_TIMESTAMP, IS_DATETIME | IS_TIME | IS_PRECISION, L"SQL_C_TIMESTAMP"},
    {SQL_C_TYPE_TIMESTAMP, IS_DATETIME | IS_TIME | IS_PRECISION, L"SQL_C_TYPE_TIMESTAMP"},
    {SQL_C_INTERVAL_YEAR, IS_INTERVAL | IS_PRECISION, L"SQL_C_INTERVAL_YEAR"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, IS_INTERVAL | IS_PRECISION, L"SQL_C_INTERVAL_DAY_TO_SECOND"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, IS_INTERVAL | IS_PRECISION, L"SQL_C_INTERVAL_MINUTE_TO_SECOND"},
    // No name: shown as the code.
    {SQL_C_GUID, IS_PRECISION, L"-11"},
    {SQL_C_DEFAULT, 0, L"99"},
    {0, IS_PRECISION, L"0"},
    {16384, IS_PRECISION, L"16384"},
    {-30, IS_PRECISION, L"-30"},
};

} // namespace

TEST(SqlCDataTypeUtilitiesTest, CategoriesNamesAndPrecision)
{
    SqlCDataTypeUtilities utilities;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        // The comparison with 0 turns the masked bit into a bool. For SQL_C_BIT the mask is 128,
        // so 128 & 1 is 0 and the answer must be false.
        EXPECT_EQ(0 != (c.categories & IS_CHARBIN), utilities.IsCharacterOrBinaryType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_APPROX), utilities.IsApproximateNumericType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_EXACT), utilities.IsExactNumericType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_DATETIME), utilities.IsDatetimeType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_INTEGER), utilities.IsIntegerType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_INTERVAL), utilities.IsIntervalType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_TIME), utilities.IsTimeType(c.code));
        EXPECT_EQ(0 != (c.categories & IS_PRECISION), utilities.RequiresPrecision(c.code));
        EXPECT_EQ(varav_wstring(c.name), utilities.GetStringForCType(c.code));
        // Holds for the driver-defined code 16384 too: custom types are refused unless a derived
        // class overrides this method.
        EXPECT_FALSE(utilities.IsSupportedCustomType(c.code));
        EXPECT_FALSE(utilities.IsSupportedCustomMetadataField(c.code, 1));
    }
    // Takes only a field number, so it stands outside the loop. It names a type even though field
    // 1 was refused for every code above.
    EXPECT_EQ(ATTR_UINT32, utilities.GetCustomMetadataFieldType(1));
}
