#include "Support/TypedDataWrapper/TimestampTzConverter.h"

#include "Support/AutoValueMap.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

struct TimestampTzConverter::State
{
    AutoValueMap<Timezone, icu::SimpleDateFormat> formatters;
    AutoPtr<icu::Calendar> scratchCalendar;
};

namespace
{

const char* const LOG_NAMESPACE = "Varav::Support";
const char* const LOG_CLASS = "TimestampTzConverter";

// The ICU zone of each Timezone value; null for the value that names no zone.
const char* const ZONE_IDS[] = {
    "GMT-12:00", "GMT-11:00", "GMT-10:00", "GMT-9:30",  "GMT-9:00",  "GMT-8:00",  "GMT-7:00",  "GMT-6:00",
    "GMT-5:00",  "GMT-4:30",  nullptr,     "GMT-3:30",  "GMT-3:00",  "GMT-2:00",  "GMT-1:00",  "GMT",
    "GMT+1:00",  "GMT+2:00",  "GMT+3:00",  "GMT+3:30",  "GMT+4:00",  "GMT+4:30",  "GMT+5:00",  "GMT+5:30",
    "GMT+5:45",  "GMT+6:00",  "GMT+6:30",  "GMT+7:00",  "GMT+8:00",  "GMT+8:30",  "GMT+8:45",  "GMT+9:00",
    "GMT+9:30",  "GMT+10:00", "GMT+10:30", "GMT+11:00", "GMT+12:00", "GMT+12:45", "GMT+13:00", "GMT+14:00",
};
static_assert(sizeof(ZONE_IDS) / sizeof(ZONE_IDS[0]) == TZ_GMT_PLUS_14_00 + 1, "one zone per value");

// Logs an ICU warning or failure; a failure is thrown, a warning is cleared so the conversion
// goes on.
void CheckAndThrow(UErrorCode& io_status, ILogger* in_logger, const char* in_function,
                   const std::string& in_call)
{
    if (U_SUCCESS(io_status))
    {
        if ((U_ZERO_ERROR != io_status) && (nullptr != in_logger) && (LOG_ERROR < in_logger->GetLogLevel()))
        {
            in_logger->LogWarning(LOG_NAMESPACE, LOG_CLASS, in_function,
                                  "ICU Function %s returned an warning: %s", in_call.c_str(),
                                  u_errorName(io_status));
        }
        io_status = U_ZERO_ERROR;
        return;
    }
    if ((nullptr != in_logger) && (LOG_FATAL < in_logger->GetLogLevel()))
    {
        in_logger->LogError(LOG_NAMESPACE, LOG_CLASS, in_function, "ICU Function %s returned an error: %s",
                            in_call.c_str(), u_errorName(io_status));
    }
    throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring(L"DataConvAlgorithmError"),
                         -1, -1);
}

icu::TimeZone* TzEnumToTimeZone(Timezone in_zone)
{
    if ((in_zone < TZ_GMT_MINUS_12_00) || (in_zone > TZ_GMT_PLUS_14_00) || (nullptr == ZONE_IDS[in_zone]))
    {
        throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, varav_wstring(L"InvalidTimezone"), -1,
                             -1);
    }
    return icu::TimeZone::createTimeZone(icu::UnicodeString(ZONE_IDS[in_zone], -1, US_INV));
}

icu::UnicodeString ToUnicode(const varav_wstring& in_text)
{
    return (nullptr == in_text.GetImpl()) ? icu::UnicodeString() : *in_text.GetImpl();
}

// No field of a timestamp has more digits than this (the year five, the fraction nine). ICU's
// parser divides by a power of ten that wraps to zero for a fraction of 35 digits or more and
// stops the process with a division by zero, so longer runs of digits never reach it.
const int32_t MAX_DIGIT_RUN = 30;

bool HasOverlongDigitRun(const icu::UnicodeString& in_text)
{
    int32_t run = 0;
    for (int32_t i = 0; i < in_text.length(); i = in_text.moveIndex32(i, 1))
    {
        run = u_isdigit(in_text.char32At(i)) ? (run + 1) : 0;
        if (MAX_DIGIT_RUN < run)
        {
            return true;
        }
    }
    return false;
}

icu::SimpleDateFormat& GetOrCreate(Timezone in_zone, const varav_wstring& in_pattern,
                                   AutoValueMap<Timezone, icu::SimpleDateFormat>& io_cache,
                                   ILogger* in_logger)
{
    AutoValueMap<Timezone, icu::SimpleDateFormat>::iterator found = io_cache.find(in_zone);
    if (io_cache.end() != found)
    {
        return *found->second;
    }

    UErrorCode status = U_ZERO_ERROR;
    AutoPtr<icu::SimpleDateFormat> formatter(new icu::SimpleDateFormat(ToUnicode(in_pattern), status));
    CheckAndThrow(status, in_logger, "GetOrCreate",
                  "SimpleDateFormat::SimpleDateFormat(" + in_pattern.GetAsUTF8() + ")");
    formatter->adoptTimeZone(TzEnumToTimeZone(in_zone));
    io_cache.Insert(in_zone, formatter.Get());
    return *formatter.Detach();
}

// A GMT calendar with its date and time fields at 0; what a parse does not cover stays so.
// The fields set and read here are the timestamp's, so the calendar is Gregorian whatever the
// default locale's calendar is; a parse still reads the text in the formatter's own calendar.
AutoPtr<icu::Calendar> CreateEmptyCalendar(ILogger* in_logger)
{
    UErrorCode status = U_ZERO_ERROR;
    AutoPtr<icu::Calendar> calendar(new icu::GregorianCalendar(*icu::TimeZone::getGMT(), status));
    CheckAndThrow(status, in_logger, "CreateEmptyCalendar", "Calendar::createInstance");
    calendar->set(UCAL_YEAR, 0);
    calendar->set(UCAL_MONTH, 0);
    calendar->set(UCAL_DATE, 0);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return calendar;
}

int32_t GetField(icu::Calendar& in_calendar, UCalendarDateFields in_field, ILogger* in_logger,
                 const char* in_call)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = in_calendar.get(in_field, status);
    CheckAndThrow(status, in_logger, "ConvertStringToUTCTimestamp", in_call);
    return value;
}

} // namespace

TimestampTzConverter::TimestampTzConverter(const varav_wstring& in_pattern, ILogger* in_logger)
    : m_pattern(in_pattern), m_logger(in_logger), m_state(new State())
{
    GetOrCreate(TZ_GMT, m_pattern, m_state->formatters, m_logger);
    m_state->scratchCalendar = CreateEmptyCalendar(m_logger);
}

TimestampTzConverter::~TimestampTzConverter() {}

varav_wstring TimestampTzConverter::ConvertTimestampToString(const ZOVTimestamp& in_timestamp,
                                                             Timezone in_zone) const
{
    AutoPtr<icu::Calendar> calendar = CreateEmptyCalendar(m_logger);
    if (0 < in_timestamp.year)
    {
        calendar->set(UCAL_YEAR, in_timestamp.year);
    }
    else
    {
        // The calendar counts the year before year 1 as 0.
        calendar->set(UCAL_EXTENDED_YEAR, in_timestamp.year + 1);
    }
    calendar->set(UCAL_MONTH, static_cast<int32_t>(in_timestamp.month) - 1);
    calendar->set(UCAL_DATE, in_timestamp.day);
    calendar->set(UCAL_HOUR_OF_DAY, in_timestamp.hour);
    calendar->set(UCAL_MINUTE, in_timestamp.minute);
    calendar->set(UCAL_SECOND, in_timestamp.second);
    calendar->set(UCAL_MILLISECOND, static_cast<int32_t>(in_timestamp.fraction / 1000000));

    icu::UnicodeString text;
    icu::SimpleDateFormat& formatter = GetOrCreate(in_zone, m_pattern, m_state->formatters, m_logger);

    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = calendar->getTime(status);
    CheckAndThrow(status, m_logger, "ConvertTimestampToString", "Calendar::getTime");
    formatter.format(instant, text);

    varav_wstring result;
    result.SetImpl(new icu::UnicodeString(text));
    return result;
}

ZOVTimestamp TimestampTzConverter::ConvertStringToUTCTimestamp(const varav_wstring& in_text) const
{
    icu::ParsePosition position(0);
    AutoPtr<icu::Calendar> calendar = CreateEmptyCalendar(m_logger);
    icu::SimpleDateFormat& formatter = GetOrCreate(TZ_GMT, m_pattern, m_state->formatters, m_logger);

    const icu::UnicodeString text = ToUnicode(in_text);
    if (HasOverlongDigitRun(text))
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_FORMAT));
    }
    formatter.parse(text, *calendar, position);
    // Text the pattern does not match leaves whatever the calendar held: refuse it rather than
    // return those leftovers as a value. Trailing text the pattern does not cover counts too.
    if ((0 <= position.getErrorIndex()) || (0 == text.length()) || (position.getIndex() != text.length()))
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_FORMAT));
    }

    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = calendar->getTime(status);
    CheckAndThrow(status, m_logger, "ConvertStringToUTCTimestamp", "Calendar::getTime");

    icu::Calendar& scratch = *m_state->scratchCalendar;
    scratch.setTime(instant, status);
    CheckAndThrow(status, m_logger, "ConvertStringToUTCTimestamp", "Calendar::setTime");

    const int32_t millisecond =
        GetField(scratch, UCAL_MILLISECOND, m_logger, "Calendar::get(UCAL_MILLISECOND)");
    const int32_t second = GetField(scratch, UCAL_SECOND, m_logger, "Calendar::get(UCAL_SECOND)");
    const int32_t minute = GetField(scratch, UCAL_MINUTE, m_logger, "Calendar::get(UCAL_MINUTE)");
    const int32_t hour = GetField(scratch, UCAL_HOUR_OF_DAY, m_logger, "Calendar::get(UCAL_HOUR_OF_DAY)");
    const int32_t day = GetField(scratch, UCAL_DATE, m_logger, "Calendar::get(UCAL_DAY_OF_MONTH)");
    const int32_t month = GetField(scratch, UCAL_MONTH, m_logger, "Calendar::get(UCAL_MONTH)") + 1;
    int32_t year = GetField(scratch, UCAL_YEAR, m_logger, "Calendar::get(UCAL_YEAR)");
    if (0 == GetField(scratch, UCAL_ERA, m_logger, "Calendar::get(UCAL_ERA)"))
    {
        // Before year 1: the calendar counts back from 1 in its earlier era.
        year = -year;
    }
    if ((year < INT16_MIN) || (year > INT16_MAX))
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_VALUE));
    }

    return ZOVTimestamp(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                        static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                        static_cast<uint16_t>(second), static_cast<uint32_t>(millisecond) * 1000000u);
}

} // namespace Support
} // namespace Varav
