// TIMESTAMPADD and TIMESTAMPDIFF: the calendar moves and differences of every interval keyword,
// the month-end rule, the year limits, 64-bit overflow, NULL arguments and the factory's choice.
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampAddFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampDiffFn.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Support::ZOVTimestamp;
using Varav::Tests::ETValueTest::CatchETError;
using Varav::Tests::ETValueTest::CaughtETError;

namespace ETTimestampFnTest
{

// The extreme counts separate two kinds of failure: a result outside the calendar, and arithmetic
// that no longer fits 64 bits.
const int64_t MAX64 = std::numeric_limits<int64_t>::max();
const int64_t MIN64 = std::numeric_limits<int64_t>::min();

// A timestamp given by its fields.
struct Stamp
{
    // Signed, because years before AD 1 are negative: -1 is 1 BC. The tables fill these fields by
    // position, so their order must stay year to fraction.
    int16_t y;
    uint16_t mo, d, h, mi, s;
    // Nanoseconds, so 500000000 is half a second.
    uint32_t f;

    ZOVTimestamp Get() const { return ZOVTimestamp(y, mo, d, h, mi, s, f); }
};

// Prints all seven fields without padding, so a mismatch in one of them shows in the failure text.
// The fraction is a plain count: 5 nanoseconds prints as ".5", which is not half a second.
std::string Show(const ZOVTimestamp& in_value)
{
    return std::to_string(in_value.year) + "-" + std::to_string(in_value.month) + "-" +
           std::to_string(in_value.day) + " " + std::to_string(in_value.hour) + ":" +
           std::to_string(in_value.minute) + ":" + std::to_string(in_value.second) + "." +
           std::to_string(in_value.fraction);
}

// Builds a new call with the arguments in SQL order, keyword, count, start, and evaluates it once.
// The keyword type is a parameter so that narrow and wide text can both be tried. Errors are not
// caught here; tests that expect one wrap the call in CatchETError.
ETScalarFnResult RunAdd(int16_t in_keywordType, const std::string& in_keyword, int64_t in_count,
                        const Stamp& in_start)
{
    ETScalarFnCall call;
    call.Text(in_keywordType, in_keyword)
        .Value<int64_t>(SQL_BIGINT, in_count)
        .Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, in_start.Get());
    return call.Run<ETTimestampAddFn>(SQL_TYPE_TIMESTAMP);
}

// The result is end minus start, so it is positive when in_end is the later one.
ETScalarFnResult RunDiff(const std::string& in_keyword, const Stamp& in_start, const Stamp& in_end)
{
    ETScalarFnCall call;
    call.Text(SQL_VARCHAR, in_keyword)
        .Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, in_start.Get())
        .Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, in_end.Get());
    return call.Run<ETTimestampDiffFn>(SQL_BIGINT);
}

} // namespace ETTimestampFnTest

using namespace ETTimestampFnTest;

// Each row is evaluated through a node of its own and compared field by field in printed form. The
// rows cover both directions for each unit, along with carries over month, year and era
// boundaries.
TEST(ETTimestampAddFnTest, MovesByEveryUnit)
{
    struct Case
    {
        int16_t m_keywordType;
        const char* m_keyword;
        int64_t m_count;
        Stamp m_start;
        Stamp m_expected;
    };
    // Quarters move by 3 months and weeks by 7 days. The largest month count follows from 9998
    // years * 12 + 11 = 119987, which leads from January of year 1 to December 9999. For the least
    // nanosecond count, the start's 999999999 is added first: the sum is -9223372036 whole seconds
    // plus 145224191 nanoseconds, so the fraction stays positive while the seconds go back.
    const Case cases[] = {
        // The month-end rule: the day is kept within the new month.
        {SQL_CHAR, "SQL_TSI_MONTH", 1, {2000, 1, 31, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR,
         "SQL_TSI_MONTH",
         1,
         {1999, 1, 31, 13, 14, 15, 500000000},
         {1999, 2, 28, 13, 14, 15, 500000000}},
        {SQL_CHAR, "SQL_TSI_MONTH", 12, {2000, 12, 15, 0, 0, 0, 0}, {2001, 12, 15, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MONTH", -13, {2000, 1, 15, 0, 0, 0, 0}, {1998, 12, 15, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MONTH", -1, {2000, 3, 31, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MONTH", 0, {2000, 1, 31, 1, 2, 3, 4}, {2000, 1, 31, 1, 2, 3, 4}},
        {SQL_CHAR, "SQL_TSI_MONTH", 119987, {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 1, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_YEAR", 1, {2000, 2, 29, 0, 0, 0, 0}, {2001, 2, 28, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_YEAR", -1, {2000, 2, 29, 8, 0, 0, 0}, {1999, 2, 28, 8, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_YEAR", 4, {2000, 2, 29, 0, 0, 0, 0}, {2004, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_YEAR", 9998, {1, 1, 1, 0, 0, 0, 0}, {9999, 1, 1, 0, 0, 0, 0}},
        // There is no year 0: a year after 1 BC is AD 1.
        {SQL_CHAR, "SQL_TSI_YEAR", 1, {-1, 6, 1, 0, 0, 0, 0}, {1, 6, 1, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MONTH", 1, {-1, 12, 15, 0, 0, 0, 0}, {1, 1, 15, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", 1, {-1, 12, 31, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_SECOND", 1, {-1, 12, 31, 23, 59, 59, 0}, {1, 1, 1, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_QUARTER", 1, {2024, 11, 30, 0, 0, 0, 0}, {2025, 2, 28, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_QUARTER", -1, {2000, 5, 31, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_QUARTER", 4, {2023, 8, 31, 0, 0, 0, 0}, {2024, 8, 31, 0, 0, 0, 0}},
        // 1900 is no leap year, 2000 is.
        {SQL_CHAR, "SQL_TSI_DAY", 1, {1900, 2, 28, 0, 0, 0, 0}, {1900, 3, 1, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", 1, {2000, 2, 28, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", 1, {1999, 12, 31, 23, 0, 0, 0}, {2000, 1, 1, 23, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", -1, {2000, 3, 1, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", 3652058, {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY", -3652058, {9999, 12, 31, 5, 6, 7, 8}, {1, 1, 1, 5, 6, 7, 8}},
        {SQL_CHAR, "SQL_TSI_WEEK", 1, {2024, 2, 26, 0, 0, 0, 0}, {2024, 3, 4, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_WEEK", -1, {2000, 3, 6, 0, 0, 0, 0}, {2000, 2, 28, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_HOUR", 25, {2000, 2, 28, 23, 30, 0, 0}, {2000, 3, 1, 0, 30, 0, 0}},
        {SQL_CHAR, "SQL_TSI_HOUR", -24, {2000, 3, 1, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MINUTE", -61, {2000, 1, 1, 0, 30, 0, 0}, {1999, 12, 31, 23, 29, 0, 0}},
        {SQL_CHAR, "SQL_TSI_MINUTE", 1440, {2023, 12, 31, 12, 0, 0, 7}, {2024, 1, 1, 12, 0, 0, 7}},
        {SQL_CHAR, "SQL_TSI_SECOND", -1, {2000, 1, 1, 0, 0, 0, 0}, {1999, 12, 31, 23, 59, 59, 0}},
        {SQL_CHAR, "SQL_TSI_SECOND", 31536000, {2001, 1, 1, 0, 0, 0, 0}, {2002, 1, 1, 0, 0, 0, 0}},
        {SQL_CHAR,
         "SQL_TSI_FRAC_SECOND",
         1500000000,
         {2000, 1, 1, 0, 0, 0, 800000000},
         {2000, 1, 1, 0, 0, 2, 300000000}},
        {SQL_CHAR,
         "SQL_TSI_FRAC_SECOND",
         -1,
         {2000, 1, 1, 0, 0, 0, 0},
         {1999, 12, 31, 23, 59, 59, 999999999}},
        {SQL_CHAR, "SQL_TSI_FRAC_SECOND", 1, {2000, 1, 1, 0, 0, 0, 999999999}, {2000, 1, 1, 0, 0, 1, 0}},
        // 64 bits of nanoseconds span some 292 years either way.
        {SQL_CHAR,
         "SQL_TSI_FRAC_SECOND",
         MAX64,
         {2000, 1, 1, 0, 0, 0, 0},
         {2292, 4, 10, 23, 47, 16, 854775807}},
        {SQL_CHAR,
         "SQL_TSI_FRAC_SECOND",
         MIN64,
         {2000, 1, 1, 0, 0, 0, 999999999},
         {1707, 9, 22, 0, 12, 44, 145224191}},
        // Keywords ignore case and the blanks of a fixed-length value; wide keywords read alike.
        {SQL_CHAR, "sql_tsi_day", 1, {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 2, 0, 0, 0, 0}},
        {SQL_CHAR, "SQL_TSI_DAY   ", 2, {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 3, 0, 0, 0, 0}},
        {SQL_WVARCHAR, "Sql_Tsi_Hour", 1, {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 1, 0, 0, 0}},
        {SQL_WCHAR, "SQL_TSI_QUARTER", 2, {2000, 8, 31, 0, 0, 0, 0}, {2001, 2, 28, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_keyword) + " " + std::to_string(c.m_count) + " " +
                     Show(c.m_start.Get()));
        const ETScalarFnResult result = RunAdd(c.m_keywordType, c.m_keyword, c.m_count, c.m_start);
        // A NULL result has no timestamp to read, so the test stops before As is called.
        ASSERT_FALSE(result.m_isNull);
        EXPECT_EQ(Show(c.m_expected.Get()), Show(result.As<ZOVTimestamp>()));
    }
}

// Two errors share SQLSTATE 22003. When the arithmetic fits 64 bits but the result leaves years 1
// to 9999, the error names a year; when it does not fit, the error names the function instead.
TEST(ETTimestampAddFnTest, RefusesYearsOutsideTheCalendarAndCountsBeyond64Bits)
{
    struct Case
    {
        const char* m_keyword;
        int64_t m_count;
        Stamp m_start;
        const char* m_key;
        // The single parameter expected in the error: a year as text, or the function name.
        const char* m_param;
    };
    const char* year = "ScalarFnYearRangeError";
    const char* range = "ScalarFnRangeError";
    // Month, quarter and year moves name the exact year reached, so 9999 plus 100 years gives
    // 10099. Day and time moves name just 10000 or -1 when they leave the calendar. To skip year
    // 0, years are counted with 1 BC as 0 and then shifted: 2000 - 2001 = -1 is named -2. For
    // MIN64 months from December 2000, the month number 2000 * 12 + 11 = 24011 is added, the sum
    // divided by 12 rounds down to -768614336404562650, and the shift gives the last digit 1.
    const Case cases[] = {
        {"SQL_TSI_DAY", 1, {9999, 12, 31, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_DAY", -1, {1, 1, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_DAY", 4000000, {2000, 1, 1, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_WEEK", 1, {9999, 12, 25, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_HOUR", 1, {9999, 12, 31, 23, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_MINUTE", -1, {1, 1, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_SECOND", 1, {9999, 12, 31, 23, 59, 59, 0}, year, "10000"},
        {"SQL_TSI_FRAC_SECOND", 1, {9999, 12, 31, 23, 59, 59, 999999999}, year, "10000"},
        {"SQL_TSI_FRAC_SECOND", -1, {1, 1, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_MONTH", 1, {9999, 12, 1, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_MONTH", -1, {1, 1, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_QUARTER", 1, {9999, 10, 1, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_YEAR", 1, {9999, 6, 1, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_YEAR", 100, {9999, 1, 1, 0, 0, 0, 0}, year, "10099"},
        // Results before AD 1 are refused too; the year named skips year 0.
        {"SQL_TSI_YEAR", -1, {1, 6, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_YEAR", -2001, {2000, 1, 1, 0, 0, 0, 0}, year, "-2"},
        {"SQL_TSI_MONTH", -1, {-1, 6, 1, 0, 0, 0, 0}, year, "-1"},
        // A day-time move from before AD 1 that stays there names the year it starts from.
        {"SQL_TSI_DAY", -1, {-5, 6, 1, 0, 0, 0, 0}, year, "-5"},
        {"SQL_TSI_HOUR", 1, {-5, 6, 1, 0, 0, 0, 0}, year, "-5"},
        // Counts far beyond the calendar but inside 64 bits name the year they reach.
        {"SQL_TSI_SECOND", MAX64, {2000, 1, 1, 0, 0, 0, 0}, year, "10000"},
        {"SQL_TSI_DAY", MIN64, {2000, 1, 1, 0, 0, 0, 0}, year, "-1"},
        {"SQL_TSI_MONTH", MIN64, {2000, 12, 1, 0, 0, 0, 0}, year, "-768614336404562651"},
        {"SQL_TSI_YEAR", MIN64, {2000, 1, 1, 0, 0, 0, 0}, year, "-9223372036854773809"},
        // Products and sums beyond 64 bits are refused, never wrapped into a calendar date.
        {"SQL_TSI_WEEK", MAX64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_WEEK", MIN64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_WEEK", MAX64 / 7 + 1, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_QUARTER", MAX64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_QUARTER", MIN64 / 3 - 1, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_FRAC_SECOND", MAX64, {2000, 1, 1, 0, 0, 0, 1}, range, "TIMESTAMPADD"},
        {"SQL_TSI_SECOND", MAX64, {2000, 1, 1, 0, 0, 1, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_MINUTE", MAX64, {2000, 1, 1, 0, 1, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_HOUR", MAX64, {2000, 1, 1, 1, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_DAY", MAX64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_MONTH", MAX64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        {"SQL_TSI_YEAR", MAX64, {2000, 1, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
        // The year before 1 BC plus the least count: the year to name is below 64 bits.
        {"SQL_TSI_YEAR", MIN64, {-1, 6, 1, 0, 0, 0, 0}, range, "TIMESTAMPADD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_keyword) + " " + std::to_string(c.m_count) + " " +
                     Show(c.m_start.Get()));
        // The whole evaluation runs inside the lambda, so an error raised while building the node
        // or while reading it is caught alike.
        const CaughtETError error =
            CatchETError([&] { RunAdd(SQL_CHAR, c.m_keyword, c.m_count, c.m_start); });
        EXPECT_EQ(c.m_key, error.m_key);
        EXPECT_EQ("22003", error.m_sqlState);
        // The list must hold one entry before its first element is read, so this check ends the
        // test on failure.
        ASSERT_EQ(1u, error.m_params.size());
        EXPECT_EQ(c.m_param, error.m_params[0]);
    }
}

// Keywords must match in full. A leading blank is refused, although trailing blanks are accepted
// in MovesByEveryUnit, and near misses such as a plural or a missing prefix are not taken for the
// unit they resemble.
TEST(ETTimestampAddFnTest, RefusesUnknownKeywords)
{
    const char* keywords[] = {"SQL_TSI_DAYS", "DAY", "", "SQL_TSI_", " SQL_TSI_DAY", "SQL_TSI_MILLISECOND"};
    for (const char* keyword : keywords)
    {
        SCOPED_TRACE(keyword);
        // The count and the start are valid, which leaves the keyword as the only reason to refuse
        // the call.
        const CaughtETError error =
            CatchETError([&] { RunAdd(SQL_CHAR, keyword, 1, {2000, 1, 1, 0, 0, 0, 0}); });
        EXPECT_EQ("InvalidFirstArgForTSAddFn", error.m_key);
        EXPECT_EQ("42000", error.m_sqlState);
        // The error carries no parameters, so the rejected keyword is not repeated in it.
        EXPECT_TRUE(error.m_params.empty());
    }
}

TEST(ETTimestampAddFnTest, ANullArgumentGivesNullAfterEveryArgumentIsRead)
{
    // An invalid keyword does not matter when an argument is NULL.
    for (int nullAt = 0; nullAt < 3; ++nullAt)
    {
        // Names the position of the NULL argument in a failure: 0 is the keyword, 1 the count and
        // 2 the start.
        SCOPED_TRACE(nullAt);
        // The call is put together by hand rather than through RunAdd, because the test needs the
        // argument objects to count their reads.
        ETScalarFnCall call;
        (0 == nullAt) ? call.Null(SQL_CHAR) : call.Text(SQL_CHAR, "bogus");
        (1 == nullAt) ? call.Null(SQL_BIGINT) : call.Value<int64_t>(SQL_BIGINT, 1);
        (2 == nullAt) ? call.Null(SQL_TYPE_TIMESTAMP)
                      : call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, ZOVTimestamp(2000, 1, 1, 0, 0, 0, 0));
        // The pointers must be fetched before TakeArguments hands the arguments over to the node.
        // They are used only while the node is still in scope.
        ScalarTestArgument* arguments[] = {call.Argument(0), call.Argument(1), call.Argument(2)};
        SharedPtr<ETValueExpr> node(new ETTimestampAddFn(call.Types(), call.TakeArguments()));
        const ETScalarFnResult result =
            ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP));
        // With the NULL at position 1 or 2 the keyword is "bogus", so a NULL result also shows
        // that the NULL check comes before the keyword is judged.
        EXPECT_TRUE(result.m_isNull);
        for (ScalarTestArgument* argument : arguments)
        {
            // Exactly one read: an argument after the NULL is not skipped, and none is fetched a
            // second time.
            EXPECT_EQ(1, argument->m_reads);
        }
    }
}

// Keeps one node for two reads, unlike RunAdd, which evaluates a new one per call.
TEST(ETTimestampAddFnTest, NodeIdentityAndArgumentUntouched)
{
    ETScalarFnCall call;
    call.Text(SQL_CHAR, "SQL_TSI_DAY")
        .Value<int64_t>(SQL_BIGINT, 1)
        .Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, ZOVTimestamp(2000, 1, 31, 0, 0, 0, 0));
    SharedPtr<ETValueExpr> node(new ETTimestampAddFn(call.Types(), call.TakeArguments()));
    EXPECT_EQ("ETTimestampAddFn", node->GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
    // The keyword, the count and the start are the node's children.
    EXPECT_EQ(3u, node->GetChildCount());
    // The same row read twice gives the same value: the move works on a copy.
    for (int i = 0; i < 2; ++i)
    {
        const ETScalarFnResult result =
            ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP));
        // January 31 plus one day is February 1. If the move changed the argument's own value, the
        // second read would give February 2.
        EXPECT_EQ(Show(ZOVTimestamp(2000, 2, 1, 0, 0, 0, 0)), Show(result.As<ZOVTimestamp>()));
    }
}

// A unit counts only once it is complete. Each row is evaluated in both directions, so the table
// needs to list just one of them.
TEST(ETTimestampDiffFnTest, CountsWholeUnitsBothWays)
{
    struct Case
    {
        const char* m_keyword;
        Stamp m_start;
        Stamp m_end;
        int64_t m_expected;
    };
    // Days, weeks, months, quarters and years compare the time of day down to the fraction: from
    // January 15 at 10:00 to one nanosecond before 10:00 on February 15 is 0 months. From -2-06-01
    // to 1-05-31 is two calendar years less a day, so 1. The largest second count is 3652059 days
    // * 86400 - 1 = 315537897599. The 292 years from 1900 to 2192 have 106651 days, or 9214646400
    // seconds, which as nanoseconds still fits 64 bits.
    const Case cases[] = {
        {"SQL_TSI_DAY", {2000, 1, 1, 12, 0, 0, 0}, {2000, 1, 2, 11, 0, 0, 0}, 0},
        {"SQL_TSI_DAY", {2000, 1, 1, 12, 0, 0, 0}, {2000, 1, 2, 12, 0, 0, 0}, 1},
        {"SQL_TSI_DAY", {2000, 1, 1, 0, 0, 0, 500000000}, {2000, 1, 2, 0, 0, 0, 400000000}, 0},
        {"SQL_TSI_DAY", {2000, 2, 28, 0, 0, 0, 0}, {2000, 3, 1, 0, 0, 0, 0}, 2},
        {"SQL_TSI_DAY", {1900, 2, 28, 0, 0, 0, 0}, {1900, 3, 1, 0, 0, 0, 0}, 1},
        {"SQL_TSI_DAY", {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 0, 0, 0, 0}, 3652058},
        // The month-end rule of TIMESTAMPADD is not undone: January 31 to February 29 is no month.
        {"SQL_TSI_MONTH", {2000, 1, 31, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}, 0},
        {"SQL_TSI_MONTH", {2000, 1, 31, 0, 0, 0, 0}, {2000, 3, 31, 0, 0, 0, 0}, 2},
        {"SQL_TSI_MONTH", {2000, 2, 29, 0, 0, 0, 0}, {2000, 3, 29, 0, 0, 0, 0}, 1},
        {"SQL_TSI_MONTH", {2000, 1, 15, 10, 0, 0, 0}, {2000, 2, 15, 9, 59, 59, 999999999}, 0},
        {"SQL_TSI_MONTH", {1999, 12, 31, 0, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 0}, 0},
        {"SQL_TSI_MONTH", {1998, 11, 15, 0, 0, 0, 0}, {2000, 1, 15, 0, 0, 0, 0}, 14},
        {"SQL_TSI_QUARTER", {2024, 1, 15, 0, 0, 0, 0}, {2024, 4, 14, 0, 0, 0, 0}, 0},
        {"SQL_TSI_QUARTER", {2024, 1, 15, 0, 0, 0, 0}, {2024, 4, 15, 0, 0, 0, 0}, 1},
        {"SQL_TSI_QUARTER", {2023, 1, 15, 0, 0, 0, 0}, {2024, 4, 15, 0, 0, 0, 0}, 5},
        {"SQL_TSI_YEAR", {2000, 3, 1, 0, 0, 0, 0}, {2001, 2, 28, 0, 0, 0, 0}, 0},
        {"SQL_TSI_YEAR", {2000, 3, 1, 0, 0, 0, 0}, {2001, 3, 1, 0, 0, 0, 0}, 1},
        {"SQL_TSI_YEAR", {2000, 2, 29, 0, 0, 0, 0}, {2001, 2, 28, 0, 0, 0, 0}, 0},
        {"SQL_TSI_YEAR", {2000, 2, 29, 0, 0, 0, 0}, {2004, 2, 29, 0, 0, 0, 0}, 4},
        {"SQL_TSI_YEAR", {1999, 12, 31, 23, 59, 59, 999999999}, {2000, 1, 1, 0, 0, 0, 0}, 0},
        {"SQL_TSI_YEAR", {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 0, 0, 0, 0}, 9998},
        // There is no year 0: from 1 BC to AD 1 is one year.
        {"SQL_TSI_YEAR", {-1, 6, 1, 0, 0, 0, 0}, {1, 6, 1, 0, 0, 0, 0}, 1},
        {"SQL_TSI_YEAR", {-2, 6, 1, 0, 0, 0, 0}, {1, 5, 31, 0, 0, 0, 0}, 1},
        {"SQL_TSI_MONTH", {-1, 12, 15, 0, 0, 0, 0}, {1, 1, 15, 0, 0, 0, 0}, 1},
        {"SQL_TSI_DAY", {-1, 12, 31, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}, 1},
        {"SQL_TSI_WEEK", {2024, 1, 1, 0, 0, 0, 0}, {2024, 1, 14, 0, 0, 0, 0}, 1},
        {"SQL_TSI_WEEK", {2024, 1, 1, 0, 0, 0, 0}, {2024, 1, 15, 0, 0, 0, 0}, 2},
        {"SQL_TSI_WEEK", {2024, 1, 1, 12, 0, 0, 0}, {2024, 1, 8, 11, 59, 0, 0}, 0},
        // Hours, minutes and seconds count whole seconds; fractions play no part.
        {"SQL_TSI_HOUR", {2000, 1, 1, 10, 0, 0, 500000000}, {2000, 1, 1, 11, 0, 0, 200000000}, 1},
        {"SQL_TSI_HOUR", {2000, 2, 28, 23, 30, 0, 0}, {2000, 3, 1, 0, 29, 0, 0}, 24},
        {"SQL_TSI_MINUTE", {2000, 1, 1, 10, 0, 30, 0}, {2000, 1, 1, 10, 1, 29, 0}, 0},
        {"SQL_TSI_MINUTE", {2000, 1, 1, 10, 0, 30, 0}, {2000, 1, 1, 10, 1, 30, 0}, 1},
        {"SQL_TSI_MINUTE", {1999, 12, 31, 23, 0, 0, 0}, {2000, 1, 1, 1, 0, 0, 0}, 120},
        {"SQL_TSI_SECOND", {2000, 1, 1, 10, 0, 0, 900000000}, {2000, 1, 1, 10, 0, 1, 100000000}, 1},
        {"SQL_TSI_SECOND", {1, 1, 1, 0, 0, 0, 0}, {9999, 12, 31, 23, 59, 59, 0}, 315537897599},
        {"SQL_TSI_FRAC_SECOND",
         {2000, 1, 1, 10, 0, 0, 900000000},
         {2000, 1, 1, 10, 0, 1, 100000000},
         200000000},
        {"SQL_TSI_FRAC_SECOND", {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 1}, 1},
        {"SQL_TSI_FRAC_SECOND", {1900, 1, 1, 0, 0, 0, 0}, {2192, 1, 1, 0, 0, 0, 0}, 9214646400000000000},
        {"sql_tsi_frac_second", {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 2, 0, 0, 0, 0}, 86400000000000},
        // Equal timestamps are no unit apart.
        {"SQL_TSI_YEAR", {2000, 5, 5, 5, 5, 5, 5}, {2000, 5, 5, 5, 5, 5, 5}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_keyword) + " " + Show(c.m_start.Get()) + " to " + Show(c.m_end.Get()));
        const ETScalarFnResult forward = RunDiff(c.m_keyword, c.m_start, c.m_end);
        // The order of the table, start to end, gives the sign written in the row.
        ASSERT_FALSE(forward.m_isNull);
        EXPECT_EQ(c.m_expected, forward.As<int64_t>());
        // Swapping start and end negates every result.
        const ETScalarFnResult backward = RunDiff(c.m_keyword, c.m_end, c.m_start);
        ASSERT_FALSE(backward.m_isNull);
        // This holds only if an incomplete unit is dropped toward zero. Rounding down would turn
        // the first row, 23 hours and so 0 days, into -1 when swapped.
        EXPECT_EQ(-c.m_expected, backward.As<int64_t>());
    }
}

// Covers the one unit whose difference can outgrow the result type, in both directions, and
// keywords that name no unit.
TEST(ETTimestampDiffFnTest, RefusesNanosecondsBeyond64BitsAndUnknownKeywords)
{
    struct Case
    {
        const char* m_keyword;
        Stamp m_start;
        Stamp m_end;
        const char* m_key;
        const char* m_sqlState;
    };
    // From 1900 to 2193 is 107017 days, or 9246268800 seconds. In nanoseconds that is above the
    // 64-bit limit of about 9223372036 seconds, while one year less still fits, as
    // CountsWholeUnitsBothWays shows. The keyword rows use equal timestamps, so no range error can
    // arise there.
    const Case cases[] = {
        {"SQL_TSI_FRAC_SECOND",
         {1900, 1, 1, 0, 0, 0, 0},
         {2193, 1, 1, 0, 0, 0, 0},
         "ScalarFnRangeError",
         "22003"},
        {"SQL_TSI_FRAC_SECOND",
         {2193, 1, 1, 0, 0, 0, 0},
         {1900, 1, 1, 0, 0, 0, 0},
         "ScalarFnRangeError",
         "22003"},
        {"SQL_TSI_FRAC_SECOND",
         {1, 1, 1, 0, 0, 0, 0},
         {9999, 12, 31, 23, 59, 59, 999999999},
         "ScalarFnRangeError",
         "22003"},
        {"SQL_TSI_DAYS",
         {2000, 1, 1, 0, 0, 0, 0},
         {2000, 1, 1, 0, 0, 0, 0},
         "InvalidFirstArgForTSDiffFn",
         "42000"},
        {"", {2000, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 0}, "InvalidFirstArgForTSDiffFn", "42000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_keyword) + " " + Show(c.m_start.Get()) + " to " + Show(c.m_end.Get()));
        const CaughtETError error = CatchETError([&] { RunDiff(c.m_keyword, c.m_start, c.m_end); });
        EXPECT_EQ(c.m_key, error.m_key);
        EXPECT_EQ(c.m_sqlState, error.m_sqlState);
        // Selects the range errors by the first letter of their key, "ScalarFnRangeError". Only
        // those are checked for the function name; a new row whose key starts with S would be held
        // to the same check.
        if ('S' == c.m_key[0])
        {
            ASSERT_EQ(1u, error.m_params.size());
            EXPECT_EQ("TIMESTAMPDIFF", error.m_params[0]);
        }
    }
}

// The same rule as for the add function, here with timestamps as both the second and the third
// argument.
TEST(ETTimestampDiffFnTest, ANullArgumentGivesNullAfterEveryArgumentIsRead)
{
    for (int nullAt = 0; nullAt < 3; ++nullAt)
    {
        SCOPED_TRACE(nullAt);
        ETScalarFnCall call;
        (0 == nullAt) ? call.Null(SQL_CHAR) : call.Text(SQL_CHAR, "bogus");
        // Positions 1 and 2 are start and end. At most one of them is NULL per round, and neither
        // is when the keyword is.
        for (int k = 1; k < 3; ++k)
        {
            (k == nullAt)
                ? call.Null(SQL_TYPE_TIMESTAMP)
                : call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, ZOVTimestamp(2000, 1, 1, 0, 0, 0, 0));
        }
        // Fetched before the arguments move into the node, so that their read counts can be
        // checked afterwards.
        ScalarTestArgument* arguments[] = {call.Argument(0), call.Argument(1), call.Argument(2)};
        SharedPtr<ETValueExpr> node(new ETTimestampDiffFn(call.Types(), call.TakeArguments()));
        EXPECT_EQ("ETTimestampDiffFn", node->GetLogString().GetAsUTF8());
        const ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_BIGINT));
        // The unknown keyword raises no error here, as a NULL argument settles the result first.
        EXPECT_TRUE(result.m_isNull);
        for (ScalarTestArgument* argument : arguments)
        {
            // The end is read even when the keyword or the start is already known to be NULL.
            EXPECT_EQ(1, argument->m_reads);
        }
    }
}

// Passes each declared signature to the factory and checks either the node it builds, including
// one evaluation, or the refusal.
TEST(ETTimestampFnFactoryTest, BuildsTheNodeForTheCallTypesAndRefusesOthers)
{
    struct Case
    {
        const char* m_label;
        // Together with the declared types this decides the node: the same id is accepted or
        // refused depending on m_result and m_arguments.
        SEScalarFnID m_id;
        int16_t m_result;
        // The declared types of keyword, second and third argument, in call order.
        int16_t m_arguments[3];
        const char* m_logString; // null: refused with the type error naming m_typeName
        // In the refused rows this is the declared result type, even when an argument is at fault:
        // an SQL_INTEGER count for the add function is reported as SQL_TYPE_TIMESTAMP.
        const char* m_typeName;
    };
    const Case cases[] = {
        {"add",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_TYPE_TIMESTAMP,
         {SQL_CHAR, SQL_BIGINT, SQL_TYPE_TIMESTAMP},
         "ETTimestampAddFn",
         nullptr},
        {"add, wide keyword",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_TYPE_TIMESTAMP,
         {SQL_WVARCHAR, SQL_BIGINT, SQL_TYPE_TIMESTAMP},
         "ETTimestampAddFn",
         nullptr},
        {"diff",
         SE_SCALAR_FN_TIMESTAMPDIFF,
         SQL_BIGINT,
         {SQL_CHAR, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
         "ETTimestampDiffFn",
         nullptr},
        {"add, integer result",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_INTEGER,
         {SQL_CHAR, SQL_BIGINT, SQL_TYPE_TIMESTAMP},
         nullptr,
         "SQL_INTEGER"},
        {"add, integer count",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_TYPE_TIMESTAMP,
         {SQL_CHAR, SQL_INTEGER, SQL_TYPE_TIMESTAMP},
         nullptr,
         "SQL_TYPE_TIMESTAMP"},
        {"add, date argument",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_TYPE_TIMESTAMP,
         {SQL_CHAR, SQL_BIGINT, SQL_TYPE_DATE},
         nullptr,
         "SQL_TYPE_TIMESTAMP"},
        {"add, binary keyword",
         SE_SCALAR_FN_TIMESTAMPADD,
         SQL_TYPE_TIMESTAMP,
         {SQL_BINARY, SQL_BIGINT, SQL_TYPE_TIMESTAMP},
         nullptr,
         "SQL_TYPE_TIMESTAMP"},
        {"diff, double result",
         SE_SCALAR_FN_TIMESTAMPDIFF,
         SQL_DOUBLE,
         {SQL_CHAR, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
         nullptr,
         "SQL_DOUBLE"},
        {"diff, character start",
         SE_SCALAR_FN_TIMESTAMPDIFF,
         SQL_BIGINT,
         {SQL_CHAR, SQL_VARCHAR, SQL_TYPE_TIMESTAMP},
         nullptr,
         "SQL_BIGINT"},
        {"diff, time end",
         SE_SCALAR_FN_TIMESTAMPDIFF,
         SQL_BIGINT,
         {SQL_CHAR, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIME},
         nullptr,
         "SQL_BIGINT"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        std::vector<SqlTypeMetadata*> expected;
        for (int16_t type : c.m_arguments)
        {
            // Detach gives up the smart pointer's hold, so the metadata outlives this loop turn
            // and can be passed on through the vector.
            expected.push_back(MakeScalarTestType(type).Detach());
        }
        // Carries the id, the result type and the argument types that the factory chooses by.
        AEScalarFn fn(varav_wstring(L"F"), c.m_id, MakeScalarTestType(c.m_result),
                      AutoPtr<Varav::DSI::DSIColumnMetadata>(), AutoPtr<AEValueList>(), expected);
        // The operands have fitting types in every row, whatever m_arguments declares. A refusal
        // therefore comes from the signature in fn and not from the values passed in.
        ETScalarFnCall call;
        call.Text(SQL_CHAR, "SQL_TSI_DAY");
        if (SE_SCALAR_FN_TIMESTAMPADD == c.m_id)
        {
            call.Value<int64_t>(SQL_BIGINT, 1);
        }
        else
        {
            // The start for the difference; the shared last argument, March 1, serves as its end.
            // For the add function that same argument is the timestamp to move.
            call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, ZOVTimestamp(2000, 2, 28, 0, 0, 0, 0));
        }
        call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, ZOVTimestamp(2000, 3, 1, 0, 0, 0, 0));
        if (nullptr == c.m_logString)
        {
            const CaughtETError error =
                CatchETError([&] { ETScalarFnFactory::MakeNewScalarFn(&fn, nullptr, call.TakeArguments()); });
            EXPECT_EQ("InvalidSqlDataType", error.m_key);
            EXPECT_EQ("HY004", error.m_sqlState);
            // Guards the access to the first parameter below.
            ASSERT_FALSE(error.m_params.empty());
            EXPECT_EQ(c.m_typeName, error.m_params[0]);
            // A refused signature yields no node, so there is nothing to evaluate.
            continue;
        }
        SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(&fn, nullptr, call.TakeArguments()));
        EXPECT_EQ(c.m_logString, node->GetLogString().GetAsUTF8());
        // Reads the node with the declared result type, which shows that the factory gave it
        // working arguments and not just the right class.
        const ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(c.m_result));
        ASSERT_FALSE(result.m_isNull);
        if (SE_SCALAR_FN_TIMESTAMPADD == c.m_id)
        {
            // March 1 plus one day.
            EXPECT_EQ(Show(ZOVTimestamp(2000, 3, 2, 0, 0, 0, 0)), Show(result.As<ZOVTimestamp>()));
        }
        else
        {
            // February 28 to March 1 is two days, because 2000 is a leap year.
            EXPECT_EQ(2, result.As<int64_t>());
        }
    }
}
