// Server cells of DATE, TIME and TIMESTAMP columns as the columns' values hold them: text in the
// forms servers write dates and times (ISO 8601 with an offset, JDBC's), read as written and
// never moved by the offset, a day before the Gregorian reform in the Julian calendar, text that is no date
// or time refused as a conversion refuses it, and counts of days and milliseconds as the server's calendar
// counts them, within the years 1 to 9999.
#include "Vidovev/POAvaticaCellDateTime.h"

#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <functional>
#include <string>

using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POAvaticaCellDateTime;

namespace
{

// The value stored into a column of the type, as text, or the SQLSTATE and message key of the
// failure.
std::string Stored(int16_t in_sqlType, const std::function<void(SqlData&)>& in_store)
{
    AutoPtr<SqlTypeMetadata> metadata =
        Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    try
    {
        in_store(*data);
    }
    catch (const ErrorException& e)
    {
        std::string failure = std::string(Varav::Support::SQLState(e.GetStateKey()).c_str()) + " " +
                              e.GetMessageKeyOrText().GetAsUTF8();
        for (const auto& param : e.GetMessageParams())
        {
            failure += " " + param.GetAsUTF8();
        }
        return failure;
    }
    // Every field, the fraction with its nine digits.
    char text[64] = {0};
    switch (in_sqlType)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
    {
        const Varav::Support::ZOVDate& date = *static_cast<Varav::Support::ZOVDate*>(data->GetBuffer());
        snprintf(text, sizeof(text), "%04d-%02u-%02u", date.year, date.month, date.day);
        break;
    }
    case SQL_TIME:
    case SQL_TYPE_TIME:
    {
        const Varav::Support::ZOVTime& time = *static_cast<Varav::Support::ZOVTime*>(data->GetBuffer());
        snprintf(text, sizeof(text), "%02u:%02u:%02u.%09u", time.hour, time.minute, time.second,
                 time.fraction);
        break;
    }
    default:
    {
        const Varav::Support::ZOVTimestamp& value =
            *static_cast<Varav::Support::ZOVTimestamp*>(data->GetBuffer());
        snprintf(text, sizeof(text), "%04d-%02u-%02u %02u:%02u:%02u.%09u", value.year, value.month, value.day,
                 value.hour, value.minute, value.second, value.fraction);
        break;
    }
    }
    return text;
}

std::string StoredText(int16_t in_sqlType, const std::string& in_text)
{
    return Stored(
        in_sqlType, [&](SqlData& io_data)
        { POAvaticaCellDateTime::StoreText(io_data, in_sqlType, in_text.data(), in_text.size(), 4); });
}

std::string StoredCount(int16_t in_sqlType, int64_t in_count)
{
    return Stored(in_sqlType, [&](SqlData& io_data)
                  { POAvaticaCellDateTime::StoreCount(io_data, in_sqlType, in_count, 4); });
}

const char* const UNREADABLE = "22018 PODateTimeTextUnreadable 5";

} // namespace

TEST(POAvaticaCellDateTimeTest, TextReadsAsWrittenWhateverItsOffset)
{
    struct Case
    {
        int16_t sqlType;
        std::string text;
        std::string expected;
    };
    const Case kCases[] = {
        // Java's OffsetDateTime, LocalDateTime and Timestamp texts: the offset is not applied.
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+02:00", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30.123-05:30", "2024-02-29 13:45:30.123000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T23:45:30.123456789Z", "2024-02-29 23:45:30.123456789"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45+02:00", "2024-02-29 13:45:00.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+02:00:30", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+0200", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30-02", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+18:00", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 13:45:30.5", "2024-02-29 13:45:30.500000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30", "2024-02-29 13:45:30.000000000"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29", "2024-02-29 00:00:00.000000000"},
        {SQL_TYPE_TIMESTAMP, "0001-01-01T00:00Z", "0001-01-03 00:00:00.000000000"},
        {SQL_TYPE_TIMESTAMP, "9999-12-31T23:59:59.999999999-18:00", "9999-12-31 23:59:59.999999999"},
        // A day before 1582-10-15 takes its Julian date, as the server's database holds it.
        {SQL_TIMESTAMP, "1000-01-06T12:00Z", "1000-01-01 12:00:00.000000000"},
        {SQL_TYPE_TIMESTAMP, "1582-10-14 23:59:59.999", "1582-10-04 23:59:59.999000000"},
        {SQL_TYPE_TIMESTAMP, "1582-10-15T00:00Z", "1582-10-15 00:00:00.000000000"},
        {SQL_TYPE_DATE, "1600-02-29", "1600-02-29"},
        {SQL_TYPE_DATE, "0000-12-30", "0001-01-01"},
        {SQL_TYPE_DATE, "0000-02-29", "22008 PODateTimeValueOutOfRange 5 0000-02-29"},
        // A DATE column takes the date, a TIME column the time of day.
        {SQL_TYPE_DATE, "2024-02-29", "2024-02-29"},
        {SQL_TYPE_DATE, "2024-02-29T13:45:30+02:00", "2024-02-29"},
        {SQL_DATE, "1582-10-10", "1582-09-30"},
        {SQL_TYPE_TIME, "13:45:30+02:00", "13:45:30.000000000"},
        {SQL_TYPE_TIME, "13:45:30.25", "13:45:30.250000000"},
        {SQL_TYPE_TIME, "13:45Z", "13:45:00.000000000"},
        {SQL_TYPE_TIME, "2024-02-29T13:45:30.1+02:00", "13:45:30.100000000"},
        {SQL_TIME, "00:00:00", "00:00:00.000000000"},
        // Text that has not the form of a date or time of the column's kind.
        {SQL_TYPE_TIMESTAMP, "", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "bee", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "13:45:30", UNREADABLE},
        {SQL_TYPE_DATE, "13:45:30", UNREADABLE},
        {SQL_TYPE_TIME, "2024-02-29", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, " 2024-02-29 13:45:30", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 13:45:30 ", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-2-29 13:45:30", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "24-02-29 13:45:30", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29x13:45:30", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:3", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30.", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30.1234567890", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+2:00", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+02:", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+02:00:", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+0200:00", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30Z[UTC]", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29+02:00", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "1234567890-01-01", UNREADABLE},
        {SQL_TYPE_TIMESTAMP, std::string("2024-02-29\0 13:45:30", 19), UNREADABLE},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30\x1b[31m", UNREADABLE},
        // Of the form, but no date or time: its text is quoted.
        {SQL_TYPE_TIMESTAMP, "2024-02-30T13:45:30Z", "22007 PODateTimeTextInvalid 5 2024-02-30T13:45:30Z"},
        {SQL_TYPE_TIMESTAMP, "2023-02-29", "22007 PODateTimeTextInvalid 5 2023-02-29"},
        {SQL_TYPE_DATE, "2024-13-01", "22007 PODateTimeTextInvalid 5 2024-13-01"},
        {SQL_TYPE_DATE, "2024-00-10", "22007 PODateTimeTextInvalid 5 2024-00-10"},
        {SQL_TYPE_TIME, "24:00:00", "22007 PODateTimeTextInvalid 5 24:00:00"},
        {SQL_TYPE_TIME, "23:60:00", "22007 PODateTimeTextInvalid 5 23:60:00"},
        {SQL_TYPE_TIME, "23:59:60", "22007 PODateTimeTextInvalid 5 23:59:60"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+18:01",
         "22007 PODateTimeTextInvalid 5 2024-02-29T13:45:30+18:01"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29T13:45:30+02:60",
         "22007 PODateTimeTextInvalid 5 2024-02-29T13:45:30+02:60"},
        // Years outside 1 to 9999, as Java writes them.
        {SQL_TYPE_TIMESTAMP, "+10000-01-01T00:00Z", "22008 PODateTimeValueOutOfRange 5 +10000-01-01T00:00Z"},
        {SQL_TYPE_DATE, "0000-12-29", "22008 PODateTimeValueOutOfRange 5 0000-12-29"},
        {SQL_TYPE_DATE, "-0001-12-31", "22008 PODateTimeValueOutOfRange 5 -0001-12-31"},
        {SQL_TYPE_TIME, "0000-12-29T10:00:00", "22008 PODateTimeValueOutOfRange 5 0000-12-29T10:00:00"},
        {SQL_TYPE_TIME, "0000-02-30T10:00:00", "22007 PODateTimeTextInvalid 5 0000-02-30T10:00:00"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.sqlType) + " " + c.text);
        EXPECT_EQ(c.expected, StoredText(c.sqlType, c.text));
    }
}

// Days and milliseconds as the server's calendar counts them (the Julian calendar before
// 1582-10-15), in the years 1 to 9999 only; a TIME takes the time of day.
TEST(POAvaticaCellDateTimeTest, CountsAsTheServersCalendarCountsThem)
{
    struct Case
    {
        int16_t sqlType;
        int64_t count;
        std::string expected;
    };
    const Case kCases[] = {
        {SQL_TYPE_DATE, 19782, "2024-02-29"},
        {SQL_TYPE_DATE, -354280, "1000-01-01"},
        {SQL_TYPE_DATE, -141428, "1582-10-04"},
        {SQL_TYPE_DATE, -141427, "1582-10-15"},
        {SQL_TYPE_DATE, -135081, "1600-02-29"},
        {SQL_TYPE_DATE, -719164, "0001-01-01"},
        {SQL_TYPE_DATE, 2932896, "9999-12-31"},
        {SQL_DATE, -719162, "0001-01-03"},
        {SQL_TYPE_DATE, -719165, "22008 PODateTimeValueOutOfRange 5 -719165"},
        {SQL_TYPE_DATE, 2932897, "22008 PODateTimeValueOutOfRange 5 2932897"},
        {SQL_TYPE_TIMESTAMP, -30609792000000LL + 43200000LL, "1000-01-01 12:00:00.000000000"},
        {SQL_TYPE_TIMESTAMP, -62135769600000LL, "0001-01-01 00:00:00.000000000"},
        {SQL_TYPE_TIMESTAMP, -62135769600001LL, "22008 PODateTimeValueOutOfRange 5 -62135769600001"},
        {SQL_TYPE_TIMESTAMP, 253402300799999LL, "9999-12-31 23:59:59.999000000"},
        {SQL_TIMESTAMP, 253402300800000LL, "22008 PODateTimeValueOutOfRange 5 253402300800000"},
        {SQL_TYPE_TIME, 49530123, "13:45:30.123000000"},
        {SQL_TYPE_TIME, -30609792000000LL + 1000LL, "00:00:01.000000000"},
        {SQL_TIME, INT64_MAX, "22008 PODateTimeValueOutOfRange 5 9223372036854775807"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.sqlType) + " " + std::to_string(c.count));
        EXPECT_EQ(c.expected, StoredCount(c.sqlType, c.count));
    }
}

// A column of counts of milliseconds holds three digits of a second; one of text the digits its
// signature declares, 0 to 9.
TEST(POAvaticaCellDateTimeTest, DigitsOfASecondOfCountsAndOfText)
{
    EXPECT_EQ(3, POAvaticaCellDateTime::FractionDigits(false, 6));
    EXPECT_EQ(3, POAvaticaCellDateTime::FractionDigits(false, 0));
    EXPECT_EQ(6, POAvaticaCellDateTime::FractionDigits(true, 6));
    EXPECT_EQ(0, POAvaticaCellDateTime::FractionDigits(true, 0));
    EXPECT_EQ(0, POAvaticaCellDateTime::FractionDigits(true, -4));
    EXPECT_EQ(9, POAvaticaCellDateTime::FractionDigits(true, 12));
}
