// What a cell read from a server's answer must be, for the answer fuzz targets: a value read
// back is a value the server sent (an integer or a decimal the same number whatever its form, a
// decimal sent as a double that double, a double the same double, text every byte of it, padded
// in UTF-16 code units where its column is fixed), or the cell is refused; never another number,
// and never text that is not UTF-8; and a result that failed fails again. The checks are written
// apart from the driver's own, from the protocols' rules.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DSI/Client/DSIDirection.h"
#include "FuzzInput.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"
#include "Vidovev/IntegerCellText.h"

namespace VaravFuzz
{

// Well-formed UTF-8 (RFC 3629): no overlong form, no surrogate, nothing past U+10FFFF.
inline bool IsWellFormedUtf8(const std::string& in_text)
{
    size_t at = 0;
    while (at < in_text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(in_text[at]);
        size_t length = 1;
        uint32_t code = lead;
        uint32_t smallest = 0;
        if (lead < 0x80)
        {
            ++at;
            continue;
        }
        if (0xC0 == (lead & 0xE0))
        {
            length = 2;
            code = lead & 0x1F;
            smallest = 0x80;
        }
        else if (0xE0 == (lead & 0xF0))
        {
            length = 3;
            code = lead & 0x0F;
            smallest = 0x800;
        }
        else if (0xF0 == (lead & 0xF8))
        {
            length = 4;
            code = lead & 0x07;
            smallest = 0x10000;
        }
        else
        {
            return false;
        }
        if (at + length > in_text.size())
        {
            return false;
        }
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(in_text[at + k]);
            if (0x80 != (next & 0xC0))
            {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if ((code < smallest) || (code > 0x10FFFF) || ((code >= 0xD800) && (code <= 0xDFFF)))
        {
            return false;
        }
        at += length;
    }
    return true;
}

inline bool IsIntegerType(int16_t in_sqlType)
{
    return (SQL_TINYINT == in_sqlType) || (SQL_SMALLINT == in_sqlType) || (SQL_INTEGER == in_sqlType) ||
           (SQL_BIGINT == in_sqlType);
}

inline bool IsDoubleType(int16_t in_sqlType)
{
    return (SQL_DOUBLE == in_sqlType) || (SQL_FLOAT == in_sqlType);
}

inline bool IsFixedTextType(int16_t in_sqlType)
{
    return (SQL_CHAR == in_sqlType) || (SQL_WCHAR == in_sqlType);
}

inline bool IsTextType(int16_t in_sqlType)
{
    return IsFixedTextType(in_sqlType) || (SQL_VARCHAR == in_sqlType) || (SQL_WVARCHAR == in_sqlType) ||
           (SQL_LONGVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType);
}

// A decimal number as its sign, its digits from the first to the last that is not zero, and the
// power of ten of the last of them: one form for each number however it is written (a zero has
// no digits and no sign). Exponents past a bound no value reaches are held at the bound.
struct DecimalNumber
{
    bool isNegative = false;
    std::string digits;
    int64_t exponent = 0;

    bool operator==(const DecimalNumber& in_other) const
    {
        return (isNegative == in_other.isNegative) && (digits == in_other.digits) &&
               (exponent == in_other.exponent);
    }
};

// Reads decimal text (a sign, digits with at most one point, an exponent of any length); false
// for text of another form.
inline bool ReadDecimal(const std::string& in_text, DecimalNumber& out_number)
{
    const int64_t BOUND = 1000000000000000LL;
    size_t at = 0;
    const bool isNegative = (at < in_text.size()) && ('-' == in_text[at]);
    at += ((at < in_text.size()) && (('-' == in_text[at]) || ('+' == in_text[at]))) ? 1 : 0;
    std::string digits;
    int64_t fraction = 0;
    bool hasPoint = false;
    size_t count = 0;
    for (; at < in_text.size(); ++at)
    {
        const char c = in_text[at];
        if (('.' == c) && !hasPoint)
        {
            hasPoint = true;
            continue;
        }
        if ((c < '0') || (c > '9'))
        {
            break;
        }
        ++count;
        fraction += hasPoint ? 1 : 0;
        if (!digits.empty() || ('0' != c))
        {
            digits += c;
        }
    }
    if (0 == count)
    {
        return false;
    }
    int64_t exponent = 0;
    if (at < in_text.size())
    {
        if (('e' != in_text[at]) && ('E' != in_text[at]))
        {
            return false;
        }
        ++at;
        const bool isExponentNegative = (at < in_text.size()) && ('-' == in_text[at]);
        at += ((at < in_text.size()) && (('-' == in_text[at]) || ('+' == in_text[at]))) ? 1 : 0;
        const size_t first = at;
        for (; (at < in_text.size()) && (in_text[at] >= '0') && (in_text[at] <= '9'); ++at)
        {
            exponent = std::min<int64_t>(BOUND, exponent * 10 + (in_text[at] - '0'));
        }
        if ((first == at) || (at != in_text.size()))
        {
            return false;
        }
        exponent = isExponentNegative ? -exponent : exponent;
    }
    exponent -= fraction;
    while (!digits.empty() && ('0' == digits.back()))
    {
        digits.pop_back();
        ++exponent;
    }
    out_number.isNegative = isNegative && !digits.empty();
    out_number.digits = digits;
    out_number.exponent = digits.empty() ? 0 : exponent;
    return true;
}

// Whether two decimal texts (a sign, digits, a fraction, an exponent) name the same number.
inline bool IsSameNumber(const std::string& in_number, const std::string& in_other)
{
    DecimalNumber number;
    DecimalNumber other;
    return ReadDecimal(in_number, number) && ReadDecimal(in_other, other) && (number == other);
}

// Whether an integer read back is the double sent: the double has no fraction and its value.
inline bool IsSameNumber(double in_sent, const std::string& in_integer)
{
    const double limit = 18446744073709551616.0; // 2^64
    if (!std::isfinite(in_sent) || (std::trunc(in_sent) != in_sent) || (std::fabs(in_sent) >= limit))
    {
        return false;
    }
    const uint64_t magnitude = static_cast<uint64_t>(std::fabs(in_sent));
    const std::string sign = ((in_sent < 0) && (0 != magnitude)) ? "-" : "";
    return IsSameNumber(sign + std::to_string(magnitude), in_integer);
}

// The same double: equal with the same sign (a zero too), or both a NaN.
inline bool IsSameDouble(double in_sent, double in_read)
{
    return (std::isnan(in_sent) && std::isnan(in_read)) ||
           ((in_sent == in_read) && (std::signbit(in_sent) == std::signbit(in_read)));
}

inline double DoubleRead(Varav::Support::SqlData& in_data)
{
    double value = 0;
    memcpy(&value, in_data.GetBuffer(), sizeof(value));
    return value;
}

// A text value as UTF-8, whether its column is narrow (the bytes) or wide.
inline std::string TextRead(Varav::Support::SqlData& in_data)
{
    if (in_data.GetMetadata()->IsWideCharacterType())
    {
        return Varav::Support::varav_wstring(in_data).GetAsUTF8();
    }
    return std::string(static_cast<const char*>(in_data.GetBuffer()), in_data.GetLength());
}

// A text cell read whole: the server's text, every byte, blanks after it up to the size of a
// fixed column (one of a real size) in UTF-16 code units, which the server counts (two for a
// character beyond the basic plane, four bytes of UTF-8); and the text was UTF-8.
inline void CheckTextRead(Varav::Support::SqlData& in_data, const std::string& in_sent,
                          uint32_t in_columnSize)
{
    Require(IsWellFormedUtf8(in_sent), "text that is not UTF-8 was read");
    std::string expected = in_sent;
    size_t units = 0;
    for (const char c : in_sent)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        units += (0x80 == (byte & 0xC0)) ? 0 : ((0xF0 == (byte & 0xF8)) ? 2 : 1);
    }
    if (IsFixedTextType(in_data.GetMetadata()->GetSqlType()) && (units < in_columnSize) &&
        (in_columnSize <= 65535))
    {
        expected.append(in_columnSize - units, ' ');
    }
    Require(expected == TextRead(in_data), "a text cell read back differs from the text sent");
}

// A DECIMAL cell read whole is the number of the decimal text sent.
inline void CheckDecimalRead(Varav::Support::SqlData& in_data, const std::string& in_sent)
{
    const std::string read =
        static_cast<const Varav::Support::ZOVExactNumericType*>(in_data.GetBuffer())->ToString(true);
    Require(IsSameNumber(in_sent, read), "a decimal read back is not the number sent");
}

// A DECIMAL cell read whole from a double, its column declaring no digits: the double's value,
// whose text reads back as that double (a zero of either sign as zero) in no more than the 17
// significant digits that name every double; a NaN or an infinity is never read.
inline void CheckDecimalReadFromDouble(Varav::Support::SqlData& in_data, double in_sent)
{
    const std::string read =
        static_cast<const Varav::Support::ZOVExactNumericType*>(in_data.GetBuffer())->ToString(true);
    Require(std::isfinite(in_sent), "a decimal was read from a NaN or an infinity");
    Require(strtod(read.c_str(), nullptr) == in_sent, "a decimal read back is not the double sent");
    DecimalNumber number;
    Require(ReadDecimal(read, number) && (number.digits.size() <= 17),
            "a decimal read back from a double has more digits than name it");
}

// Moves on a result; a move that fails fails again, with the same message, when the reader
// moves again: rows lost never look like the end of the result.
template <typename Result> bool MoveAndCheckFailure(Result& in_result)
{
    try
    {
        return in_result.Move(Varav::DSI::DSI_DIR_NEXT, 0);
    }
    catch (const Varav::Support::ErrorException& e)
    {
        std::string again;
        try
        {
            in_result.Move(Varav::DSI::DSI_DIR_NEXT, 0);
        }
        catch (const Varav::Support::ErrorException& next)
        {
            again = next.GetMessageKeyOrText().GetAsUTF8();
        }
        Require(e.GetMessageKeyOrText().GetAsUTF8() == again,
                "a result that failed moved on, or ended, when moved again");
        throw;
    }
}

// Whatever a narrow text cell gives, whole or in pieces, it is UTF-8 (a piece may end inside a
// character: only whole reads are checked).
inline bool IsDateTimeType(int16_t in_sqlType)
{
    return (SQL_DATE == in_sqlType) || (SQL_TYPE_DATE == in_sqlType) || (SQL_TIME == in_sqlType) ||
           (SQL_TYPE_TIME == in_sqlType) || (SQL_TIMESTAMP == in_sqlType) ||
           (SQL_TYPE_TIMESTAMP == in_sqlType);
}

// The Julian day number of a date of the Gregorian calendar or of the Julian one.
inline int64_t DayNumber(int64_t in_year, int64_t in_month, int64_t in_day, bool in_isJulian)
{
    const int64_t a = (14 - in_month) / 12;
    const int64_t y = in_year + 4800 - a;
    const int64_t m = in_month + 12 * a - 3;
    const int64_t common = in_day + (153 * m + 2) / 5 + 365 * y + y / 4;
    return in_isJulian ? common - 32083 : common - y / 100 + y / 400 - 32045;
}

// The value of n digits of the text at in_at, or -1 where they are no digits.
inline int64_t DigitsAt(const std::string& in_text, size_t in_at, size_t in_count)
{
    int64_t value = 0;
    for (size_t i = in_at; i < in_at + in_count; ++i)
    {
        if ((i >= in_text.size()) || (in_text[i] < '0') || (in_text[i] > '9'))
        {
            return -1;
        }
        value = value * 10 + (in_text[i] - '0');
    }
    return value;
}

// A date or time read from the server's text is the day and the time of day the text writes, as
// ISO 8601 writes them: its time of day as written (the offset from UTC that may follow is not
// applied) and its day, of the proleptic Gregorian calendar, the day of the date read, which is
// in the Julian calendar before 1582-10-15.
inline void CheckDateTimeReadFromText(Varav::Support::SqlData& in_data, const std::string& in_sent)
{
    const int16_t sqlType = in_data.GetMetadata()->GetSqlType();
    const size_t sign = (!in_sent.empty() && ('+' == in_sent[0])) ? 1 : 0;
    const bool hasDate = (in_sent.size() >= sign + 10) && ('-' == in_sent[sign + 4]);
    const size_t timeAt = hasDate ? sign + 11 : 0;
    const bool hasTime = (in_sent.size() >= timeAt + 5) && (':' == in_sent[timeAt + 2]);
    const void* const buffer = in_data.GetBuffer();
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;
    uint32_t fraction = 0;
    bool isDate = true;
    bool isTime = true;
    switch (sqlType)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
    {
        const Varav::Support::ZOVDate& date = *static_cast<const Varav::Support::ZOVDate*>(buffer);
        year = date.year;
        month = date.month;
        day = date.day;
        isTime = false;
        break;
    }
    case SQL_TIME:
    case SQL_TYPE_TIME:
    {
        const Varav::Support::ZOVTime& time = *static_cast<const Varav::Support::ZOVTime*>(buffer);
        hour = time.hour;
        minute = time.minute;
        second = time.second;
        fraction = time.fraction;
        isDate = false;
        break;
    }
    default:
    {
        const Varav::Support::ZOVTimestamp& stamp = *static_cast<const Varav::Support::ZOVTimestamp*>(buffer);
        year = stamp.year;
        month = stamp.month;
        day = stamp.day;
        hour = stamp.hour;
        minute = stamp.minute;
        second = stamp.second;
        fraction = stamp.fraction;
        break;
    }
    }
    if (isDate)
    {
        Require(hasDate, "a date read from text that writes none");
        const bool isJulian =
            (year < 1582) || ((1582 == year) && ((month < 10) || ((10 == month) && (day < 15))));
        Require(DayNumber(year, month, day, isJulian) == DayNumber(DigitsAt(in_sent, sign, 4),
                                                                   DigitsAt(in_sent, sign + 5, 2),
                                                                   DigitsAt(in_sent, sign + 8, 2), false),
                "a date read from text is another day than the text writes");
    }
    if (isTime && hasTime)
    {
        const bool hasSeconds = (in_sent.size() >= timeAt + 8) && (':' == in_sent[timeAt + 5]);
        uint32_t written = 0;
        if (hasSeconds && (in_sent.size() > timeAt + 8) && ('.' == in_sent[timeAt + 8]))
        {
            uint32_t scale = 100000000;
            for (size_t i = timeAt + 9; (i < in_sent.size()) && (in_sent[i] >= '0') && (in_sent[i] <= '9');
                 ++i)
            {
                written += static_cast<uint32_t>(in_sent[i] - '0') * scale;
                scale /= 10;
            }
        }
        Require((DigitsAt(in_sent, timeAt, 2) == hour) && (DigitsAt(in_sent, timeAt + 3, 2) == minute) &&
                    ((hasSeconds ? DigitsAt(in_sent, timeAt + 6, 2) : 0) == second) && (written == fraction),
                "a time read from text is another time of day than the text writes");
    }
    else if (isTime)
    {
        // A date alone is at midnight.
        Require((0 == hour) && (0 == minute) && (0 == second) && (0 == fraction),
                "a timestamp read from a date alone is not at midnight");
    }
}

inline void CheckNarrowTextIsUtf8(Varav::Support::SqlData& in_data)
{
    if (!in_data.IsNull() && IsTextType(in_data.GetMetadata()->GetSqlType()) &&
        !in_data.GetMetadata()->IsWideCharacterType())
    {
        Require(IsWellFormedUtf8(TextRead(in_data)), "a text cell read back is not UTF-8");
    }
}

} // namespace VaravFuzz
