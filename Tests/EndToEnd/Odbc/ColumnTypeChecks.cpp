#include "Odbc/ColumnTypeChecks.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

namespace
{

std::string Described(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::string text;
    for (const std::string& line : OdbcTestConnection::Diagnostics(in_type, in_handle))
    {
        text += line + "; ";
    }
    return text;
}

// Every C type an application can read a value into.
struct CType
{
    SQLSMALLINT type;
    const char* name;
};

const CType C_TYPES[] = {
    {SQL_C_CHAR, "CHAR"},
    {SQL_C_WCHAR, "WCHAR"},
    {SQL_C_BINARY, "BINARY"},
    {SQL_C_BIT, "BIT"},
    {SQL_C_STINYINT, "STINYINT"},
    {SQL_C_UTINYINT, "UTINYINT"},
    {SQL_C_SSHORT, "SSHORT"},
    {SQL_C_USHORT, "USHORT"},
    {SQL_C_SLONG, "SLONG"},
    {SQL_C_ULONG, "ULONG"},
    {SQL_C_SBIGINT, "SBIGINT"},
    {SQL_C_UBIGINT, "UBIGINT"},
    {SQL_C_FLOAT, "FLOAT"},
    {SQL_C_DOUBLE, "DOUBLE"},
    {SQL_C_NUMERIC, "NUMERIC"},
    {SQL_C_TYPE_DATE, "DATE"},
    {SQL_C_TYPE_TIME, "TIME"},
    {SQL_C_TYPE_TIMESTAMP, "TIMESTAMP"},
    {SQL_C_INTERVAL_YEAR, "INTERVAL YEAR"},
    {SQL_C_INTERVAL_MONTH, "INTERVAL MONTH"},
    {SQL_C_INTERVAL_DAY, "INTERVAL DAY"},
    {SQL_C_INTERVAL_HOUR, "INTERVAL HOUR"},
    {SQL_C_INTERVAL_MINUTE, "INTERVAL MINUTE"},
    {SQL_C_INTERVAL_SECOND, "INTERVAL SECOND"},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, "INTERVAL YEAR TO MONTH"},
    {SQL_C_INTERVAL_DAY_TO_HOUR, "INTERVAL DAY TO HOUR"},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, "INTERVAL DAY TO MINUTE"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, "INTERVAL DAY TO SECOND"},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, "INTERVAL HOUR TO MINUTE"},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, "INTERVAL HOUR TO SECOND"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, "INTERVAL MINUTE TO SECOND"},
    {SQL_C_GUID, "GUID"},
};

std::string Printed(const char* in_format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* in_format, ...)
{
    char text[128] = {0};
    va_list arguments;
    va_start(arguments, in_format);
    vsnprintf(text, sizeof(text), in_format, arguments);
    va_end(arguments);
    return text;
}

// The decimal digits of an SQL_NUMERIC_STRUCT's magnitude (128 bits, least significant byte
// first), by long division: no 128-bit integer on every platform.
std::string NumericDigits(const SQL_NUMERIC_STRUCT& in_value)
{
    std::vector<unsigned> bytes(in_value.val, in_value.val + SQL_MAX_NUMERIC_LEN);
    std::string digits;
    bool isZero = false;
    while (!isZero)
    {
        unsigned remainder = 0;
        isZero = true;
        for (size_t i = bytes.size(); i-- > 0;)
        {
            const unsigned current = remainder * 256 + bytes[i];
            bytes[i] = current / 10;
            remainder = current % 10;
            isZero = isZero && (0 == bytes[i]);
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    return digits;
}

// A value read into a C type as text: text as it is (wide text as ASCII), bytes in hexadecimal,
// numbers, dates, times, intervals and GUIDs in their usual written forms.
std::string ValueText(SQLSMALLINT in_cType, const unsigned char* in_buffer, SQLLEN in_length)
{
    switch (in_cType)
    {
    case SQL_C_CHAR:
        return std::string(reinterpret_cast<const char*>(in_buffer), static_cast<size_t>(in_length));
    case SQL_C_WCHAR:
    {
        std::string text;
        for (SQLLEN i = 0; i + 1 < in_length; i += 2)
        {
            const unsigned unit = in_buffer[i] | (in_buffer[i + 1] << 8);
            text += (unit < 0x80) ? static_cast<char>(unit) : '?';
        }
        return text;
    }
    case SQL_C_BINARY:
    {
        std::string text;
        for (SQLLEN i = 0; i < in_length; ++i)
        {
            text += Printed("%02X", in_buffer[i]);
        }
        return text;
    }
    case SQL_C_BIT:
    case SQL_C_UTINYINT:
        return std::to_string(*in_buffer);
    case SQL_C_STINYINT:
        return std::to_string(static_cast<int>(static_cast<signed char>(*in_buffer)));
    default:
        break;
    }
    const void* const value = in_buffer;
    switch (in_cType)
    {
    case SQL_C_SSHORT:
        return std::to_string(*static_cast<const SQLSMALLINT*>(value));
    case SQL_C_USHORT:
        return std::to_string(*static_cast<const SQLUSMALLINT*>(value));
    case SQL_C_SLONG:
        return std::to_string(*static_cast<const SQLINTEGER*>(value));
    case SQL_C_ULONG:
        return std::to_string(*static_cast<const SQLUINTEGER*>(value));
    case SQL_C_SBIGINT:
        return std::to_string(*static_cast<const SQLBIGINT*>(value));
    case SQL_C_UBIGINT:
        return std::to_string(*static_cast<const SQLUBIGINT*>(value));
    case SQL_C_FLOAT:
        return Printed("%.9g", *static_cast<const SQLREAL*>(value));
    case SQL_C_DOUBLE:
        return Printed("%.17g", *static_cast<const SQLDOUBLE*>(value));
    case SQL_C_NUMERIC:
    {
        const SQL_NUMERIC_STRUCT& number = *static_cast<const SQL_NUMERIC_STRUCT*>(value);
        return std::string((0 == number.sign) ? "-" : "") + NumericDigits(number) + "E" +
               std::to_string(-number.scale);
    }
    case SQL_C_TYPE_DATE:
    {
        const SQL_DATE_STRUCT& date = *static_cast<const SQL_DATE_STRUCT*>(value);
        return Printed("%04d-%02u-%02u", date.year, date.month, date.day);
    }
    case SQL_C_TYPE_TIME:
    {
        const SQL_TIME_STRUCT& time = *static_cast<const SQL_TIME_STRUCT*>(value);
        return Printed("%02u:%02u:%02u", time.hour, time.minute, time.second);
    }
    case SQL_C_TYPE_TIMESTAMP:
    {
        const SQL_TIMESTAMP_STRUCT& stamp = *static_cast<const SQL_TIMESTAMP_STRUCT*>(value);
        return Printed("%04d-%02u-%02u %02u:%02u:%02u.%09u", stamp.year, stamp.month, stamp.day, stamp.hour,
                       stamp.minute, stamp.second, static_cast<unsigned>(stamp.fraction));
    }
    case SQL_C_GUID:
    {
        const SQLGUID& guid = *static_cast<const SQLGUID*>(value);
        return Printed("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(guid.Data1),
                       guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                       guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    }
    default:
        break;
    }
    // An interval: its sign and the fields of its kind.
    const SQL_INTERVAL_STRUCT& interval = *static_cast<const SQL_INTERVAL_STRUCT*>(value);
    const SQL_YEAR_MONTH_STRUCT& yearMonth = interval.intval.year_month;
    const SQL_DAY_SECOND_STRUCT& daySecond = interval.intval.day_second;
    const unsigned year = yearMonth.year;
    const unsigned month = yearMonth.month;
    const unsigned day = daySecond.day;
    const unsigned hour = daySecond.hour;
    const unsigned minute = daySecond.minute;
    const unsigned second = daySecond.second;
    const unsigned fraction = daySecond.fraction;
    std::string fields;
    switch (interval.interval_type)
    {
    case SQL_IS_YEAR:
        fields = Printed("%u", year);
        break;
    case SQL_IS_MONTH:
        fields = Printed("%u", month);
        break;
    case SQL_IS_YEAR_TO_MONTH:
        fields = Printed("%u-%u", year, month);
        break;
    case SQL_IS_DAY:
        fields = Printed("%u", day);
        break;
    case SQL_IS_HOUR:
        fields = Printed("%u", hour);
        break;
    case SQL_IS_MINUTE:
        fields = Printed("%u", minute);
        break;
    case SQL_IS_SECOND:
        fields = Printed("%u.%u", second, fraction);
        break;
    case SQL_IS_DAY_TO_HOUR:
        fields = Printed("%u %u", day, hour);
        break;
    case SQL_IS_DAY_TO_MINUTE:
        fields = Printed("%u %u:%u", day, hour, minute);
        break;
    case SQL_IS_DAY_TO_SECOND:
        fields = Printed("%u %u:%u:%u.%u", day, hour, minute, second, fraction);
        break;
    case SQL_IS_HOUR_TO_MINUTE:
        fields = Printed("%u:%u", hour, minute);
        break;
    case SQL_IS_HOUR_TO_SECOND:
        fields = Printed("%u:%u:%u.%u", hour, minute, second, fraction);
        break;
    case SQL_IS_MINUTE_TO_SECOND:
        fields = Printed("%u:%u.%u", minute, second, fraction);
        break;
    default:
        fields = "interval of kind " + std::to_string(interval.interval_type);
        break;
    }
    return ((SQL_TRUE == interval.interval_sign) ? "-" : "") + fields;
}

// The value of a column read with SQLGetData into the C type, or "!" and the first SQLSTATE of
// the failure ("~" and the SQLSTATE before the value where it came with a warning).
std::string ReadAs(SQLHSTMT in_statement, SQLUSMALLINT in_column, SQLSMALLINT in_cType)
{
    unsigned char buffer[512];
    memset(buffer, 0x5A, sizeof(buffer));
    SQLLEN indicator = 0;
    const SQLRETURN code = SQLGetData(in_statement, in_column, in_cType, buffer, sizeof(buffer), &indicator);
    if (!SQL_SUCCEEDED(code))
    {
        return "!" + OdbcTestConnection::FirstState(SQL_HANDLE_STMT, in_statement);
    }
    const std::string value =
        (SQL_NULL_DATA == indicator) ? std::string(NULL_CELL) : ValueText(in_cType, buffer, indicator);
    return (SQL_SUCCESS_WITH_INFO == code)
               ? "~" + OdbcTestConnection::FirstState(SQL_HANDLE_STMT, in_statement) + " " + value
               : value;
}

// What a kind of column converts to, as ODBC's table of conversions from SQL to C says.
enum Family
{
    NUMBER,        // exact and approximate numbers and bits, holding 1
    TEXT,          // character columns holding '1'
    INTERVAL_TEXT, // intervals, which the server sends as their text
    BYTES,         // binary columns holding the byte 01
    DATE,
    TIME,
    TIMESTAMP
};

// A column of the table: its declaration, the value stored in it, how it is described and
// what it reads as. Expected outcomes (Matches): a value as written, "*" and the end of the
// value, "!" and the SQLSTATES a failure may have ("|" between them), "~" and the SQLSTATE of a
// warning before the value, "?" for whatever the text makes of a conversion ODBC allows (a
// value, or a failure of class 22).
struct TypeColumn
{
    const char* name;
    const char* declaration;
    const char* literal;
    SQLSMALLINT sqlType;
    Family family;
    // As SQL_C_CHAR; for an interval's text, also as its own C interval.
    const char* text;
    SQLSMALLINT intervalType;
    const char* interval;
    // As SQL_C_TYPE_DATE, SQL_C_TYPE_TIME and SQL_C_TYPE_TIMESTAMP, for the dates and times.
    const char* date;
    const char* time;
    const char* timestamp;
    bool isProtobufOnly;
};

const TypeColumn TYPE_COLUMNS[] = {
    {"TI", "TINYINT", "1", SQL_TINYINT, NUMBER, "1", 0, "", "", "", "", false},
    {"SI", "SMALLINT", "1", SQL_SMALLINT, NUMBER, "1", 0, "", "", "", "", false},
    {"IT", "INTEGER", "1", SQL_INTEGER, NUMBER, "1", 0, "", "", "", "", false},
    {"BI", "BIGINT", "1", SQL_BIGINT, NUMBER, "1", 0, "", "", "", "", false},
    {"DE", "DECIMAL(10,2)", "1", SQL_DECIMAL, NUMBER, "1.00", 0, "", "", "", "", false},
    {"NU", "NUMERIC(12,4)", "1", SQL_DECIMAL, NUMBER, "1.0000", 0, "", "", "", "", false},
    {"DB", "DOUBLE", "1", SQL_DOUBLE, NUMBER, "1", 0, "", "", "", "", false},
    {"RE", "REAL", "1", SQL_DOUBLE, NUMBER, "1", 0, "", "", "", "", false},
    {"FL", "FLOAT", "1", SQL_DOUBLE, NUMBER, "1", 0, "", "", "", "", false},
    {"BO", "BOOLEAN", "TRUE", SQL_BIT, NUMBER, "1", 0, "", "", "", "", false},
    {"BT", "BIT(1)", "B'1'", SQL_BIT, NUMBER, "1", 0, "", "", "", "", false},
    {"BE", "BIT(8)", "B'10101010'", SQL_BIT, NUMBER, "1", 0, "", "", "", "", false},
    {"CH", "CHAR(5)", "'1'", SQL_CHAR, TEXT, "1    ", 0, "", "", "", "", false},
    {"VC", "VARCHAR(20)", "'1'", SQL_VARCHAR, TEXT, "1", 0, "", "", "", "", false},
    {"LV", "LONGVARCHAR", "'1'", SQL_VARCHAR, TEXT, "1", 0, "", "", "", "", false},
    {"VI", "VARCHAR_IGNORECASE(10)", "'1'", SQL_VARCHAR, TEXT, "1", 0, "", "", "", "", false},
    {"IY", "INTERVAL YEAR TO MONTH", "INTERVAL '1-2' YEAR TO MONTH", SQL_VARCHAR, INTERVAL_TEXT, "1-02",
     SQL_C_INTERVAL_YEAR_TO_MONTH, "1-2", "", "", "", false},
    {"DS", "INTERVAL DAY TO SECOND", "INTERVAL '1 02:03:04' DAY TO SECOND", SQL_VARCHAR, INTERVAL_TEXT,
     "1 02:03:04.000000", SQL_C_INTERVAL_DAY_TO_SECOND, "1 2:3:4.0", "", "", "", false},
    {"BN", "BINARY(3)", "X'01'", SQL_BINARY, BYTES, "010000", 0, "", "", "", "", false},
    {"VB", "VARBINARY(8)", "X'01'", SQL_VARBINARY, BYTES, "01", 0, "", "", "", "", false},
    {"LB", "LONGVARBINARY", "X'01'", SQL_VARBINARY, BYTES, "01", 0, "", "", "", "", false},
    {"DA", "DATE", "DATE '1000-01-01'", SQL_TYPE_DATE, DATE, "1000-01-01", 0, "", "1000-01-01", "",
     "1000-01-01 00:00:00.000000000", false},
    {"TM", "TIME", "TIME '13:45:30'", SQL_TYPE_TIME, TIME, "13:45:30", 0, "", "", "13:45:30",
     "* 13:45:30.000000000", false},
    {"TS", "TIMESTAMP", "TIMESTAMP '2024-02-29 13:45:30'", SQL_TYPE_TIMESTAMP, TIMESTAMP,
     "2024-02-29 13:45:30", 0, "", "~01S07 2024-02-29", "13:45:30", "2024-02-29 13:45:30.000000000", false},
    {"TZ", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP '2024-02-29 13:45:30.5+02:00'", SQL_TYPE_TIMESTAMP,
     TIMESTAMP, "2024-02-29 13:45:30.500000", 0, "", "~01S07 2024-02-29", "~01S07 13:45:30",
     "2024-02-29 13:45:30.500000000", true},
};

bool IsSingleFieldInterval(SQLSMALLINT in_cType)
{
    switch (in_cType)
    {
    case SQL_C_INTERVAL_YEAR:
    case SQL_C_INTERVAL_MONTH:
    case SQL_C_INTERVAL_DAY:
    case SQL_C_INTERVAL_HOUR:
    case SQL_C_INTERVAL_MINUTE:
    case SQL_C_INTERVAL_SECOND:
        return true;
    default:
        return false;
    }
}

bool IsInterval(SQLSMALLINT in_cType)
{
    return (in_cType >= SQL_C_INTERVAL_YEAR) && (in_cType <= SQL_C_INTERVAL_MINUTE_TO_SECOND);
}

bool IsNumber(SQLSMALLINT in_cType)
{
    switch (in_cType)
    {
    case SQL_C_BIT:
    case SQL_C_STINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_SSHORT:
    case SQL_C_USHORT:
    case SQL_C_SLONG:
    case SQL_C_ULONG:
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
    case SQL_C_FLOAT:
    case SQL_C_DOUBLE:
    case SQL_C_NUMERIC:
        return true;
    default:
        return false;
    }
}

// What the column reads as in the C type (as TypeColumn says), by ODBC's conversions.
std::string Expected(const TypeColumn& in_column, SQLSMALLINT in_cType)
{
    if ((SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType))
    {
        return in_column.text;
    }
    if (SQL_C_BINARY == in_cType)
    {
        // The bytes of a binary column; the driver's own form of any other value.
        return (BYTES == in_column.family) ? in_column.text : "*";
    }
    switch (in_column.family)
    {
    case NUMBER:
        if (IsNumber(in_cType))
        {
            return (SQL_C_NUMERIC == in_cType) ? "1E0" : "1";
        }
        if (IsSingleFieldInterval(in_cType))
        {
            return (SQL_C_INTERVAL_SECOND == in_cType) ? "1.0" : "1";
        }
        // ODBC converts numbers to single-field intervals only: the driver's table answers the
        // others with an interval field overflow or, for a signed INTEGER to MINUTE TO SECOND,
        // with no conversion.
        return IsInterval(in_cType) ? "!22015|07006" : "!07006";
    case TEXT:
        if (IsNumber(in_cType))
        {
            return (SQL_C_NUMERIC == in_cType) ? "1E0" : "1";
        }
        if (IsSingleFieldInterval(in_cType))
        {
            return (SQL_C_INTERVAL_SECOND == in_cType) ? "1.0" : "1";
        }
        // '1' is no date or time; whatever a multi-field interval or a GUID makes of it.
        return ((SQL_C_TYPE_DATE == in_cType) || (SQL_C_TYPE_TIME == in_cType) ||
                (SQL_C_TYPE_TIMESTAMP == in_cType))
                   ? "!22018"
                   : "?";
    case INTERVAL_TEXT:
        if (in_column.intervalType == in_cType)
        {
            return in_column.interval;
        }
        return IsInterval(in_cType) ? "?" : "!22018|22003";
    case BYTES:
        return "!07006";
    default:
        break;
    }
    // The dates and times.
    switch (in_cType)
    {
    case SQL_C_TYPE_DATE:
        return *in_column.date ? in_column.date : "!07006";
    case SQL_C_TYPE_TIME:
        return *in_column.time ? in_column.time : "!07006";
    case SQL_C_TYPE_TIMESTAMP:
        return in_column.timestamp;
    default:
        return "!07006";
    }
}

// Whether a read (ReadAs's text) is the outcome expected (Expected's form).
bool Matches(const std::string& in_read, const std::string& in_expected)
{
    const bool isFailure = (0 == in_read.find('!'));
    if ("?" == in_expected)
    {
        return !isFailure || (0 == in_read.find("!22"));
    }
    if ('*' == in_expected[0])
    {
        const std::string end = in_expected.substr(1);
        return !isFailure && (in_read.size() >= end.size()) &&
               (0 == in_read.compare(in_read.size() - end.size(), end.size(), end));
    }
    if ('!' == in_expected[0])
    {
        size_t at = 1;
        while (at < in_expected.size())
        {
            const size_t bar = in_expected.find('|', at);
            const std::string state =
                in_expected.substr(at, (std::string::npos == bar) ? std::string::npos : bar - at);
            if (in_read == "!" + state)
            {
                return true;
            }
            at = (std::string::npos == bar) ? in_expected.size() : bar + 1;
        }
        return false;
    }
    return in_read == in_expected;
}

// Types the database holds and the server cannot send in the serialisations (it fails to write
// them), or sends under a name no Vidovev type has.
struct UnsentColumn
{
    const char* name;
    const char* declaration;
    const char* literal;
};

const UnsentColumn UNSENT_COLUMNS[] = {
    {"CL", "CLOB(1K)", "'1'"},
    {"BL", "BLOB(1K)", "X'01'"},
    {"TT", "TIME WITH TIME ZONE", "TIME '13:45:30+02:00'"},
    {"UU", "UUID", "CAST('01234567-89ab-cdef-0123-456789abcdef' AS UUID)"},
    {"OT", "OTHER", "NULL"},
    {"AR", "INTEGER ARRAY", "ARRAY[1, 2]"},
    {"BV", "BIT VARYING(8)", "B'101'"},
};

} // namespace

void CheckEveryColumnTypeInEveryCType(OdbcTestConnection& in_connection, const std::string& in_table,
                                      bool in_isJson)
{
    std::vector<const TypeColumn*> read;
    std::string columns;
    std::string names;
    std::string values;
    std::string selected;
    for (const TypeColumn& column : TYPE_COLUMNS)
    {
        columns += std::string(", ") + column.name + " " + column.declaration;
        names += std::string(", ") + column.name;
        values += std::string(", ") + column.literal;
        if (!in_isJson || !column.isProtobufOnly)
        {
            selected += std::string(selected.empty() ? "" : ", ") + column.name;
            read.push_back(&column);
        }
    }
    for (const UnsentColumn& column : UNSENT_COLUMNS)
    {
        columns += std::string(", ") + column.name + " " + column.declaration;
        names += std::string(", ") + column.name;
        values += std::string(", ") + column.literal;
    }
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY" + columns + ")");
    in_connection.Run("UPSERT INTO " + in_table + " (ID" + names + ") SELECT 1" + values +
                      " FROM (VALUES(0))");
    const std::string query = "SELECT " + selected + " FROM " + in_table;
    SQLHSTMT statement = in_connection.NewStatement();
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    for (SQLUSMALLINT i = 0; i < read.size(); ++i)
    {
        SQLSMALLINT type = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(i + 1), nullptr, 0,
                                              nullptr, &type, nullptr, nullptr, nullptr));
        EXPECT_EQ(read[i]->sqlType, type) << read[i]->declaration;
    }
    // One execution for each C type: a value is read once.
    for (const CType& cType : C_TYPES)
    {
        SCOPED_TRACE(cType.name);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(statement))) << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        for (SQLUSMALLINT i = 0; i < read.size(); ++i)
        {
            const std::string value = ReadAs(statement, static_cast<SQLUSMALLINT>(i + 1), cType.type);
            const std::string expected = Expected(*read[i], cType.type);
            EXPECT_TRUE(Matches(value, expected))
                << read[i]->declaration << " as " << cType.name << ": " << value << ", expected " << expected;
        }
        EXPECT_EQ(SQL_SUCCESS, SQLCloseCursor(statement));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    // What the server cannot send fails, at the execution or the read, and never reads as a value.
    for (const UnsentColumn& column : UNSENT_COLUMNS)
    {
        SCOPED_TRACE(column.declaration);
        statement = in_connection.NewStatement();
        const std::string text = std::string("SELECT ") + column.name + " FROM " + in_table;
        SQLRETURN code = SQLExecDirect(statement, (SQLCHAR*)text.c_str(), SQL_NTS);
        if (SQL_SUCCEEDED(code))
        {
            code = SQLFetch(statement);
        }
        if (SQL_SUCCEEDED(code))
        {
            const std::string value = ReadAs(statement, 1, SQL_C_CHAR);
            EXPECT_EQ('!', value[0]) << value;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    in_connection.Run("DROP TABLE " + in_table);
}

void CheckDatesAroundTheReform(OdbcTestConnection& in_connection, const std::string& in_table)
{
    struct Day
    {
        SQLSMALLINT year;
        SQLUSMALLINT month;
        SQLUSMALLINT day;
    };
    // The first day of the years the driver holds, two days later (the Gregorian 0001-01-01 in
    // the Julian calendar), a day of the Julian years, the last Julian day and the first Gregorian
    // one, and a leap day the Julian and Gregorian calendars share.
    const Day kDays[] = {{1, 1, 1}, {1, 1, 3}, {1000, 1, 1}, {1582, 10, 4}, {1582, 10, 15}, {1600, 2, 29}};
    const size_t count = sizeof(kDays) / sizeof(kDays[0]);
    const auto dateText = [](const Day& in_day)
    { return Printed("%04d-%02u-%02u", in_day.year, in_day.month, in_day.day); };
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY, D DATE, T TIMESTAMP)");
    // Literals (IDs 1 to 6), parameters bound as dates and timestamps (11 to 16) and as text (21
    // to 26), one prepared statement executed for each.
    for (size_t i = 0; i < count; ++i)
    {
        const std::string date = dateText(kDays[i]);
        in_connection.Run("UPSERT INTO " + in_table + " VALUES (" + std::to_string(i + 1) + ", DATE '" +
                          date + "', TIMESTAMP '" + date + " 12:00:00')");
    }
    SQLHSTMT insert = in_connection.NewStatement();
    const std::string upsert = "UPSERT INTO " + in_table + " VALUES (?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(insert, (SQLCHAR*)upsert.c_str(), SQL_NTS));
    SQLINTEGER id = 0;
    SQL_DATE_STRUCT date = {};
    SQL_TIMESTAMP_STRUCT stamp = {};
    char dateChars[32] = {0};
    char stampChars[32] = {0};
    for (const bool asText : {false, true})
    {
        SQLBindParameter(insert, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        if (asText)
        {
            SQLBindParameter(insert, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_DATE, 10, 0, dateChars,
                             sizeof(dateChars), nullptr);
            SQLBindParameter(insert, 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0, stampChars,
                             sizeof(stampChars), nullptr);
        }
        else
        {
            SQLBindParameter(insert, 2, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &date, 0,
                             nullptr);
            SQLBindParameter(insert, 3, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                             &stamp, 0, nullptr);
        }
        for (size_t i = 0; i < count; ++i)
        {
            id = static_cast<SQLINTEGER>((asText ? 21 : 11) + i);
            date = {kDays[i].year, kDays[i].month, kDays[i].day};
            stamp = {kDays[i].year, kDays[i].month, kDays[i].day, 12, 0, 0, 0};
            snprintf(dateChars, sizeof(dateChars), "%s", dateText(kDays[i]).c_str());
            snprintf(stampChars, sizeof(stampChars), "%s 12:00:00", dateText(kDays[i]).c_str());
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(insert)))
                << dateChars << ": " << Described(SQL_HANDLE_STMT, insert);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, insert);
    // Each row read twice: the date and timestamp bound as structures and read as text with
    // SQLGetData, then bound as text and read as structures; the server's own text of each too.
    const std::string query = "SELECT ID, D, T, D, T, CAST(D AS VARCHAR(30)), CAST(T AS VARCHAR(30)) FROM " +
                              in_table + " ORDER BY ID";
    for (const bool structuresBound : {true, false})
    {
        SCOPED_TRACE(structuresBound ? "structures bound" : "text bound");
        SQLHSTMT statement = in_connection.NewStatement();
        SQLINTEGER readId = 0;
        SQL_DATE_STRUCT readDate = {};
        SQL_TIMESTAMP_STRUCT readStamp = {};
        char readDateText[64] = {0};
        char readStampText[64] = {0};
        SQLLEN indicators[3] = {0, 0, 0};
        SQLBindCol(statement, 1, SQL_C_SLONG, &readId, 0, &indicators[0]);
        if (structuresBound)
        {
            SQLBindCol(statement, 2, SQL_C_TYPE_DATE, &readDate, 0, &indicators[1]);
            SQLBindCol(statement, 3, SQL_C_TYPE_TIMESTAMP, &readStamp, 0, &indicators[2]);
        }
        else
        {
            SQLBindCol(statement, 2, SQL_C_CHAR, readDateText, sizeof(readDateText), &indicators[1]);
            SQLBindCol(statement, 3, SQL_C_CHAR, readStampText, sizeof(readStampText), &indicators[2]);
        }
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        size_t rows = 0;
        for (SQLRETURN code = SQLFetch(statement); SQL_NO_DATA != code; code = SQLFetch(statement))
        {
            ASSERT_EQ(SQL_SUCCESS, code) << Described(SQL_HANDLE_STMT, statement);
            const Day& day = kDays[(readId % 10) - 1];
            const std::string expected = dateText(day);
            SCOPED_TRACE(std::to_string(readId) + ", " + expected);
            ++rows;
            SQLLEN indicator = 0;
            if (structuresBound)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLGetData(statement, 4, SQL_C_CHAR, readDateText,
                                                  sizeof(readDateText), &indicator));
                EXPECT_EQ(SQL_SUCCESS, SQLGetData(statement, 5, SQL_C_CHAR, readStampText,
                                                  sizeof(readStampText), &indicator));
            }
            else
            {
                EXPECT_EQ(SQL_SUCCESS, SQLGetData(statement, 4, SQL_C_TYPE_DATE, &readDate, 0, &indicator));
                EXPECT_EQ(SQL_SUCCESS,
                          SQLGetData(statement, 5, SQL_C_TYPE_TIMESTAMP, &readStamp, 0, &indicator));
            }
            EXPECT_EQ(expected, readDateText);
            EXPECT_EQ(expected + " 12:00:00", readStampText);
            EXPECT_EQ(expected, Printed("%04d-%02u-%02u", readDate.year, readDate.month, readDate.day));
            EXPECT_EQ(expected + " 12:00:00.0",
                      Printed("%04d-%02u-%02u %02u:%02u:%02u.%u", readStamp.year, readStamp.month,
                              readStamp.day, readStamp.hour, readStamp.minute, readStamp.second,
                              static_cast<unsigned>(readStamp.fraction)));
            // The server holds the day sent, whichever way it was sent.
            char serverText[64] = {0};
            EXPECT_EQ(SQL_SUCCESS,
                      SQLGetData(statement, 6, SQL_C_CHAR, serverText, sizeof(serverText), &indicator));
            EXPECT_EQ(expected, serverText);
            EXPECT_EQ(SQL_SUCCESS,
                      SQLGetData(statement, 7, SQL_C_CHAR, serverText, sizeof(serverText), &indicator));
            EXPECT_EQ(expected + " 12:00:00.000000", serverText);
        }
        EXPECT_EQ(3 * count, rows);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    in_connection.Run("DROP TABLE " + in_table);
}

void CheckDateTimeTextCells(OdbcTestConnection& in_connection, FaultProxy& in_proxy)
{
    const std::string query = "SELECT DATE '2020-01-01', TIME '01:02:03', TIMESTAMP '2020-01-01 01:02:03', "
                              "CAST('x' AS VARCHAR(5)) FROM (VALUES(0), (1))";
    const SQLSMALLINT kOwnTypes[] = {SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, SQL_C_CHAR};
    const char* const kSent[] = {"2020-01-01", "01:02:03", "2020-01-01 01:02:03.000000000", "x"};
    struct Case
    {
        const char* mode;      // the proxy's mode: the text (percent-encoded) swapped in
        SQLUSMALLINT column;   // the column of the swapped cells
        const char* asText;    // the cell read as SQL_C_CHAR, or "!" and the SQLSTATE
        const char* asOwnType; // the cell read as the column's own C type
    };
    const Case kCases[] = {
        // Dates and times as servers write them, read as written: the offset is not applied, a
        // day before 1582-10-15 (of ISO's proleptic Gregorian calendar) takes its Julian date.
        {"cells:DATE:text=2024-02-29", 1, "2024-02-29", "2024-02-29"},
        {"cells:DATE:text=1000-01-06", 1, "1000-01-01", "1000-01-01"},
        {"cells:TIME:text=13:45:30-05:00", 2, "13:45:30", "13:45:30"},
        {"cells:TIMESTAMP:text=2024-02-29T13:45:30.5%2B02:00", 3, "2024-02-29 13:45:30.500",
         "2024-02-29 13:45:30.500000000"},
        {"cells:TIMESTAMP:text=2024-02-29", 3, "2024-02-29 00:00:00", "2024-02-29 00:00:00.000000000"},
        // Text that is no date or time of the column's kind, an impossible one, one of a year past
        // 9999.
        {"cells:TIMESTAMP:text=bee", 3, "!22018", "!22018"},
        {"cells:TIMESTAMP:text=%1B[31m%07%0D%0A%E2%80%AE", 3, "!22018", "!22018"},
        {"cells:TIME:text=2024-02-29", 2, "!22018", "!22018"},
        {"cells:DATE:text=2024-02-30", 1, "!22007", "!22007"},
        {"cells:TIMESTAMP:text=%2B10000-01-01T00:00Z", 3, "!22008", "!22008"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        in_proxy.SetMode(c.mode);
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        // The first row comes with the execution and is read as text, the second with a fetch
        // (frames of one row) and is read in the column's own C type.
        for (int row = 0; row < 2; ++row)
        {
            SCOPED_TRACE("row " + std::to_string(row + 1));
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
            for (SQLUSMALLINT column = 1; column <= 4; ++column)
            {
                const SQLSMALLINT cType = (0 == row) ? SQL_C_CHAR : kOwnTypes[column - 1];
                std::string read = ReadAs(statement, column, cType);
                if (column == c.column)
                {
                    EXPECT_EQ((0 == row) ? c.asText : c.asOwnType, read);
                    if ('!' == read[0])
                    {
                        // The message names the column and quotes no text that is no date.
                        const std::string message = Described(SQL_HANDLE_STMT, statement);
                        EXPECT_NE(std::string::npos, message.find("Column " + std::to_string(column)))
                            << message;
                        EXPECT_EQ(std::string::npos, message.find("bee")) << message;
                        EXPECT_EQ(std::string::npos, message.find('\x1b')) << message;
                    }
                }
                else
                {
                    // The other cells of the row read as sent.
                    const std::string sent =
                        (0 == row)
                            ? std::string(kSent[column - 1]).substr(0, (3 == column) ? 19 : std::string::npos)
                            : kSent[column - 1];
                    EXPECT_EQ(sent, read);
                }
            }
        }
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    in_proxy.SetMode("forward");
}

} // namespace EndToEnd
} // namespace Varav
