// Date, time and timestamp converters handed out by the tables: values of one kind into another
// and into text, from application structures and from SQL values.
#include "Support/TypedDataWrapper/Conversions/DateTimeConverterCore.h"

#include "Common/ConverterTestUtils.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/Conversions/DateCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimeCvt.h"
#include "Support/TypedDataWrapper/Conversions/TimestampCvt.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <ctime>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Drives the date, time and timestamp converters through their two entry points and checks the
// returned result, the stored value and the reported length together. FromApplication wraps a C
// structure in a buffer and FromSql passes an SQL value; both hand the converter's result on to
// ExpectOutcome. A null result means a conversion with nothing to report, and NONE stands for it
// in the expectations. Tests often reuse one target for several conversions, so its precision and
// old contents carry over from step to step. The text tests also set static zero-fraction flags,
// which the fixture resets after each test.
const int NONE = -1;

// The platform layer is started once for the suite and stopped after its last test, not around
// each test.
class DateTimeConverterCoreTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
    void TearDown() override
    {
        // Both flags are static and some tests leave them set, so without this reset the text
        // expected by a later test would depend on the order in which tests run.
        ConversionUtilities::s_keepZeroTimeFraction = false;
        ConversionUtilities::s_keepZeroTimestampFraction = false;
    }
};

// The specifier is compared only for fractional truncation and numeric overflow. For other states,
// such as CONV_STRING_TRUNCATION, it is ignored and callers leave it out.
void ExpectOutcome(const AutoPtr<ConversionResult>& in_result, int in_state, int in_specifier = NONE)
{
    if (NONE == in_state)
    {
        EXPECT_TRUE(in_result.IsNull()) << (in_result.IsNull() ? 0 : in_result->GetConversionState());
        return;
    }
    // A fatal failure returns from this helper before the null result is dereferenced below, but
    // the calling test goes on.
    ASSERT_FALSE(in_result.IsNull());
    EXPECT_EQ(in_state, in_result->GetConversionState());
    if (CONV_FRACTIONAL_TRUNCATION == in_state)
    {
        EXPECT_EQ(in_specifier, in_result->GetFractionalTruncationSpecifier());
    }
    if (CONV_NUMERIC_OUT_OF_RANGE == in_state)
    {
        EXPECT_EQ(in_specifier, in_result->GetOverflowSpecifier());
    }
}

ZOVTimestamp Stamp(int16_t y, uint16_t mo, uint16_t d, uint16_t h, uint16_t mi, uint16_t s, uint32_t f)
{
    return ZOVTimestamp(y, mo, d, h, mi, s, f);
}

// The converter type must be named by the caller, while the structure type is deduced from the
// value. The precision goes into the metadata of the application buffer; the target's own
// precision is whatever the test set on it before.
template <class TCvt, class TStruct>
AutoPtr<ConversionResult> FromApplication(const TStruct& in_value, int16_t in_cType, SqlData& io_target,
                                          int16_t in_precision = 0)
{
    TestCBuffer buffer(&in_value, sizeof(in_value), in_cType);
    buffer.Get().GetMetadata()->SetPrecision(in_precision);
    TCvt converter;
    // The cast picks the application entry point, as the same converter class also implements
    // ISqlToSqlConverter.
    return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target);
}

template <class TCvt, class TValue>
AutoPtr<ConversionResult> FromSql(TestFixedValue<TValue>& in_source, SqlData& io_target)
{
    TCvt converter;
    return static_cast<ISqlToSqlConverter&>(converter).Convert(in_source.Get(), io_target);
}

TEST_F(DateTimeConverterCoreTest, ApplicationValuesIntoValues)
{
    // A date structure into a timestamp is checked first.
    TestFixedValue<ZOVTimestamp> stamp(ZOV_SQL_TYPE_TIMESTAMP);
    // This precision of three digits stays in force for all the conversions into stamp below.
    stamp.Get().GetMetadata()->SetPrecision(3);
    const tagDATE_STRUCT badDate = {2024, 2, 30};
    ExpectOutcome(FromApplication<DateCvt<ZOVTimestamp>>(badDate, SQL_C_TYPE_DATE, stamp.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);
    const tagDATE_STRUCT date = {2024, 2, 29};
    ExpectOutcome(FromApplication<DateCvt<ZOVTimestamp>>(date, SQL_C_TYPE_DATE, stamp.Get()), NONE);
    EXPECT_TRUE(Stamp(2024, 2, 29, 0, 0, 0, 0) == stamp.Value());
    // A year and five more fields of two bytes each, plus a four-byte fraction, make 16.
    EXPECT_EQ(16u, stamp.Get().GetConvertedLength());

    // A time into a timestamp takes today's local date.
    const tagTIME_STRUCT time = {7, 8, 9};
    // The expected date is taken from the local clock, since the time structure itself carries no
    // date.
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    ExpectOutcome(FromApplication<TimeCvt<ZOVTimestamp>>(time, SQL_C_TYPE_TIME, stamp.Get()), NONE);
    // tm_year counts from 1900, so it has to be shifted before the comparison.
    EXPECT_EQ(local.tm_year + 1900, stamp.Value().year);
    EXPECT_EQ(local.tm_mday, stamp.Value().day);
    EXPECT_EQ(7, stamp.Value().hour);
    // Hours run from 0 to 23, so 24 is refused even with zero minutes and seconds.
    const tagTIME_STRUCT badTime = {24, 0, 0};
    TestFixedValue<ZOVTime> timeValue(ZOV_SQL_TYPE_TIME);
    ExpectOutcome(FromApplication<TimeCvt<ZOVTime>>(badTime, SQL_C_TYPE_TIME, timeValue.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);

    // A timestamp structure: a fraction beyond the target precision is an error.
    const tagTIMESTAMP_STRUCT full = {2024, 5, 6, 7, 8, 9, 123456789};
    ExpectOutcome(FromApplication<TimestampCvt<ZOVTimestamp>>(full, SQL_C_TYPE_TIMESTAMP, stamp.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);
    // The error does not keep the value out: the target holds all nine digits, not 123000000.
    EXPECT_EQ(123456789u, stamp.Value().fraction);
    // 123000000 nanoseconds are exactly .123, which three digits hold without loss.
    const tagTIMESTAMP_STRUCT exact = {2024, 5, 6, 7, 8, 9, 123000000};
    ExpectOutcome(FromApplication<TimestampCvt<ZOVTimestamp>>(exact, SQL_C_TYPE_TIMESTAMP, stamp.Get()),
                  NONE);
    // An impossible timestamp is not stored.
    const tagTIMESTAMP_STRUCT impossible = {2023, 2, 29, 0, 0, 0, 0};
    ExpectOutcome(FromApplication<TimestampCvt<ZOVTimestamp>>(impossible, SQL_C_TYPE_TIMESTAMP, stamp.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);

    TestFixedValue<ZOVDate> dateValue(ZOV_SQL_TYPE_DATE);
    // The date itself is valid here; the overflow comes from the time of day, which a date target
    // cannot hold.
    ExpectOutcome(FromApplication<TimestampCvt<ZOVDate>>(full, SQL_C_TYPE_TIMESTAMP, dateValue.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);
    // The same impossible date gives another state than it did for the timestamp target above: an
    // invalid value, not a field overflow.
    ExpectOutcome(FromApplication<TimestampCvt<ZOVDate>>(impossible, SQL_C_TYPE_TIMESTAMP, dateValue.Get()),
                  CONV_INVALID_DATETIME_VALUE);
    // With a time of day of zero nothing is lost, so the date is taken without a result.
    const tagTIMESTAMP_STRUCT midnight = {2024, 5, 6, 0, 0, 0, 0};
    ExpectOutcome(FromApplication<TimestampCvt<ZOVDate>>(midnight, SQL_C_TYPE_TIMESTAMP, dateValue.Get()),
                  NONE);
    EXPECT_EQ(6, dateValue.Value().day);
    EXPECT_EQ(6u, dateValue.Get().GetConvertedLength());

    // Nine digits hold every nanosecond, so the fraction that failed at precision 3 now passes.
    timeValue.Get().GetMetadata()->SetPrecision(9);
    ExpectOutcome(FromApplication<TimestampCvt<ZOVTime>>(full, SQL_C_TYPE_TIMESTAMP, timeValue.Get()), NONE);
    EXPECT_EQ(123456789u, timeValue.Value().fraction);
    // The fields take ten bytes, three of two and a fraction of four; the length of 12 is that of
    // the aligned structure.
    EXPECT_EQ(12u, timeValue.Get().GetConvertedLength());
}

TEST_F(DateTimeConverterCoreTest, SqlValuesIntoValues)
{
    TestFixedValue<ZOVTimestamp> source(ZOV_SQL_TYPE_TIMESTAMP);
    source.Value() = Stamp(2024, 5, 6, 7, 8, 9, 123456789);

    TestFixedValue<ZOVTime> time(ZOV_SQL_TYPE_TIME);
    time.Get().GetMetadata()->SetPrecision(3);
    // From an SQL source, lost digits are a truncation and not an error: at precision 3 the
    // fraction 123456789 is cut to 123000000.
    ExpectOutcome(FromSql<TimestampCvt<ZOVTime>>(source, time.Get()), CONV_FRACTIONAL_TRUNCATION,
                  CONV_FRACTION_ROUNDED_DOWN);
    EXPECT_EQ(9, time.Value().second);
    EXPECT_EQ(123000000u, time.Value().fraction);

    TestFixedValue<ZOVDate> date(ZOV_SQL_TYPE_DATE);
    // Dropping the time of day counts as fractional truncation here, where the application entry
    // point reported a field overflow.
    ExpectOutcome(FromSql<TimestampCvt<ZOVDate>>(source, date.Get()), CONV_FRACTIONAL_TRUNCATION,
                  CONV_FRACTION_ROUNDED_DOWN);
    EXPECT_EQ(2024, date.Value().year);

    TestFixedValue<ZOVTimestamp> stamp(ZOV_SQL_TYPE_TIMESTAMP);
    stamp.Get().GetMetadata()->SetPrecision(9);
    ExpectOutcome(FromSql<TimestampCvt<ZOVTimestamp>>(source, stamp.Get()), NONE);
    EXPECT_TRUE(source.Value() == stamp.Value());

    // An SQL date is copied without a check.
    TestFixedValue<ZOVDate> badDate(ZOV_SQL_TYPE_DATE);
    badDate.Value().year = 2024;
    badDate.Value().month = 2;
    badDate.Value().day = 30;
    ExpectOutcome(FromSql<DateCvt<ZOVTimestamp>>(badDate, stamp.Get()), NONE);
    EXPECT_EQ(30, stamp.Value().day);
    // The copy above left hour 7 in this target, so a zero shows that the time fields are
    // overwritten.
    EXPECT_EQ(0, stamp.Value().hour);

    TestFixedValue<ZOVTime> sqlTime(ZOV_SQL_TYPE_TIME);
    sqlTime.Value().hour = 23;
    // 500 nanoseconds lie below the microsecond step of precision 6, so the whole fraction is cut
    // to zero and reported.
    sqlTime.Value().fraction = 500;
    stamp.Get().GetMetadata()->SetPrecision(6);
    ExpectOutcome(FromSql<TimeCvt<ZOVTimestamp>>(sqlTime, stamp.Get()), CONV_FRACTIONAL_TRUNCATION,
                  CONV_FRACTION_ROUNDED_DOWN);
    EXPECT_EQ(23, stamp.Value().hour);
    EXPECT_EQ(0u, stamp.Value().fraction);
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    // tm_mon counts from 0, hence the added one.
    EXPECT_EQ(local.tm_mon + 1, stamp.Value().month);

    // The target still holds a time from the first conversion. A null source must mark it null and
    // report nothing.
    source.Get().SetNull(true);
    ExpectOutcome(FromSql<TimestampCvt<ZOVTime>>(source, time.Get()), NONE);
    EXPECT_TRUE(time.Get().IsNull());
}

TEST_F(DateTimeConverterCoreTest, SqlValuesAsText)
{
    // The precision belongs to the source value and sets the number of fraction digits; keepZero
    // is the static flag for the row.
    struct Case
    {
        ZOVTimestamp value;
        int16_t precision;
        bool keepZero;
        const char* text;
        int state;
        int specifier;
    };
    // Precision 3 pads .12 to .120, and precision 0 drops the point as well as the digits. A zero
    // fraction is left out unless the flag asks for it. A year before zero gets a sign in front of
    // its four digits. Cut digits carry CONV_FRACTION_INVALID here, not the rounded-down specifier
    // seen between values.
    const Case kCases[] = {
        {Stamp(2024, 5, 6, 7, 8, 9, 120000000), 3, false, "2024-05-06 07:08:09.120", NONE, NONE},
        {Stamp(2024, 5, 6, 7, 8, 9, 120000000), 0, false, "2024-05-06 07:08:09", CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_INVALID},
        {Stamp(2024, 5, 6, 7, 8, 9, 0), 3, false, "2024-05-06 07:08:09", NONE, NONE},
        {Stamp(2024, 5, 6, 7, 8, 9, 0), 3, true, "2024-05-06 07:08:09.000", NONE, NONE},
        {Stamp(2024, 5, 6, 7, 8, 9, 123456789), 3, false, "2024-05-06 07:08:09.123",
         CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_INVALID},
        {Stamp(-44, 3, 15, 0, 0, 0, 0), 0, false, "-0044-03-15 00:00:00", NONE, NONE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ConversionUtilities::s_keepZeroTimestampFraction = c.keepZero;
        TestFixedValue<ZOVTimestamp> source(ZOV_SQL_TYPE_TIMESTAMP);
        source.Get().GetMetadata()->SetPrecision(c.precision);
        source.Value() = c.value;
        TestVarValue target(ZOV_SQL_VARCHAR);
        ExpectOutcome(FromSql<TimestampCvt<char*>>(source, target.Get()), c.state, c.specifier);
        EXPECT_EQ(std::string(c.text), target.Bytes());
        // Text from an SQL value has no terminator, so the converted length equals the number of
        // characters.
        EXPECT_EQ(std::string(c.text).size(), target.Get().GetConvertedLength());
    }

    TestFixedValue<ZOVDate> date(ZOV_SQL_TYPE_DATE);
    date.Value().year = -44;
    date.Value().month = 3;
    date.Value().day = 15;
    TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    ExpectOutcome(FromSql<DateCvt<wchar_t*>>(date, wide.Get()), NONE);
    // "-0044-03-15" has 11 characters of two bytes each.
    EXPECT_EQ(22u, wide.Get().GetLength());
    // An octal escape takes at most three digits, so \0000 is a zero byte followed by the
    // character 0. The explicit length keeps the zero bytes in the string.
    EXPECT_EQ(std::string("-\0000\0000\0004\0004\0", 10), wide.Bytes().substr(0, 10));

    TestFixedValue<ZOVTime> time(ZOV_SQL_TYPE_TIME);
    time.Get().GetMetadata()->SetPrecision(2);
    time.Value().hour = 1;
    time.Value().fraction = 125000000;
    TestVarValue text(ZOV_SQL_VARCHAR);
    // Two digits of .125 leave .12. For a time this loss is reported as string truncation, unlike
    // the fractional truncation of a timestamp.
    ExpectOutcome(FromSql<TimeCvt<char*>>(time, text.Get()), CONV_STRING_TRUNCATION);
    EXPECT_EQ("01:00:00.12", text.Bytes());

    // Fields wider than their text are no values of their kind.
    time.Value().hour = 100;
    // The failure arrives as an exception, not as a returned ConversionResult, so callers have to
    // be ready for both.
    EXPECT_THROW(FromSql<TimeCvt<char*>>(time, text.Get()), NumberConversionInvalidDataException);
}

TEST_F(DateTimeConverterCoreTest, ApplicationValuesAsText)
{
    // 5000000 nanoseconds are .005, so the text needs leading zeros in its fraction.
    const tagTIMESTAMP_STRUCT stamp = {2024, 5, 6, 7, 8, 9, 5000000};
    TestVarValue target(ZOV_SQL_VARCHAR);
    ExpectOutcome(FromApplication<TimestampCvt<char*>>(stamp, SQL_C_TYPE_TIMESTAMP, target.Get()), NONE);
    EXPECT_EQ(std::string("2024-05-06 07:08:09.005000000") + std::string(1, '\0'), target.Bytes());
    // The 29 characters are 19 for date and time, the point and nine digits. The terminator is in
    // the bytes but not in this length.
    EXPECT_EQ(29u, target.Get().GetConvertedLength());

    const tagTIME_STRUCT time = {10, 20, 30};
    ExpectOutcome(FromApplication<TimeCvt<char*>>(time, SQL_C_TYPE_TIME, target.Get(), 3), NONE);
    EXPECT_EQ(std::string("10:20:30") + std::string(1, '\0'), target.Bytes());
    // The time structure has no fraction of its own; with the flag set, the precision of 3
    // supplies the three zeros.
    ConversionUtilities::s_keepZeroTimeFraction = true;
    ExpectOutcome(FromApplication<TimeCvt<char*>>(time, SQL_C_TYPE_TIME, target.Get(), 3), NONE);
    EXPECT_EQ(std::string("10:20:30.000") + std::string(1, '\0'), target.Bytes());

    const tagDATE_STRUCT badDate = {2024, 13, 1};
    ExpectOutcome(FromApplication<DateCvt<char*>>(badDate, SQL_C_TYPE_DATE, target.Get()),
                  CONV_DATETIME_FIELD_OVERFLOW);

    // A target that cannot grow loses fraction digits first, then refuses.
    CappedSqlData capped(23);
    // The full text needs 30 bytes with its terminator. At 23 bytes seven digits have to go, which
    // a precision of 9 allows, and the result stays null.
    ExpectOutcome(FromApplication<TimestampCvt<char*>>(stamp, SQL_C_TYPE_TIMESTAMP, capped, 9), NONE);
    EXPECT_EQ(std::string("2024-05-06 07:08:09.00") + std::string(1, '\0'), capped.Bytes());
    EXPECT_EQ(std::string(8, '#'), capped.Guard());
    // Narrow text gives up no more digits than the application's precision.
    CappedSqlData precise(23);
    // The same seven digits are more than the precision of 3 lets go, so the conversion is
    // refused.
    ExpectOutcome(FromApplication<TimestampCvt<char*>>(stamp, SQL_C_TYPE_TIMESTAMP, precise, 3),
                  CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID);
    // Even without a fraction the text takes 19 characters and a terminator, so ten bytes cannot
    // hold it.
    CappedSqlData tiny(10);
    ExpectOutcome(FromApplication<TimestampCvt<char*>>(stamp, SQL_C_TYPE_TIMESTAMP, tiny),
                  CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID);
    EXPECT_EQ(std::string(8, '#'), tiny.Guard());
}

// This has a suite name of its own because GoogleTest does not allow TEST and TEST_F to share one.
TEST(DateTimeConverterTableTest, DateTimeCells)
{
    const TableCellCase kCCases[] = {
        {ZOV_C_TYPE_DATE, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<DateCvt<ZOVTimestamp>>},
        {ZOV_C_TYPE_TIME, ZOV_SQL_TYPE_TIME, &IsConverter<TimeCvt<ZOVTime>>},
        {ZOV_C_TYPE_TIMESTAMP, ZOV_SQL_TYPE_DATE, &IsConverter<TimestampCvt<ZOVDate>>},
    };
    // The last argument selects the table: true for application types as source, false for SQL
    // types.
    ExpectTableCells(kCCases, sizeof(kCCases) / sizeof(kCCases[0]), true);
    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_VARCHAR, &IsConverter<DateCvt<char*>>},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_WCHAR, &IsConverter<TimeCvt<wchar_t*>>},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<TimeCvt<ZOVTimestamp>>},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIME, &IsConverter<TimestampCvt<ZOVTime>>},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<TimestampCvt<ZOVTimestamp>>},
    };
    ExpectTableCells(kSqlCases, sizeof(kSqlCases) / sizeof(kSqlCases[0]), false);
}

} // namespace
