// Interval text into each interval kind: composition of the fields read into the target's
// fields, whole units, leading precision, fraction digits beyond the precision, the year-month
// texts, wide text and the table cells.
#include "Support/TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The fields of any interval value, in the order of its type, then the negative flag.
std::vector<uint32_t> FieldsOf(const ZOVSingleFieldInterval& in_value)
{
    // The negative flag is widened to a number so that one vector can hold it beside the fields:
    // "-5" read as days comes out as {5, 1}.
    return {in_value.value, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVDayHourInterval& in_value)
{
    return {in_value.day, in_value.hour, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVDayMinuteInterval& in_value)
{
    return {in_value.day, in_value.hour, in_value.minute, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVDaySecondInterval& in_value)
{
    // The position in the list is all that names a field once it is in the vector, so this order
    // must match the expected lists: "1 2:3:4.5" is compared with {1, 2, 3, 4, 500000, 0}.
    return {in_value.day,    in_value.hour,     in_value.minute,
            in_value.second, in_value.fraction, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVHourMinuteInterval& in_value)
{
    return {in_value.hour, in_value.minute, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVHourSecondInterval& in_value)
{
    return {in_value.hour, in_value.minute, in_value.second, in_value.fraction, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVMinuteSecondInterval& in_value)
{
    return {in_value.minute, in_value.second, in_value.fraction, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVSecondInterval& in_value)
{
    return {in_value.second, in_value.fraction, in_value.isNegative};
}
std::vector<uint32_t> FieldsOf(const ZOVYearMonthInterval& in_value)
{
    return {in_value.year, in_value.month, in_value.isNegative};
}

// What is left of one conversion after its target is gone. The fields are copied out as plain
// numbers, so that one type serves every interval struct and the rows can be compared without
// knowing the kind.
struct Result
{
    ConversionOutcome outcome;
    std::vector<uint32_t> fields;
};

// Runs one conversion from text to the interval kind K. K picks both the converter and the type
// written into the metadata, and TValue has to be the struct that kind stores. TText and
// in_encoding go together: the narrow form is used with UTF-8 bytes and the wide form with UTF-16
// bytes. The default encoding serves direct calls only, because a default argument is lost when
// the function is called through a pointer.
template <class TText, int32_t K, class TValue>
Result ConvertText(const std::string& in_text, uint32_t in_leadingPrecision, int16_t in_precision,
                   EncodingType in_encoding = ENC_UTF8)
{
    SqlTypeMetadata metadata;
    // The target is built on the address of this metadata, so the metadata is declared first and
    // is destroyed after the target.
    metadata.SetZOVType(static_cast<ZOVType>(K));
    // One setter serves both the length of a type and the leading precision of an interval; here
    // it carries the number of digits allowed in the first field.
    metadata.SetLengthOrIntervalPrecision(in_leadingPrecision);
    metadata.SetPrecision(in_precision);
    SqlFixedLengthType<TValue> target(&metadata);
    // The source type stays VARCHAR for wide text too. What makes a source wide here is its
    // encoding together with TText.
    TestVarValue source(ZOV_SQL_VARCHAR, in_encoding);
    source.SetBytes(in_text);
    CharToIntervalCvt<TText, K> converter;
    const ConversionOutcome outcome = OutcomeOf(converter.Convert(source.Get(), target));
    // This holds for refused text as well: a failed conversion reports its outcome but does not
    // turn the target into a null.
    EXPECT_FALSE(target.IsNull());
    // The fields are read whatever the outcome was. After an error they mean nothing, and it is
    // left to the caller not to compare them.
    return Result{outcome, FieldsOf(target.GetValue())};
}

// One row of the table: the converter to run, its input and what it has to give. The member order
// is that of the brace lists below, whose first two entries come from VARAV_KIND.
struct Case
{
    const char* kind;
    // Every instantiation of ConvertText has this same signature, which is what lets converters of
    // different kinds share one table.
    Result (*run)(const std::string&, uint32_t, int16_t, EncodingType);
    // What a colon text means depends on the target. "10:20" is minutes and seconds for
    // MINUTE_TO_SECOND, and "1:30" is 90 seconds for SECOND, but for MINUTE "1:30" is hours and
    // minutes, giving 90 minutes. A text with a blank starts with days, so "1 2" is 26 hours.
    const char* text;
    // The most digits the leading field may have, counted after smaller units have been carried
    // into it. With 2, "99" days pass and "100" is too large. With 0 not even "0" fits.
    uint32_t leadingPrecision;
    // The number of fraction digits the target keeps, and also the scale of the stored fraction:
    // ".5" is stored as 500000 at precision 6 and as 50 at precision 2.
    int16_t precision;
    // FIELD_OUT_OF_RANGE marks a remainder the target has no field for, as in "1 12" read as whole
    // days. The sign picks between FIELD_TOO_LARGE and FIELD_TOO_SMALL, and between ROUNDED_DOWN
    // and ROUNDED_UP: cutting 0.1234567 to 0.123456 lowers a positive value but raises a negative
    // one.
    ConversionOutcome outcome;
    std::vector<uint32_t> fields; // checked unless the outcome is an error
};

// Gives the first two members of a row from one mention of the kind, so that the name shown in a
// failure cannot differ from the converter that ran.
#define VARAV_KIND(in_kind, in_value) #in_kind, &ConvertText<char*, in_kind, in_value>

// Fields beyond their usual range carry upwards: "0 23:90" is 23 hours and 90 minutes, thus 24:30,
// and is stored as {1, 0, 30, 0}. The months of a year-month text do not carry, so "1-12" is
// refused while "1-6" gives 18 months. "5-0" is refused for YEAR although no months are left over.
// "49711 0" in seconds is 49711 * 86400 = 4295030400, which is past both the nine digits allowed
// and the 4294967295 a uint32_t can hold. A leading blank is refused, but trailing blanks pass in
// "5-11  ".
const Case kCases[] = {
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "5", 9, 6, CLEAN, {5, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "-5", 9, 6, CLEAN, {5, 1}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "1 24", 9, 6, CLEAN, {2, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "48:00", 9, 6, CLEAN, {2, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "1 00:00:00.000", 9, 6, CLEAN, {1, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "1 12", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "0.5", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "-0", 9, 6, CLEAN, {0, 1}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "99", 2, 6, CLEAN, {99, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "100", 2, 6, FIELD_TOO_LARGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "-100", 2, 6, FIELD_TOO_SMALL, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "0", 0, 6, FIELD_TOO_LARGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), "", 9, 6, INVALID_CHAR, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval), " 5", 9, 6, INVALID_CHAR, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval), "5", 9, 6, CLEAN, {5, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval), "1 25", 9, 6, CLEAN, {2, 1, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval), "10:00", 9, 6, CLEAN, {0, 10, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval), "10:30", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_MINUTE, ZOVDayMinuteInterval), "0 23:90", 9, 6, CLEAN, {1, 0, 30, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_MINUTE, ZOVDayMinuteInterval),
     "1 2:3:30",
     9,
     6,
     FIELD_OUT_OF_RANGE,
     {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "1 2:3:4.5",
     9,
     6,
     CLEAN,
     {1, 2, 3, 4, 500000, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "0 0:0:75",
     9,
     6,
     CLEAN,
     {0, 0, 1, 15, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "2:3:4",
     9,
     6,
     CLEAN,
     {0, 2, 3, 4, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "0 0:0:0.1234567",
     9,
     6,
     ROUNDED_DOWN,
     {0, 0, 0, 0, 123456, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "-0 0:0:0.1234567",
     9,
     6,
     ROUNDED_UP,
     {0, 0, 0, 0, 123456, 1}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "0 0:0:0.0123456",
     9,
     6,
     ROUNDED_DOWN,
     {0, 0, 0, 0, 12345, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval),
     "0 0:0:0.5",
     9,
     2,
     CLEAN,
     {0, 0, 0, 0, 50, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR, ZOVSingleFieldInterval), "5", 9, 6, CLEAN, {5, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR, ZOVSingleFieldInterval), "1 2", 9, 6, CLEAN, {26, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR, ZOVSingleFieldInterval), "2:00", 9, 6, CLEAN, {2, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR, ZOVSingleFieldInterval), "1:30", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval), "5", 9, 6, CLEAN, {5, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval), "1:75", 9, 6, CLEAN, {2, 15, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval), "1 2:3", 9, 6, CLEAN, {26, 3, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval),
     "1:2:30",
     9,
     6,
     FIELD_OUT_OF_RANGE,
     {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, ZOVHourSecondInterval), "5", 9, 6, CLEAN, {5, 0, 0, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, ZOVHourSecondInterval),
     "1 2:3:4",
     9,
     6,
     CLEAN,
     {26, 3, 4, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, ZOVHourSecondInterval),
     "1:2:3.5",
     9,
     6,
     CLEAN,
     {1, 2, 3, 500000, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE, ZOVSingleFieldInterval), "1:30", 9, 6, CLEAN, {90, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE, ZOVSingleFieldInterval), "1 0", 9, 6, CLEAN, {1440, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE, ZOVSingleFieldInterval), "1:2:30", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval),
     "10:20",
     9,
     6,
     CLEAN,
     {10, 20, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval),
     "1:75",
     9,
     6,
     CLEAN,
     {2, 15, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval),
     "1:2:3",
     9,
     6,
     CLEAN,
     {62, 3, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval),
     "10:20.5",
     9,
     6,
     CLEAN,
     {10, 20, 500000, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "90", 9, 6, CLEAN, {90, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "1:30", 9, 6, CLEAN, {90, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "1:2:3", 9, 6, CLEAN, {3723, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "1.5", 9, 6, CLEAN, {1, 500000, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "1 0", 9, 6, CLEAN, {86400, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "49711 0", 9, 6, FIELD_TOO_LARGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_SECOND, ZOVSecondInterval), "100", 2, 6, FIELD_TOO_LARGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MONTH, ZOVSingleFieldInterval), "5", 9, 6, CLEAN, {5, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MONTH, ZOVSingleFieldInterval), "1-6", 9, 6, CLEAN, {18, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MONTH, ZOVSingleFieldInterval), "-1-6", 9, 6, CLEAN, {18, 1}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MONTH, ZOVSingleFieldInterval), "1-12", 9, 6, INVALID_CHAR, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_MONTH, ZOVSingleFieldInterval), "1234567890", 9, 6, FIELD_TOO_LARGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR, ZOVSingleFieldInterval), "5", 9, 6, CLEAN, {5, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR, ZOVSingleFieldInterval), "5-0", 9, 6, FIELD_OUT_OF_RANGE, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval), "5", 9, 6, CLEAN, {5, 0, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval), "5-11  ", 9, 6, CLEAN, {5, 11, 0}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval), "-5-3", 9, 6, CLEAN, {5, 3, 1}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval), "5-", 9, 6, INVALID_CHAR, {}},
    {VARAV_KIND(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval), "5-123", 9, 6, INVALID_CHAR, {}},
};

// Sends every row through the narrow converter of its kind. The checks are EXPECT ones, so a
// failing row does not hide the rows after it.
TEST(CharToIntervalCvtTest, TextIntoEachKind)
{
    for (const Case& c : kCases)
    {
        // A failure inside ConvertText is reported at the same line for every row; this trace
        // tells which row it was.
        SCOPED_TRACE(::testing::Message() << c.kind << " '" << c.text << "' leading precision "
                                          << c.leadingPrecision << " precision " << c.precision);
        const Result result = c.run(c.text, c.leadingPrecision, c.precision, ENC_UTF8);
        EXPECT_EQ(c.outcome, result.outcome);
        // Only these outcomes store a value. Error rows have an empty list, which would never
        // equal the fields read back.
        if ((CLEAN == c.outcome) || (ROUNDED_DOWN == c.outcome) || (ROUNDED_UP == c.outcome))
        {
            EXPECT_EQ(c.fields, result.fields);
        }
    }
}

TEST(CharToIntervalCvtTest, WideText)
{
    // Declared first so that it is destroyed last, after both conversions and their values.
    ScopedPlatform platform;
    const std::u16string text = u"1 2:3:4";
    // The text is handed over as raw bytes, two for each code unit. They are in the byte order of
    // the host, so the little-endian encoding named here is right only on a little-endian machine.
    const Result result = ConvertText<wchar_t*, ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval>(
        std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2), 9, 6, ENC_UTF16_LE);
    EXPECT_EQ(CLEAN, result.outcome);
    // The extra parentheses keep the commas of the brace list from being taken as separate macro
    // arguments.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 0, 0}), result.fields);

    // U+FF15 is the full-width digit five. It is a digit to Unicode, but the parser must accept
    // ASCII digits only.
    const std::u16string fullWidth = u"\uFF15";
    EXPECT_EQ(INVALID_CHAR,
              (ConvertText<wchar_t*, ZOV_SQL_INTERVAL_DAY, ZOVSingleFieldInterval>(
                   std::string(reinterpret_cast<const char*>(fullWidth.data()), 2), 9, 6, ENC_UTF16_LE)
                   .outcome));
}

TEST(CharToIntervalCvtTest, NullSourceAndTableCells)
{
    TestVarValue source;
    // No text is set on the source, so the null flag alone has to decide the outcome.
    source.Get().SetNull(true);
    TestFixedValue<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_DAY);
    // A marker length, to show below that the null path leaves the converted length as it was.
    target.Get().SetConvertedLength(3);
    CharToIntervalCvt<char*, ZOV_SQL_INTERVAL_DAY> converter;
    // The call goes through the interface, so this is the entry for SQL sources; the one for C
    // buffers belongs to ICToSqlConverter.
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(3u, target.Get().GetConvertedLength());

    // Each row pairs a source and a target type with a check for the exact converter class that
    // the lookup must hand out. Narrow source types have to lead to the char* form and wide ones
    // to the wchar_t* form.
    const TableCellCase cToSql[] = {
        {ZOV_C_CHAR, ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         &IsConverter<CharToIntervalCvt<char*, ZOV_SQL_INTERVAL_DAY_TO_SECOND>>},
        {ZOV_C_WCHAR, ZOV_SQL_INTERVAL_YEAR,
         &IsConverter<CharToIntervalCvt<wchar_t*, ZOV_SQL_INTERVAL_YEAR>>},
    };
    // The last argument picks the table: true for C sources, false for SQL sources as in the call
    // below.
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_VARCHAR, ZOV_SQL_INTERVAL_MONTH,
         &IsConverter<CharToIntervalCvt<char*, ZOV_SQL_INTERVAL_MONTH>>},
        {ZOV_SQL_WCHAR, ZOV_SQL_INTERVAL_SECOND,
         &IsConverter<CharToIntervalCvt<wchar_t*, ZOV_SQL_INTERVAL_SECOND>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
