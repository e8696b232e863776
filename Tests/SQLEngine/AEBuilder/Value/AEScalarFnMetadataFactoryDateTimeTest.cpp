// The date and time functions of the catalogue over argument lists built by hand: the shapes the
// parser never writes (a keyword that is no interval keyword, a list with no element, a field
// that is no literal) and the literal checks, each call typed, built into a node and checked as
// the function builder does it.
#include "AEBuilder/Value/AEScalarFnFactoryTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnFactoryTest
{
namespace
{

const FactoryCase kDateTimeFactoryCases[] = {
    // Without arguments: empty parentheses (no list) and a list of no element alike.
    {"NOW", SQLEngine::SE_SCALAR_FN_NOW, {}, "SQL_TYPE_TIMESTAMP(26, 6, 0); expects"},
    {"NOW", SQLEngine::SE_SCALAR_FN_NOW, {"<empty>"}, "SQL_TYPE_TIMESTAMP(26, 6, 0); expects"},
    {"NOW", SQLEngine::SE_SCALAR_FN_NOW, {"dt"}, "error InvalidScalarFnArgCount 42000: NOW"},
    {"curdate", SQLEngine::SE_SCALAR_FN_CURDATE, {}, "SQL_TYPE_DATE(10, 0, 0); expects"},
    {"curdate", SQLEngine::SE_SCALAR_FN_CURDATE, {"dt"}, "error InvalidScalarFnArgCount 42000: CURDATE"},
    {"CURRENT_TIME", SQLEngine::SE_SCALAR_FN_CURRENT_TIME, {}, "SQL_TYPE_TIME(8, 0, 0); expects"},
    // A precision: a literal's, else nine; one the type cannot take is refused as an SQL error.
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#3"},
     "SQL_TYPE_TIMESTAMP(26, 3, 0); expects SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"?"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"i"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#9"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#12"},
     "error MaxPrecisionExceeded 22003: 12, 9"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#2147483647"},
     "error MaxPrecisionExceeded 22003: 2147483647, 9"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"-#1"},
     "error ScalarFnRangeError 22003: CURRENT_TIMESTAMP"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#4294967296"},
     "error ScalarFnIntegerLiteralConvError 22018: 4294967296"},
    {"CURRENT_TIMESTAMP",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIMESTAMP_1,
     {"#1.5"},
     "error ScalarFnIntegerLiteralConvError 22018: 1.5"},
    {"CURRENT_TIME",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIME_1,
     {"#0"},
     "SQL_TYPE_TIME(8, 0, 0); expects SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIME",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIME_1,
     {"#10"},
     "error MaxPrecisionExceeded 22003: 10, 9"},
    {"CURRENT_TIME",
     SQLEngine::SE_SCALAR_FN_CURRENT_TIME_1,
     {"dt"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, CURRENT_TIME1"},
    // Date parts: a literal argument must read as a timestamp, except for MONTH, MONTHNAME,
    // QUARTER and YEAR; a number is no date for any of them (it would convert to text, which then
    // reads as no timestamp on the first row).
    {"DAYNAME",
     SQLEngine::SE_SCALAR_FN_DAYNAME,
     {"dt"},
     "SQL_WCHAR(64, 0, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"MONTHNAME",
     SQLEngine::SE_SCALAR_FN_MONTHNAME,
     {"'May'"},
     "SQL_WCHAR(64, 0, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"MONTHNAME",
     SQLEngine::SE_SCALAR_FN_MONTHNAME,
     {"#5"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, MONTHNAME"},
    {"DAYOFMONTH",
     SQLEngine::SE_SCALAR_FN_DAYOFMONTH,
     {"#5"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, DAYOFMONTH"},
    {"DAYOFMONTH",
     SQLEngine::SE_SCALAR_FN_DAYOFMONTH,
     {"-#5"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, DAYOFMONTH"},
    {"DAYOFMONTH",
     SQLEngine::SE_SCALAR_FN_DAYOFMONTH,
     {"'5'"},
     "error ScalarFnLiteralConvError 22018: 5"},
    {"DAYOFMONTH",
     SQLEngine::SE_SCALAR_FN_DAYOFMONTH,
     {"'2024-02-29'"},
     "SQL_INTEGER(10, 10, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"YEAR",
     SQLEngine::SE_SCALAR_FN_YEAR,
     {"#5"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, YEAR"},
    {"YEAR",
     SQLEngine::SE_SCALAR_FN_YEAR,
     {"i"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 1, YEAR"},
    {"QUARTER",
     SQLEngine::SE_SCALAR_FN_QUARTER,
     {"'spring'"},
     "SQL_INTEGER(10, 10, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"HOUR",
     SQLEngine::SE_SCALAR_FN_HOUR,
     {"'10:11:12.5'"},
     "SQL_INTEGER(10, 10, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"SECOND",
     SQLEngine::SE_SCALAR_FN_SECOND,
     {"'10:11:12.1234567891'"},
     "error ScalarFnLiteralConvError 22018: 10:11:12.1234567891"},
    {"WEEK",
     SQLEngine::SE_SCALAR_FN_WEEK,
     {"?"},
     "SQL_INTEGER(10, 10, 0); expects SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"WEEK_ISO",
     SQLEngine::SE_SCALAR_FN_WEEK_ISO,
     {"dt", "dt"},
     "error InvalidScalarFnArgCount 42000: WEEK_ISO"},
    // EXTRACT: the field names the result, the value's type the precision of a second.
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:second", "ts6"},
     "SQL_NUMERIC(38, 8, 6); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "'2020-01-01 10:11:12.345'"},
     "SQL_NUMERIC(38, 5, 3); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 3, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "v40"},
     "SQL_NUMERIC(38, 11, 9); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 9, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "is4_3"},
     "SQL_NUMERIC(38, 7, 3); expects SQL_CHAR(256, 1, 0), SQL_INTERVAL_SECOND(4, 3, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "ids2_3"},
     "SQL_NUMERIC(38, 5, 3); expects SQL_CHAR(256, 1, 0), SQL_INTERVAL_DAY_TO_SECOND(2, 3, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "dt"},
     "SQL_NUMERIC(38, 2, 0); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 0, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "?"},
     "SQL_NUMERIC(38, 11, 9); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 9, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:YEAR", "ts6"},
     "SQL_INTEGER(10, 10, 0); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 6, 0)"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:YEAR", "i"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 2, EXTRACT"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:YEAR", "'2020-13-45'"},
     "error ScalarFnLiteralConvError 22018: 2020-13-45"},
    {"EXTRACT",
     SQLEngine::SE_SCALAR_FN_EXTRACT,
     {"kw:SECOND", "'1.0000000000000000000000000000000001'"},
     "error ScalarFnLiteralConvError 22018: 1.0000000000000000000000000000000001"},
    {"EXTRACT", SQLEngine::SE_SCALAR_FN_EXTRACT, {"ts6"}, "error InvalidScalarFnArgCount 42000: EXTRACT"},
    // TIMESTAMPADD: the timestamp's precision, a character literal's written digits, nine for a
    // fraction of a second; the amount is read as a 32-bit integer.
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:sql_tsi_day", "#1", "ts3"},
     "SQL_TYPE_TIMESTAMP(26, 3, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 3, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_FRAC_SECOND", "#1", "ts3"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 3, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "'2020-01-01 10:00:00.12'"},
     "SQL_TYPE_TIMESTAMP(26, 2, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 2, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "'2020-01-01'"},
     "SQL_TYPE_TIMESTAMP(26, 0, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 0, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "'2020-01-01 10:00:00.x'"},
     "error ScalarFnLiteralConvError 22018: 2020-01-01 10:00:00.x"},
    // Text, whose precision field says nothing of a fraction: all nine digits. A GUID is no
    // timestamp at all.
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "g"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_GUID, 3, TIMESTAMPADD"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "v40"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1", "?"},
     "SQL_TYPE_TIMESTAMP(26, 9, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#2147483647", "ts3"},
     "SQL_TYPE_TIMESTAMP(26, 3, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 3, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "-#2147483647", "ts3"},
     "SQL_TYPE_TIMESTAMP(26, 3, 0); expects SQL_CHAR(256, 1, 0), SQL_BIGINT(19, 19, 0), "
     "SQL_TYPE_TIMESTAMP(26, 3, 0)"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#2147483648", "ts3"},
     "error ScalarFnIntegerLiteralConvError 22018: 2147483648"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#99999999999999999999", "ts3"},
     "error ScalarFnIntegerLiteralConvError 22018: 99999999999999999999"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1.5", "ts3"},
     "error ScalarFnIntegerLiteralConvError 22018: 1.5"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "dt", "ts3"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 2, TIMESTAMPADD"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_MILLISECOND", "#1", "ts3"},
     "error InvalidFirstArgForTSAddFn 42000:"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"'SQL_TSI_DAYS'", "#1", "ts3"},
     "error InvalidFirstArgForTSAddFn 42000:"},
    {"TIMESTAMPADD",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
     {"kw:SQL_TSI_DAY", "#1"},
     "error InvalidScalarFnArgCount 42000: TIMESTAMPADD"},
    // TIMESTAMPDIFF: always BIGINT over two timestamps of nine digits.
    {"TIMESTAMPDIFF",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
     {"kw:SQL_TSI_SECOND", "ts3", "dt"},
     "SQL_BIGINT(19, 19, 0); expects SQL_CHAR(256, 1, 0), SQL_TYPE_TIMESTAMP(26, 9, 0), "
     "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
    {"TIMESTAMPDIFF",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
     {"kw:SQL_TSI_SECOND", "ts3", "'yesterday'"},
     "error ScalarFnLiteralConvError 22018: yesterday"},
    {"TIMESTAMPDIFF",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
     {"kw:SQL_TSI_MILLISECOND", "ts3", "dt"},
     "error InvalidFirstArgForTSDiffFn 42000:"},
    // A number or a binary value converts to a character string, yet is no date or time: the
    // date and time kinds take text, never what converts to it.
    {"TIMESTAMPDIFF",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
     {"kw:SQL_TSI_SECOND", "i", "bin"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 2, TIMESTAMPDIFF"},
    {"TIMESTAMPDIFF",
     SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
     {"kw:SQL_TSI_SECOND", "ts3", "bin"},
     "error IncompatibleArgTypeForScalarFn 22018: SQL_BINARY, 3, TIMESTAMPDIFF"},
};

TEST(AEScalarFnMetadataFactoryDateTimeTest, CallsAreTypedOrRefusedAsTheirRowsSay)
{
    for (const FactoryCase& c : kDateTimeFactoryCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        EXPECT_EQ(c.m_expected, FactoryCallDumpOrError(c));
    }
}

// The keyword or EXTRACT field is a literal in every tree the builder makes; anything else is an
// internal error, not an SQL one.
TEST(AEScalarFnMetadataFactoryDateTimeTest, AKeywordThatIsNoLiteralIsAnInternalError)
{
    const FactoryCase kCases[] = {
        {"EXTRACT", SQLEngine::SE_SCALAR_FN_EXTRACT, {"v40", "ts6"}, ""},
        {"TIMESTAMPADD", SQLEngine::SE_SCALAR_FN_TIMESTAMPADD, {"v40", "#1", "ts3"}, ""},
        {"TIMESTAMPDIFF", SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF, {"v40", "ts3", "ts3"}, ""},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        EXPECT_EQ(0u, FactoryCallDumpOrError(c).find("error InvalidArgument "));
    }
}

TEST(AEScalarFnMetadataFactoryDateTimeTest, DayAndMonthNamesDescribeAWideColumnOf64)
{
    for (SQLEngine::SEScalarFnID id : {SQLEngine::SE_SCALAR_FN_DAYNAME, SQLEngine::SE_SCALAR_FN_MONTHNAME})
    {
        SCOPED_TRACE(id);
        SharedPtr<SQLEngine::AEValueExpr> call = FactoryCall({"DAYNAME", id, {"dt"}, ""});
        EXPECT_EQ(128u, call->GetMetadata()->GetOctetLength());
        EXPECT_EQ(Support::ENC_UTF16_LE, call->GetMetadata()->GetEncoding());
        EXPECT_EQ(64u, call->GetColumnMetadata()->m_columnLength);
        EXPECT_EQ(0, call->GetColumnMetadata()->m_collatingCoercibility);
        EXPECT_EQ(64u, call->GetColumnSize());
    }
}

// A parameter is typed by what the call expects of it, and only once the call exists: asking it
// earlier would fix it as an INTEGER.
TEST(AEScalarFnMetadataFactoryDateTimeTest, AParameterTakesTheTimestampExpectedOfIt)
{
    const FactoryCase kCases[] = {
        {"EXTRACT", SQLEngine::SE_SCALAR_FN_EXTRACT, {"kw:SECOND", "?"}, "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
        {"TIMESTAMPADD",
         SQLEngine::SE_SCALAR_FN_TIMESTAMPADD,
         {"kw:SQL_TSI_DAY", "#1", "?"},
         "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
        {"TIMESTAMPDIFF",
         SQLEngine::SE_SCALAR_FN_TIMESTAMPDIFF,
         {"kw:SQL_TSI_DAY", "ts3", "?"},
         "SQL_TYPE_TIMESTAMP(26, 9, 0)"},
        {"YEAR", SQLEngine::SE_SCALAR_FN_YEAR, {"?"}, "SQL_TYPE_TIMESTAMP(26, 6, 0)"},
        {"CURRENT_TIME", SQLEngine::SE_SCALAR_FN_CURRENT_TIME_1, {"?"}, "SQL_INTEGER(10, 10, 0)"},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        SharedPtr<SQLEngine::AEValueExpr> call = FactoryCall(c);
        SQLEngine::AEValueList* arguments = call->GetAsScalarFn()->GetArguments();
        SQLEngine::AEValueExpr* parameter = arguments->GetElement(arguments->GetChildCount() - 1);
        EXPECT_EQ(c.m_expected, FactoryTypeText(*parameter->GetMetadata()));
        // Typing the call again changes nothing.
        EXPECT_FALSE(call->UpdateMetadata(nullptr));
    }
}

} // namespace
} // namespace AEScalarFnFactoryTest
} // namespace Tests
} // namespace Varav
