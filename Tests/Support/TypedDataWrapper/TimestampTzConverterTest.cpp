/*
 * Checks the conversion of UTC timestamps to text in a chosen zone and of text back to UTC
 * timestamps, along with the errors and log lines the converter produces. Expected texts are
 * literals or, for the zone sweep, come from plain offset arithmetic that does not involve ICU.
 * The suite replaces ICU's default locale and zone once for all its tests, so a test that needs
 * another locale must set the pinned one again. Each converter receives its pattern and an
 * optional logger when it is built.
 */
#include "Support/TypedDataWrapper/TimestampTzConverter.h"

#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::Support;

namespace
{

const wchar_t* const SECONDS_PATTERN = L"yyyy-MM-dd HH:mm:ss";
const wchar_t* const MILLIS_PATTERN = L"yyyy-MM-dd HH:mm:ss.SSS";

// Keeps the warning and error lines at a chosen level.
class CollectingLogger : public ILogger
{
public:
    // The level is only reported through GetLogLevel. The Log methods do not filter by it, so a
    // line missing from the vectors was never sent.
    explicit CollectingLogger(LogLevel in_level) : m_level(in_level) {}

    std::string& GetLocale() override { return m_locale; }
    LogLevel GetLogLevel() override { return m_level; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    // This overload drops its message, so m_errors holds only errors logged with a format string.
    void LogError(const char*, const char*, const char*, const ErrorException&) override {}
    // The argument list is started and ended here, and Keep only reads it, because va_end has to
    // be called in the function that called va_start.
    void LogError(const char* in_namespace, const char* in_class, const char* in_function,
                  const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Keep(m_errors, in_namespace, in_class, in_function, in_format, args);
        va_end(args);
    }
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
    void LogWarning(const char* in_namespace, const char* in_class, const char* in_function,
                    const char* in_format, ...) override
    {
        va_list args;
        va_start(args, in_format);
        Keep(m_warnings, in_namespace, in_class, in_function, in_format, args);
        va_end(args);
    }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(LogLevel in_level) override { m_level = in_level; }

    std::vector<std::string> m_warnings;
    std::vector<std::string> m_errors;

private:
    static void Keep(std::vector<std::string>& io_lines, const char* in_namespace, const char* in_class,
                     const char* in_function, const char* in_format, va_list in_args)
    {
        // vsnprintf cuts a longer message to 511 characters and still terminates it.
        char buffer[512];
        vsnprintf(buffer, sizeof(buffer), in_format, in_args);
        // Gives lines such as "Varav::Support::TimestampTzConverter GetOrCreate: text", the form
        // the warning test compares against.
        io_lines.push_back(std::string(in_namespace) + "::" + in_class + " " + in_function + ": " + buffer);
    }

    LogLevel m_level;
    std::string m_locale = "en-US";
};

// Pins ICU's default locale and zone: the conversions must not depend on the default zone,
// so it is set to one with an offset and daylight saving.
class TimestampTzConverterTest : public ::testing::Test
{
protected:
    // Both defaults are saved before either is replaced. ICU's createDefault returns an object the
    // caller must free, and adoptDefault takes over the zone passed to it, so the new zone is not
    // deleted here.
    static void SetUpTestSuite()
    {
        s_savedLocale.reset(new icu::Locale(icu::Locale::getDefault()));
        s_savedZone.reset(icu::TimeZone::createDefault());
        SetDefaultLocale("en_US");
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/New_York"));
    }

    static void TearDownTestSuite()
    {
        SetDefaultLocale(s_savedLocale->getName());
        // release() gives the saved zone away, as ICU owns it from here on. Passing get() instead
        // would have it deleted twice.
        icu::TimeZone::adoptDefault(s_savedZone.release());
        s_savedLocale.reset();
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and
    // the caller carries on.
    static void SetDefaultLocale(const char* in_name)
    {
        // ICU functions do nothing when the status they are given already holds an error, so it
        // must start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(in_name), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }

    static std::string Format(const TimestampTzConverter& in_converter, const ZOVTimestamp& in_timestamp,
                              Timezone in_zone)
    {
        return in_converter.ConvertTimestampToString(in_timestamp, in_zone).GetAsUTF8();
    }

    static std::unique_ptr<icu::Locale> s_savedLocale;
    static std::unique_ptr<icu::TimeZone> s_savedZone;
};

std::unique_ptr<icu::Locale> TimestampTzConverterTest::s_savedLocale;
std::unique_ptr<icu::TimeZone> TimestampTzConverterTest::s_savedZone;

// The offset of each zone in minutes; 10 has none.
const int kOffsets[] = {-720, -660, -600, -570, -540, -480, -420, -360, -300, -270, 0,   -210, -180, -120,
                        -60,  0,    60,   120,  180,  210,  240,  270,  300,  330,  345, 360,  390,  420,
                        480,  510,  525,  540,  570,  600,  630,  660,  720,  765,  780, 840};

// Works out the expected local text without ICU: it moves the instant by the offset and prints the
// result as if it were UTC. For 2016-02-29 20:15 and 330 minutes that is 2016-03-01 01:45:00.
// gmtime_r keeps the process's own time zone out of it.
std::string ShiftedText(time_t in_utc, int in_minutes)
{
    const time_t local = in_utc + in_minutes * 60;
    struct tm fields;
    gmtime_r(&local, &fields);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &fields);
    return text;
}

} // namespace

TEST_F(TimestampTzConverterTest, UtcTimestampIsShownInTheZone)
{
    TimestampTzConverter converter(varav_wstring(SECONDS_PATTERN), nullptr);
    const ZOVTimestamp noon(2015, 3, 1, 12, 0, 0, 0);
    // Noon plus 5:30 is 17:30, and the next line's minus 12 hours lands exactly on midnight of the
    // same day.
    EXPECT_EQ("2015-03-01 17:30:00", Format(converter, noon, TZ_GMT_PLUS_5_30));
    EXPECT_EQ("2015-03-01 00:00:00", Format(converter, noon, TZ_GMT_MINUS_12_00));
    EXPECT_EQ("2015-03-01 12:00:00", Format(converter, noon, TZ_GMT));
}

TEST_F(TimestampTzConverterTest, EveryZoneHasItsOffset)
{
    TimestampTzConverter converter(varav_wstring(SECONDS_PATTERN), nullptr);
    // Late in the last day of a leap February, so that east of UTC the date moves on and
    // the month ends on the 29th.
    const ZOVTimestamp utc(2016, 2, 29, 20, 15, 0, 0);
    struct tm fields = {};
    // tm_year counts from 1900 and tm_mon from 0, so 116 and 1 mean February 2016.
    fields.tm_year = 116;
    fields.tm_mon = 1;
    fields.tm_mday = 29;
    fields.tm_hour = 20;
    fields.tm_min = 15;
    // timegm reads the fields as UTC, whereas mktime would apply the process's local zone.
    const time_t instant = timegm(&fields);
    // The zone's numeric value is also its index in kOffsets, so the array has to follow the order
    // of the enumeration. A zone inserted there needs its offset at the same position.
    for (int zone = TZ_GMT_MINUS_12_00; zone <= TZ_GMT_PLUS_14_00; ++zone)
    {
        if (TZ_NONE == zone)
        {
            continue;
        }
        SCOPED_TRACE(zone);
        EXPECT_EQ(ShiftedText(instant, kOffsets[zone]), Format(converter, utc, static_cast<Timezone>(zone)));
    }
}

// The fraction is in nanoseconds and is cut, not rounded. 123999999 shows as .123, where rounding
// would give .124, and 999999 is just under one millisecond and shows as .000.
TEST_F(TimestampTzConverterTest, FractionIsCutToMilliseconds)
{
    TimestampTzConverter converter(varav_wstring(MILLIS_PATTERN), nullptr);
    EXPECT_EQ("2015-03-01 12:00:00.123",
              Format(converter, ZOVTimestamp(2015, 3, 1, 12, 0, 0, 123999999), TZ_GMT));
    EXPECT_EQ("2015-03-01 12:00:00.000",
              Format(converter, ZOVTimestamp(2015, 3, 1, 12, 0, 0, 999999), TZ_GMT));
}

TEST_F(TimestampTzConverterTest, ZonesWithoutAnIdAreRefused)
{
    TimestampTzConverter converter(varav_wstring(SECONDS_PATTERN), nullptr);
    const ZOVTimestamp noon(2015, 3, 1, 12, 0, 0, 0);
    // 10 is the value without an offset inside the range, and 40 is one past the last entry of
    // kOffsets. The other two lie far outside or below zero, so the converter must check both ends
    // before it looks up a zone.
    for (int zone : {10, 40, -1, 1000})
    {
        SCOPED_TRACE(zone);
        try
        {
            converter.ConvertTimestampToString(noon, static_cast<Timezone>(zone));
            FAIL() << "no exception";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(varav_wstring(L"InvalidTimezone"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(3, e.GetComponentId());
        }
    }
    // A refused zone leaves the converter usable.
    EXPECT_EQ("2015-03-01 13:00:00", Format(converter, noon, TZ_GMT_PLUS_1_00));
}

// The fractions are whole milliseconds, such as 9000000 for .009, since the pattern keeps no more
// and finer ones would not come back equal. The dates include both ends of the four-digit years
// and the leap day of 2000.
TEST_F(TimestampTzConverterTest, FormattedTextParsesBackToTheSameTimestamp)
{
    TimestampTzConverter converter(varav_wstring(MILLIS_PATTERN), nullptr);
    const ZOVTimestamp kValues[] = {
        ZOVTimestamp(2015, 3, 1, 12, 0, 0, 0),
        ZOVTimestamp(1, 1, 1, 0, 0, 0, 0),
        ZOVTimestamp(9999, 12, 31, 23, 59, 59, 999000000),
        ZOVTimestamp(2000, 2, 29, 6, 7, 8, 9000000),
        ZOVTimestamp(1900, 1, 1, 0, 0, 0, 0),
    };
    for (const ZOVTimestamp& value : kValues)
    {
        const varav_wstring text = converter.ConvertTimestampToString(value, TZ_GMT);
        SCOPED_TRACE(text.GetAsUTF8());
        EXPECT_TRUE(value == converter.ConvertStringToUTCTimestamp(text));
    }
}

TEST_F(TimestampTzConverterTest, TextIsReadAsUtcUnlessThePatternHasAZone)
{
    // The default zone is New York, so a converter that used it would read 17:30 as 22:30 UTC.
    TimestampTzConverter plain(varav_wstring(SECONDS_PATTERN), nullptr);
    EXPECT_TRUE(ZOVTimestamp(2015, 3, 1, 17, 30, 0, 0) ==
                plain.ConvertStringToUTCTimestamp(varav_wstring(L"2015-03-01 17:30:00")));

    TimestampTzConverter zoned(varav_wstring(L"yyyy-MM-dd HH:mm:ss ZZZZZ"), nullptr);
    // The offset in the text is taken off to reach UTC: 17:30 less 5:30 is 12:00. Below, 12:00
    // less minus 12 hours is midnight of the next day.
    EXPECT_TRUE(ZOVTimestamp(2015, 3, 1, 12, 0, 0, 0) ==
                zoned.ConvertStringToUTCTimestamp(varav_wstring(L"2015-03-01 17:30:00 +05:30")));
    EXPECT_TRUE(ZOVTimestamp(2015, 3, 2, 0, 0, 0, 0) ==
                zoned.ConvertStringToUTCTimestamp(varav_wstring(L"2015-03-01 12:00:00 -12:00")));
}

// A field missing from the pattern is filled with zero, unlike a field the pattern has but the
// text lacks, which the next test expects to be refused.
TEST_F(TimestampTzConverterTest, FieldsThePatternLacksAreZero)
{
    TimestampTzConverter converter(varav_wstring(L"yyyy-MM-dd"), nullptr);
    EXPECT_TRUE(ZOVTimestamp(2015, 3, 1, 0, 0, 0, 0) ==
                converter.ConvertStringToUTCTimestamp(varav_wstring(L"2015-03-01")));
}

// Text the pattern does not match used to come back as the calendar's leftovers.
TEST_F(TimestampTzConverterTest, TextThatDoesNotMatchIsAnInvalidDatetime)
{
    TimestampTzConverter converter(varav_wstring(SECONDS_PATTERN), nullptr);
    // The whole text has to match. A date without its time is refused, and so is a complete
    // timestamp with words after it, although a parser that stops at the first mismatch would
    // accept its beginning.
    const wchar_t* const kTexts[] = {
        L"garbage", L"", L"March 1, 2015 12:00:00", L"2015-03-01", L"2015-03-01 12:00:00 and more", L"12:00:00",
    };
    for (const wchar_t* text : kTexts)
    {
        SCOPED_TRACE(varav_wstring(text).GetAsUTF8());
        try
        {
            converter.ConvertStringToUTCTimestamp(varav_wstring(text));
            FAIL() << "no exception";
        }
        catch (const SupportException& e)
        {
            EXPECT_EQ(DIAG_INVALID_DATETIME_FORMAT, e.GetStateKey());
            EXPECT_EQ(varav_wstring(L"InvalidDatetimeFormat"), e.GetMessageKeyOrText());
        }
    }
    EXPECT_THROW(converter.ConvertStringToUTCTimestamp(varav_wstring()), SupportException);
}

// Runs of digits longer than any field never reach the date parser, which divides by zero on a
// fraction of 35 digits or more; shorter runs parse as before.
TEST_F(TimestampTzConverterTest, OverlongDigitRunsAreAnInvalidDatetime)
{
    TimestampTzConverter converter(varav_wstring(MILLIS_PATTERN), nullptr);
    struct Case
    {
        std::wstring text;
        bool isRefused;
    };
    // The limit lies between 30 and 31 digits in one run. All digits count, trailing zeros too, so
    // a 1 followed by 40 zeros is refused although its value is small.
    const Case kCases[] = {
        {L"2024-01-02 03:04:05.678" + std::wstring(100, L'9'), true},
        {L"2024-01-02 03:04:05.1" + std::wstring(40, L'0'), true},
        {L"2024-01-02 03:04:05." + std::wstring(31, L'1'), true},
        // Fullwidth digits are digits to the parser as well.
        {L"2024-01-02 03:04:05." + std::wstring(40, L'\xFF19'), true},
        {L"2024-01-02 03:04:05." + std::wstring(30, L'1'), false},
        {L"2024-01-02 03:04:05.678", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(varav_wstring(c.text.c_str()).GetAsUTF8());
        if (!c.isRefused)
        {
            // Only acceptance is checked for these rows, not the timestamp that comes out.
            EXPECT_NO_THROW(converter.ConvertStringToUTCTimestamp(varav_wstring(c.text.c_str())));
            continue;
        }
        try
        {
            converter.ConvertStringToUTCTimestamp(varav_wstring(c.text.c_str()));
            ADD_FAILURE() << "no exception";
        }
        catch (const SupportException& e)
        {
            EXPECT_EQ(DIAG_INVALID_DATETIME_FORMAT, e.GetStateKey());
        }
    }
}

// A default locale whose calendar is not Gregorian changes how the text numbers years, never
// the timestamp's fields.
TEST_F(TimestampTzConverterTest, TimestampFieldsStayGregorianUnderAnotherCalendar)
{
    SetDefaultLocale("th_TH");
    TimestampTzConverter converter(varav_wstring(SECONDS_PATTERN), nullptr);
    // Set back before the converter is used. The Buddhist year below therefore shows that it keeps
    // the locale it was built under and does not ask for the default at each call.
    SetDefaultLocale("en_US");

    const ZOVTimestamp noon(2015, 3, 1, 12, 0, 0, 0);
    const varav_wstring text = converter.ConvertTimestampToString(noon, TZ_GMT);
    // The Buddhist calendar counts 543 years ahead, so 2015 is written as 2558.
    EXPECT_EQ("2558-03-01 12:00:00", text.GetAsUTF8());
    EXPECT_TRUE(noon == converter.ConvertStringToUTCTimestamp(text));
}

TEST_F(TimestampTzConverterTest, YearsBeforeYearOneRoundTripWithTheEra)
{
    TimestampTzConverter converter(varav_wstring(L"G yyyy-MM-dd HH:mm:ss"), nullptr);
    // Year -44 is written as 44 BC, without the shift by one of numberings that have a year 0. The
    // pattern needs its era field, or the text would lose the sign and could not be read back.
    const ZOVTimestamp value(-44, 3, 15, 12, 0, 0, 0);
    const varav_wstring text = converter.ConvertTimestampToString(value, TZ_GMT);
    EXPECT_EQ("BC 0044-03-15 12:00:00", text.GetAsUTF8());
    EXPECT_TRUE(value == converter.ConvertStringToUTCTimestamp(text));
}

TEST_F(TimestampTzConverterTest, IcuWarningsAreLoggedFromLevelWarning)
{
    // Building a formatter from a bare pattern reports ICU's fallback warning.
    CollectingLogger warning(LOG_WARNING);
    TimestampTzConverter logged(varav_wstring(SECONDS_PATTERN), &warning);
    // An ASSERT, because the first element is read next. No conversion has run yet, so the warning
    // comes from building the converter.
    ASSERT_FALSE(warning.m_warnings.empty());
    EXPECT_EQ("Varav::Support::TimestampTzConverter GetOrCreate: ICU Function "
              "SimpleDateFormat::SimpleDateFormat(yyyy-MM-dd HH:mm:ss) returned an warning: "
              "U_USING_FALLBACK_WARNING",
              warning.m_warnings[0]);
    EXPECT_TRUE(warning.m_errors.empty());

    // CollectingLogger would keep a warning at this level too, so an empty list shows that the
    // converter asks for the level before it logs.
    CollectingLogger quiet(LOG_ERROR);
    TimestampTzConverter silent(varav_wstring(SECONDS_PATTERN), &quiet);
    Format(silent, ZOVTimestamp(2015, 3, 1, 12, 0, 0, 0), TZ_GMT_PLUS_9_30);
    EXPECT_TRUE(quiet.m_warnings.empty());
}
