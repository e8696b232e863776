// Date and time text into SQL dates and times: plain and escaped forms, the time-part and
// fraction rules of each direction, and wide text.
#include "Support/TypedDataWrapper/Conversions/CharToDateCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToTimeCvt.h"

#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/varav_wstring.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Reads date and time text into ZOVDate and ZOVTime and compares the outcome of each direction
// with tables of cases. This helper builds the target, seeds it with io_value, runs the C-to-SQL
// or SQL-to-SQL entry and copies the target back, so a caller can see whether refused text left
// the old value. The direction matters because a lost time part or fraction is an overflow for
// application text but a rounding for SQL text. Wide text, null sources and table lookups follow
// in separate tests.
template <class TConverter, class TValue>
ConversionOutcome ConvertText(const std::string& in_text, ConverterEntry in_entry, TValue& io_value,
                              int16_t in_precision = 0, EncodingType in_encoding = ENC_UTF8)
{
    SqlTypeMetadata metadata;
    // Any value type other than ZOVDate is described as a time.
    metadata.SetZOVType(std::is_same<TValue, ZOVDate>::value ? ZOV_SQL_TYPE_DATE : ZOV_SQL_TYPE_TIME);
    metadata.SetPrecision(in_precision);
    SqlFixedLengthType<TValue> target(&metadata);
    // Must come before the conversion: the seed is what shows that a refused text did not write
    // the target.
    target.GetValue() = io_value;
    TConverter converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        // in_encoding plays no part in this branch. Wide text for this entry depends on the static
        // driver manager encoding, which the caller has to set beforehand.
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), SQL_C_CHAR);
        // The cast selects the interface, and with it the direction, since the converter
        // implements both.
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target);
    }
    else
    {
        TestVarValue source(ZOV_SQL_VARCHAR, in_encoding);
        source.SetBytes(in_text);
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target);
    }
    // Expected after refusals too: a bad text leaves the target non-null with its full fixed
    // length.
    EXPECT_FALSE(target.IsNull());
    EXPECT_EQ(sizeof(TValue), target.GetConvertedLength());
    io_value = target.GetValue();
    return OutcomeOf(result);
}

// A text with the outcome expected from each direction. The date columns are shared, so both
// directions must store the same date even where their outcomes differ.
struct DateCase
{
    const char* text;
    ConversionOutcome cToSql;
    ConversionOutcome sqlToSql;
    int year; // 0 when the target keeps its value
    int month;
    int day;
};

// A midnight time part is dropped cleanly, while a single nanosecond already counts as lost data;
// the date is stored all the same. Spaces are accepted around the text but not inside the quotes
// of an escape. 2024-02-29 is a real leap day, and 2024-02-30 is refused.
const DateCase kDateCases[] = {
    {"  2024-02-29  ", CLEAN, CLEAN, 2024, 2, 29},
    {"{d '2024-02-29'}", CLEAN, CLEAN, 2024, 2, 29},
    {"{d ' 2024-02-29'}", INVALID_CHAR, INVALID_CHAR, 0, 0, 0},
    {"{ts '2024-02-29 00:00:00'}", CLEAN, CLEAN, 2024, 2, 29},
    {"2024-02-29 00:00:00", CLEAN, CLEAN, 2024, 2, 29},
    {"2024-02-29 00:00:00.000000001", DATETIME_OVERFLOW, ROUNDED_DOWN, 2024, 2, 29},
    {"2024-02-29 12:30:00", DATETIME_OVERFLOW, ROUNDED_DOWN, 2024, 2, 29},
    {"12:30:00", INVALID_CHAR, INVALID_CHAR, 0, 0, 0},
    {"{d '2024-1-1'}", INVALID_CHAR, OUT_OF_RANGE, 0, 0, 0},
    {"{t '12:30:00'}", INVALID_CHAR, OUT_OF_RANGE, 0, 0, 0},
    {"", INVALID_CHAR, OUT_OF_RANGE, 0, 0, 0},
    {"   ", INVALID_CHAR, OUT_OF_RANGE, 0, 0, 0},
    {"2024-02-30", INVALID_CHAR, INVALID_CHAR, 0, 0, 0},
    {"yesterday", INVALID_CHAR, INVALID_CHAR, 0, 0, 0},
};

TEST(CharToDateCvtTest, DateTextByDirection)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const DateCase& c : kDateCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " '" << c.text << "'");
            // Year 1 is a marker that no row expects as a converted value.
            ZOVDate date;
            date.year = 1;
            date.month = 1;
            date.day = 1;
            // The extra parentheses keep the comma between the template arguments from splitting
            // the macro's arguments.
            EXPECT_EQ((ConverterEntry::C_TO_SQL == entry) ? c.cToSql : c.sqlToSql,
                      (ConvertText<CharToDateCvt<char*>, ZOVDate>(c.text, entry, date)));
            // A refused text: the seeded year must have survived, and month and day are not
            // compared.
            if (0 == c.year)
            {
                EXPECT_EQ(1, date.year);
                continue;
            }
            EXPECT_EQ(c.year, date.year);
            EXPECT_EQ(c.month, date.month);
            EXPECT_EQ(c.day, date.day);
        }
    }
}

// Like DateCase, but with a fraction for each direction, because the two store different fractions
// when the text has more digits than the target's precision.
struct TimeCase
{
    const char* text;
    int16_t precision;
    ConversionOutcome cToSql;
    ConversionOutcome sqlToSql;
    int hour; // -1 when not checked
    uint32_t cFraction;
    uint32_t sqlFraction;
};

// Fractions count billionths of a second. With precision 1, ".550" loses a 5: the SQL direction
// stores 500000000 and reports rounding, while the C direction keeps 550000000 and reports an
// overflow. ".500" is clean because just zeros are dropped. A date part before the time is
// ignored, but a date alone is refused.
const TimeCase kTimeCases[] = {
    {" 12:30:45 ", 0, CLEAN, CLEAN, 12, 0, 0},
    {"{t '12:30:45'}", 0, CLEAN, CLEAN, 12, 0, 0},
    {"{ts '2024-02-29 12:30:45'}", 0, CLEAN, CLEAN, 12, 0, 0},
    {"2024-02-29 00:00:00", 0, CLEAN, CLEAN, 0, 0, 0},
    {"2024-02-29", 0, INVALID_CHAR, INVALID_CHAR, -1, 0, 0},
    {"{d '2024-02-29'}", 0, INVALID_CHAR, INVALID_CHAR, -1, 0, 0},
    {"12:30:45.550", 1, DATETIME_OVERFLOW, ROUNDED_DOWN, 12, 550000000, 500000000},
    {"12:30:45.500", 1, CLEAN, CLEAN, 12, 500000000, 500000000},
    {"12:30:45.1", 0, DATETIME_OVERFLOW, ROUNDED_DOWN, 12, 100000000, 0},
    {"12:30:45.123456789", 9, CLEAN, CLEAN, 12, 123456789, 123456789},
    {"", 0, INVALID_CHAR, INVALID_CHAR, -1, 0, 0},
    {"25:00:00", 0, INVALID_CHAR, INVALID_CHAR, -1, 0, 0},
};

TEST(CharToTimeCvtTest, TimeTextByDirection)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const TimeCase& c : kTimeCases)
        {
            SCOPED_TRACE(::testing::Message()
                         << EntryName(entry) << " '" << c.text << "' precision " << c.precision);
            ZOVTime time;
            EXPECT_EQ((ConverterEntry::C_TO_SQL == entry) ? c.cToSql : c.sqlToSql,
                      (ConvertText<CharToTimeCvt<char*>, ZOVTime>(c.text, entry, time, c.precision)));
            // Rows with hour -1 are refused texts, for which neither the hour nor the fraction is
            // compared.
            if (c.hour >= 0)
            {
                EXPECT_EQ(c.hour, time.hour);
                EXPECT_EQ((ConverterEntry::C_TO_SQL == entry) ? c.cFraction : c.sqlFraction, time.fraction);
            }
        }
    }
}

// Copies the raw bytes of the UTF-16 units, two for each, in the byte order of the host. The
// callers label them ENC_UTF16_LE, which presumes a little-endian machine.
std::string Wide(const std::u16string& in_text)
{
    return std::string(reinterpret_cast<const char*>(in_text.data()), in_text.size() * 2);
}

TEST(CharToDateCvtTest, WideText)
{
    ScopedPlatform platform;
    ZOVDate date;
    EXPECT_EQ(CLEAN, (ConvertText<CharToDateCvt<wchar_t*>, ZOVDate>(
                         Wide(u"2001-12-31"), ConverterEntry::SQL_TO_SQL, date, 0, ENC_UTF16_LE)));
    EXPECT_EQ(2001, date.year);
    // U+0661 is a digit in Unicode but not an ASCII one, so the text must be refused and not read
    // as day 31.
    EXPECT_EQ(INVALID_CHAR,
              (ConvertText<CharToDateCvt<wchar_t*>, ZOVDate>(
                  Wide(u"2001-12-3\u0661"), ConverterEntry::SQL_TO_SQL, date, 0, ENC_UTF16_LE)));

    // The encoding is static and would leak into later tests, so it is restored at the end. The
    // checks in between are EXPECT ones, which do not leave the function, so the restoring line is
    // reached after a failed check.
    const EncodingType saved = varav_wstring::s_driverManagerEncoding;
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    ZOVTime time;
    EXPECT_EQ(CLEAN, (ConvertText<CharToTimeCvt<wchar_t*>, ZOVTime>(Wide(u"{t '23:59:58'}"),
                                                                    ConverterEntry::C_TO_SQL, time)));
    EXPECT_EQ(23, time.hour);
    EXPECT_EQ(58, time.second);
    varav_wstring::s_driverManagerEncoding = saved;
}

TEST(CharToDateCvtTest, NullSourceAndTableCells)
{
    TestVarValue source;
    source.Get().SetNull(true);
    TestFixedValue<ZOVDate> target(ZOV_SQL_TYPE_DATE);
    // A length no conversion would give for a date; finding it again afterwards shows that a null
    // source sets the null flag and leaves the length alone.
    target.Get().SetConvertedLength(2);
    CharToDateCvt<char*> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(2u, target.Get().GetConvertedLength());

    const TableCellCase cToSql[] = {
        {ZOV_C_CHAR, ZOV_SQL_TYPE_DATE, &IsConverter<CharToDateCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_TYPE_TIME, &IsConverter<CharToTimeCvt<wchar_t*>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    // The narrow or wide form of the converter follows the source type: VARCHAR gets the char*
    // reader and WVARCHAR the wchar_t* one.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_VARCHAR, ZOV_SQL_TYPE_TIME, &IsConverter<CharToTimeCvt<char*>>},
        {ZOV_SQL_WVARCHAR, ZOV_SQL_TYPE_DATE, &IsConverter<CharToDateCvt<wchar_t*>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
