// Catalogue rows of the date and time functions (CURDATE to YEAR): see AEScalarFnCatalogueCase.h
// for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNDATETIMECASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNDATETIMECASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

// Pins the types and refusals of calls that read the clock, name or extract parts of a date, and
// add or subtract timestamps. Much of what varies between rows is the fractional-seconds
// precision, which comes from a literal, from a column's own type or from a default of nine when
// the value is not known at prepare time. The catalogue test prepares the rows one by one,
// independently of each other, and compares the answers as text. The statements are only built, so
// no row depends on the current date or time.
const AEScalarFnCase kScalarFnDateTimeCases[] = {
    // Without arguments.
    {"CURDATE()", nullptr, "SQL_TYPE_DATE(10, 0, 0) UNSIGNED", ""},
    {"CURTIME()", nullptr, "SQL_TYPE_TIME(8, 0, 0) UNSIGNED", ""},
    {"CURRENT_DATE()", nullptr, "SQL_TYPE_DATE(10, 0, 0) UNSIGNED", ""},
    {"CURRENT_TIME()", nullptr, "SQL_TYPE_TIME(8, 0, 0) UNSIGNED", ""},
    {"CURRENT_TIMESTAMP()", nullptr, "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED", ""},
    {"NOW()", nullptr, "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED", ""},
    {"{fn NOW()}", nullptr, "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED", ""},
    {"now()", nullptr, "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED", ""},
    {"NOW", "MOMENTS", "error ColumnNotFound 42S22: NOW", nullptr},
    {"NOW(1)", nullptr, "error InvalidScalarFnArgCount 42000: NOW", nullptr},
    {"CURDATE(DT)", "MOMENTS", "error InvalidScalarFnArgCount 42000: CURDATE", nullptr},
    // A fractional-seconds precision: the literal's, nine for anything else, the type's default
    // without one; one a time or timestamp cannot take is refused.
    {"CURRENT_TIMESTAMP(3)", nullptr, "SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP(0)", nullptr, "SQL_TYPE_TIMESTAMP(26, 0, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP(?)", nullptr, "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP(ID)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIMESTAMP(12)", nullptr, "error MaxPrecisionExceeded 22003: 12, 9", nullptr},
    {"CURRENT_TIMESTAMP(-1)", nullptr, "error ScalarFnRangeError 22003: CURRENT_TIMESTAMP", nullptr},
    {"CURRENT_TIMESTAMP(9223372036854775807)", nullptr,
     "error ScalarFnIntegerLiteralConvError 22018: 9223372036854775807", nullptr},
    {"CURRENT_TIMESTAMP(99999999999999999999999)", nullptr,
     "error ScalarFnIntegerLiteralConvError 22018: 99999999999999999999999", nullptr},
    {"CURRENT_TIMESTAMP(1.5)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 1.5", nullptr},
    {"CURRENT_TIMESTAMP(1, 2)", nullptr, "error InvalidScalarFnArgCount 42000: CURRENT_TIMESTAMP", nullptr},
    {"CURRENT_TIME(2)", nullptr, "SQL_TYPE_TIME(8, 2, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
    {"CURRENT_TIME(10)", nullptr, "error MaxPrecisionExceeded 22003: 10, 9", nullptr},
    {"CURRENT_TIME(DT)", "MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, CURRENT_TIME1", nullptr},
    // Names of days and months.
    {"DAYNAME(DT)", "MOMENTS", "SQL_WCHAR(64, 0, 0) UNSIGNED", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"MONTHNAME(TS)", "MOMENTS", "SQL_WCHAR(64, 0, 0) UNSIGNED", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"DAYNAME({d '2024-02-29'})", nullptr, "SQL_WCHAR(64, 0, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"DAYNAME('someday')", nullptr, "error ScalarFnLiteralConvError 22018: someday", nullptr},
    {"MONTHNAME('someday')", nullptr, "SQL_WCHAR(64, 0, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    // Parts of dates and times: INTEGER over a timestamp; a literal must be a timestamp, except
    // for MONTH, QUARTER and YEAR; a number, a GUID or a binary value is no date for any of them
    // (text is read as one).
    {"DAYOFMONTH(DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"DAYOFMONTH(5)", nullptr, "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, DAYOFMONTH",
     nullptr},
    {"DAYOFMONTH(-5)", nullptr, "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, DAYOFMONTH",
     nullptr},
    {"YEAR(5)", nullptr, "error IncompatibleArgTypeForScalarFn 22018: SQL_SMALLINT, 1, YEAR", nullptr},
    {"MONTH('Feb')", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"QUARTER(TS)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"DAYOFWEEK({ts '2024-02-29 13:45:30'})", nullptr, "SQL_INTEGER(10, 10, 0)",
     "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"DAYOFYEAR('2024-02-29')", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"WEEK(DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"WEEK_ISO('2024-02-30')", nullptr, "error ScalarFnLiteralConvError 22018: 2024-02-30", nullptr},
    {"HOUR(TM)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"MINUTE({t '13:45:30'})", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"SECOND('13:45')", nullptr, "error ScalarFnLiteralConvError 22018: 13:45", nullptr},
    {"HOUR(DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"YEAR(ID)", "MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 1, YEAR", nullptr},
    {"YEAR(DT, DT)", "MOMENTS", "error InvalidScalarFnArgCount 42000: YEAR", nullptr},
    {"YEAR(?)", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    // EXTRACT: INTEGER, or for SECOND a NUMERIC holding the value's fraction.
    {"EXTRACT(SECOND FROM {ts '2020-01-01 10:11:12.123456'})", nullptr, "SQL_NUMERIC(38, 8, 6)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"EXTRACT(second FROM TS)", "MOMENTS", "SQL_NUMERIC(38, 5, 3)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM '2020-01-01 10:11:12.345')", nullptr, "SQL_NUMERIC(38, 5, 3)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM '2020-01-01 10:11:12.3456789012')", nullptr,
     "error ScalarFnLiteralConvError 22018: 2020-01-01 10:11:12.3456789012", nullptr},
    {"EXTRACT(SECOND FROM V)", "TEXTS", "SQL_NUMERIC(38, 11, 9)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM IS_)", "MOMENTS", "SQL_NUMERIC(38, 7, 3)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_INTERVAL_SECOND(4, 3, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM IDS)", "MOMENTS", "SQL_NUMERIC(38, 5, 3)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_INTERVAL_DAY_TO_SECOND(2, 3, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM IMS)", "MOMENTS", "SQL_NUMERIC(38, 5, 3)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_INTERVAL_MINUTE_TO_SECOND(2, 3, 0) UNSIGNED"},
    {"EXTRACT(MONTH FROM IYM)", "MOMENTS", "SQL_INTEGER(10, 10, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_INTERVAL_YEAR_TO_MONTH(3, 0, 0) UNSIGNED"},
    {"EXTRACT(YEAR FROM DT)", "MOMENTS", "SQL_INTEGER(10, 10, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 0, 0) UNSIGNED"},
    {"EXTRACT(HOUR FROM TM)", "MOMENTS", "SQL_INTEGER(10, 10, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 0, 0) UNSIGNED"},
    {"EXTRACT(YEAR FROM ID)", "MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 2, EXTRACT", nullptr},
    {"EXTRACT(DAY FROM 'soon')", nullptr, "error ScalarFnLiteralConvError 22018: soon", nullptr},
    {"EXTRACT(DAY FROM ?)", nullptr, "SQL_INTEGER(10, 10, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    // TIMESTAMPADD: a timestamp of the value's precision (a character literal's written digits);
    // the amount read as a 32-bit integer, a keyword among the nine.
    {"TIMESTAMPADD(SQL_TSI_DAY, 1, TS)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"TIMESTAMPADD(sql_tsi_day, 1, TS)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_FRAC_SECOND, 1, TS)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_MONTH, 1, '2020-01-01 10:00:00.12')", nullptr,
     "SQL_TYPE_TIMESTAMP(26, 2, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 2, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_MONTH, 1, DT)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 0, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 0, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_QUARTER, ?, ?)", nullptr, "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_YEAR, 1, G)", "MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_GUID, 3, TIMESTAMPADD", nullptr},
    {"TIMESTAMPADD(SQL_TSI_WEEK, 2147483647, TS)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_WEEK, -2147483647, TS)", "MOMENTS", "SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 3, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_WEEK, 2147483648, TS)", "MOMENTS",
     "error ScalarFnIntegerLiteralConvError 22018: 2147483648", nullptr},
    {"TIMESTAMPADD(SQL_TSI_WEEK, -2147483648, TS)", "MOMENTS",
     "error ScalarFnIntegerLiteralConvError 22018: 2147483648", nullptr},
    {"TIMESTAMPADD(SQL_TSI_WEEK, 9223372036854775808, TS)", "MOMENTS",
     "error ScalarFnIntegerLiteralConvError 22018: 9223372036854775808", nullptr},
    {"TIMESTAMPADD(SQL_TSI_WEEK, 1e300, TS)", "MOMENTS", "error ScalarFnIntegerLiteralConvError 22018: 1e300",
     nullptr},
    {"TIMESTAMPADD(SQL_TSI_HOUR, DT, TS)", "MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 2, TIMESTAMPADD", nullptr},
    {"TIMESTAMPADD(SQL_TSI_HOUR, 1, 'never')", nullptr, "error ScalarFnLiteralConvError 22018: never",
     nullptr},
    {"TIMESTAMPADD(SQL_TSI_MILLISECOND, 1, TS)", "MOMENTS",
     "error InvalidSqlDataTypeSpecified 42000: SQL_TSI_MILLISECOND", nullptr},
    // TIMESTAMPDIFF: BIGINT over two timestamps of nine digits.
    {"TIMESTAMPDIFF(SQL_TSI_SECOND, TS, DT)", "MOMENTS", "SQL_BIGINT(19, 19, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED; "
     "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"TIMESTAMPDIFF(SQL_TSI_MINUTE, '2020-01-01', ?)", nullptr, "SQL_BIGINT(19, 19, 0)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED; "
     "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"TIMESTAMPDIFF(SQL_TSI_MINUTE, '2020-01-01', 'later')", nullptr,
     "error ScalarFnLiteralConvError 22018: later", nullptr},
    {"TIMESTAMPDIFF(SQL_TSI_MILLISECOND, TS, TS)", "MOMENTS",
     "error InvalidSqlDataTypeSpecified 42000: SQL_TSI_MILLISECOND", nullptr},
    // NULL passes every kind and is no literal to check.
    {"DAYNAME(NULL)", nullptr, "SQL_WCHAR(64, 0, 0) UNSIGNED", "SQL_TYPE_TIMESTAMP(26, 6, 0) UNSIGNED"},
    {"EXTRACT(SECOND FROM NULL)", nullptr, "SQL_NUMERIC(38, 11, 9)",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"TIMESTAMPADD(SQL_TSI_DAY, NULL, NULL)", nullptr, "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED",
     "SQL_CHAR(256, 1, 0) UNSIGNED; SQL_BIGINT(19, 19, 0); SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED"},
    {"CURRENT_TIMESTAMP(NULL)", nullptr, "SQL_TYPE_TIMESTAMP(26, 9, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0)"},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
