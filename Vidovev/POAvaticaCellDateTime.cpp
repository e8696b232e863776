#include "Vidovev/POAvaticaCellDateTime.h"

#include "DriverSupport/DSConversionUtils.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// The most digits of a year the text may write (Java writes years past 9999 with a sign and
// more digits): enough to tell a year out of range, never more than an int64_t holds.
const size_t MAX_YEAR_DIGITS = 9;
const size_t MAX_FRACTION_DIGITS = 9;
// The largest offset from UTC a zone has (Java's bound).
const uint32_t MAX_OFFSET_HOURS = 18;

bool IsDateType(int16_t in_sqlType)
{
    return (SQL_DATE == in_sqlType) || (SQL_TYPE_DATE == in_sqlType);
}

bool IsTimeType(int16_t in_sqlType)
{
    return (SQL_TIME == in_sqlType) || (SQL_TYPE_TIME == in_sqlType);
}

// Reads the text from its start, field by field.
class Reader
{
public:
    Reader(const char* in_text, size_t in_length) : m_text(in_text), m_length(in_length), m_at(0) {}

    bool AtEnd() const { return m_at == m_length; }

    size_t Position() const { return m_at; }

    bool Peek(char in_char) const { return (m_at < m_length) && (in_char == m_text[m_at]); }

    bool Take(char in_char)
    {
        if (!Peek(in_char))
        {
            return false;
        }
        ++m_at;
        return true;
    }

    // The next in_count characters, all digits (whatever follows them).
    bool Digits(size_t in_count, uint32_t& out_value)
    {
        out_value = 0;
        for (size_t i = 0; i < in_count; ++i)
        {
            if (!IsDigitAhead(0))
            {
                return false;
            }
            out_value = out_value * 10 + static_cast<uint32_t>(m_text[m_at] - '0');
            ++m_at;
        }
        return true;
    }

    // in_least to in_most digits, as many as there are; false when there are fewer or more.
    bool Run(size_t in_least, size_t in_most, uint64_t& out_value, size_t& out_count)
    {
        out_value = 0;
        out_count = 0;
        while ((m_at < m_length) && (m_text[m_at] >= '0') && (m_text[m_at] <= '9'))
        {
            if (out_count == in_most)
            {
                return false;
            }
            out_value = out_value * 10 + static_cast<uint64_t>(m_text[m_at] - '0');
            ++out_count;
            ++m_at;
        }
        return out_count >= in_least;
    }

    bool IsDigitAhead(size_t in_offset) const
    {
        return (m_at + in_offset < m_length) && (m_text[m_at + in_offset] >= '0') &&
               (m_text[m_at + in_offset] <= '9');
    }

private:
    const char* m_text;
    size_t m_length;
    size_t m_at;
};

struct Fields
{
    bool hasDate = false;
    bool isYearNegative = false;
    uint64_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;
    bool hasTime = false;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;
    uint32_t fraction = 0;
    bool isOffsetValid = true;
};

bool ReadDate(Reader& io_reader, Fields& io_fields)
{
    io_fields.isYearNegative = io_reader.Take('-');
    if (!io_fields.isYearNegative)
    {
        io_reader.Take('+');
    }
    size_t digits = 0;
    io_fields.hasDate = io_reader.Run(4, MAX_YEAR_DIGITS, io_fields.year, digits) && io_reader.Take('-') &&
                        io_reader.Digits(2, io_fields.month) && io_reader.Take('-') &&
                        io_reader.Digits(2, io_fields.day);
    return io_fields.hasDate;
}

bool ReadTime(Reader& io_reader, Fields& io_fields)
{
    if (!io_reader.Digits(2, io_fields.hour) || !io_reader.Take(':') ||
        !io_reader.Digits(2, io_fields.minute))
    {
        return false;
    }
    io_fields.hasTime = true;
    if (!io_reader.Take(':'))
    {
        return true;
    }
    if (!io_reader.Digits(2, io_fields.second))
    {
        return false;
    }
    if (!io_reader.Take('.'))
    {
        return true;
    }
    uint64_t fraction = 0;
    size_t count = 0;
    if (!io_reader.Run(1, MAX_FRACTION_DIGITS, fraction, count))
    {
        return false;
    }
    for (; count < MAX_FRACTION_DIGITS; ++count)
    {
        fraction *= 10;
    }
    io_fields.fraction = static_cast<uint32_t>(fraction);
    return true;
}

// "Z", or a sign, hours and optionally minutes and seconds, with or without colons.
bool ReadOffset(Reader& io_reader, Fields& io_fields)
{
    if (io_reader.Take('Z'))
    {
        return true;
    }
    if (!io_reader.Take('+') && !io_reader.Take('-'))
    {
        return false;
    }
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    if (!io_reader.Digits(2, hours))
    {
        return false;
    }
    const bool hasColons = io_reader.Take(':');
    if (hasColons || io_reader.IsDigitAhead(0))
    {
        if (!io_reader.Digits(2, minutes))
        {
            return false;
        }
        if (hasColons && io_reader.Take(':') && !io_reader.Digits(2, seconds))
        {
            return false;
        }
    }
    io_fields.isOffsetValid =
        (minutes <= 59) && (seconds <= 59) &&
        ((hours < MAX_OFFSET_HOURS) || ((MAX_OFFSET_HOURS == hours) && (0 == minutes) && (0 == seconds)));
    return true;
}

// The fields of the whole text; false when it has not the form of a date, a time or both.
bool ReadFields(const char* in_text, size_t in_length, Fields& out_fields)
{
    Reader reader(in_text, in_length);
    // A date begins with a sign or with at least four digits, a time with two and a colon.
    const bool isTimeFirst = reader.IsDigitAhead(0) && reader.IsDigitAhead(1) && !reader.IsDigitAhead(2);
    if (!isTimeFirst)
    {
        if (!ReadDate(reader, out_fields))
        {
            return false;
        }
        if (reader.AtEnd())
        {
            return true;
        }
        if (!reader.Take('T') && !reader.Take(' '))
        {
            return false;
        }
    }
    if (!ReadTime(reader, out_fields))
    {
        return false;
    }
    return reader.AtEnd() || (ReadOffset(reader, out_fields) && reader.AtEnd());
}

[[noreturn]] void RaiseForColumn(Support::DiagState in_state, const char* in_key, uint16_t in_column,
                                 const std::string& in_value = std::string())
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(std::to_string(in_column + 1)));
    if (!in_value.empty())
    {
        params.push_back(varav_wstring(in_value));
    }
    throw ErrorException(in_state, 101, varav_wstring(in_key), params);
}

} // namespace

POAvaticaCellDateTime::TextOutcome POAvaticaCellDateTime::ReadText(int16_t in_sqlType, const char* in_text,
                                                                   size_t in_length,
                                                                   Support::ZOVTimestamp& out_value)
{
    Fields fields;
    if (!ReadFields(in_text, in_length, fields) ||
        (IsTimeType(in_sqlType) ? !fields.hasTime : !fields.hasDate))
    {
        return TEXT_NOT_DATE_TIME;
    }
    // The year 0 of the proleptic Gregorian calendar is the last days of the Julian year 1 BC
    // and, at its end, the first of the Julian year 1.
    if (fields.hasDate && (fields.isYearNegative || (fields.year > 9999)))
    {
        return TEXT_OUT_OF_RANGE;
    }
    const uint32_t year = fields.hasDate ? static_cast<uint32_t>(fields.year) : 1970;
    const uint32_t month = fields.hasDate ? fields.month : 1;
    const uint32_t day = fields.hasDate ? fields.day : 1;
    const bool isLeap = (0 == year % 4) && ((0 != year % 100) || (0 == year % 400));
    const uint32_t MONTH_DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool isDateValid = (month >= 1) && (month <= 12) && (day >= 1) &&
                             (day <= MONTH_DAYS[(month >= 1) && (month <= 12) ? month - 1 : 0] +
                                         (((2 == month) && isLeap) ? 1 : 0));
    // A leap second is no time a server's clock writes.
    const bool isTimeValid = (fields.hour <= 23) && (fields.minute <= 59) && (fields.second <= 59);
    if (!isDateValid || !isTimeValid || !fields.isOffsetValid)
    {
        return TEXT_INVALID;
    }
    // The text counts in the proleptic Gregorian calendar, as ISO 8601 (and java.time, which
    // writes the values Avatica sends as text) does; the server's dates before 1582-10-15 are
    // Julian, as its counts are: the same day takes its Julian date, so that a value reads as
    // the date the database holds (TIMESTAMP '1000-01-01 12:00:00+00:00' is written
    // 1000-01-06T12:00Z).
    Support::ZOVDate date;
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<uint16_t>(month);
    date.day = static_cast<uint16_t>(day);
    int64_t days = 0;
    DriverSupport::DSConversionUtils::ConvertDateToDays(date, days);
    if ((days < FIRST_DAY) || (days > LAST_DAY))
    {
        return TEXT_OUT_OF_RANGE;
    }
    DriverSupport::DSConversionUtils::ConvertDaysToDate(days, date);
    out_value.year = date.year;
    out_value.month = date.month;
    out_value.day = date.day;
    out_value.hour = static_cast<uint16_t>(fields.hour);
    out_value.minute = static_cast<uint16_t>(fields.minute);
    out_value.second = static_cast<uint16_t>(fields.second);
    out_value.fraction = fields.fraction;
    return TEXT_VALUE;
}

void POAvaticaCellDateTime::StoreText(SqlData& io_data, int16_t in_sqlType, const char* in_text,
                                      size_t in_length, uint16_t in_column)
{
    Support::ZOVTimestamp value;
    switch (ReadText(in_sqlType, in_text, in_length, value))
    {
    case TEXT_NOT_DATE_TIME:
        RaiseForColumn(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, "PODateTimeTextUnreadable", in_column);
    case TEXT_INVALID:
        RaiseForColumn(Support::DIAG_INVALID_DATETIME_FORMAT, "PODateTimeTextInvalid", in_column,
                       std::string(in_text, in_length));
    case TEXT_OUT_OF_RANGE:
        RaiseForColumn(Support::DIAG_DATETIME_FIELD_OVERFLOW, "PODateTimeValueOutOfRange", in_column,
                       std::string(in_text, in_length));
    default:
        break;
    }
    void* const buffer = io_data.GetBuffer();
    if (IsDateType(in_sqlType))
    {
        Support::ZOVDate& date = *static_cast<Support::ZOVDate*>(buffer);
        date.year = value.year;
        date.month = value.month;
        date.day = value.day;
    }
    else if (IsTimeType(in_sqlType))
    {
        Support::ZOVTime& time = *static_cast<Support::ZOVTime*>(buffer);
        time.hour = value.hour;
        time.minute = value.minute;
        time.second = value.second;
        time.fraction = value.fraction;
    }
    else
    {
        *static_cast<Support::ZOVTimestamp*>(buffer) = value;
    }
}

int16_t POAvaticaCellDateTime::FractionDigits(bool in_isText, int32_t in_scale)
{
    const int32_t MILLISECOND_DIGITS = 3;
    return static_cast<int16_t>(in_isText ? std::min<int32_t>(std::max<int32_t>(in_scale, 0),
                                                              static_cast<int32_t>(MAX_FRACTION_DIGITS))
                                          : MILLISECOND_DIGITS);
}

void POAvaticaCellDateTime::StoreCount(SqlData& io_data, int16_t in_sqlType, int64_t in_count,
                                       uint16_t in_column)
{
    const bool isDate = IsDateType(in_sqlType);
    if ((in_count < (isDate ? FIRST_DAY : FIRST_MS)) || (in_count > (isDate ? LAST_DAY : LAST_MS)))
    {
        RaiseForColumn(Support::DIAG_DATETIME_FIELD_OVERFLOW, "PODateTimeValueOutOfRange", in_column,
                       std::to_string(in_count));
    }
    void* const buffer = io_data.GetBuffer();
    if (isDate)
    {
        DriverSupport::DSConversionUtils::ConvertDaysToDate(in_count,
                                                            *static_cast<Support::ZOVDate*>(buffer));
    }
    else if (IsTimeType(in_sqlType))
    {
        Support::ZOVTimestamp timestamp;
        DriverSupport::DSConversionUtils::ConvertMsToTimestamp(in_count, timestamp);
        *static_cast<Support::ZOVTime*>(buffer) =
            Support::ZOVTime(timestamp.hour, timestamp.minute, timestamp.second, timestamp.fraction);
    }
    else
    {
        DriverSupport::DSConversionUtils::ConvertMsToTimestamp(in_count,
                                                               *static_cast<Support::ZOVTimestamp*>(buffer));
    }
}

} // namespace Vidovev
} // namespace Varav
