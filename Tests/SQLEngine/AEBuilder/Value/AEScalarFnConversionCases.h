// Catalogue rows of CAST and CONVERT: see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNCONVERSIONCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNCONVERSIONCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

// Pins how a conversion call is typed, from the spelling of the target type through the written
// length to the special cases of literals, parameters and NULL. The catalogue test takes the array
// by name, sizes it with sizeof and prepares each row with a harness of its own, so rows share no
// state and their order carries no meaning. Each row's result is compared as text with what the
// builder answers, and its arguments too unless they are nullptr. Only a call that types counts
// towards the test's check that each function is covered; an error row leaves the id at
// SE_SCALAR_FN_COUNT.
const AEScalarFnCase kScalarFnConversionCases[] = {
    // Type names: CAST's SQL-92 names and CONVERT's ODBC names, case aside; the older date and
    // time names give the newer types.
    {"CAST(V AS VARCHAR)", "TEXTS", "SQL_VARCHAR(40, 1, 0) UNSIGNED",
     "SQL_VARCHAR(40, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS sql_varchar)", "TEXTS", "SQL_VARCHAR(40, 1, 0) UNSIGNED",
     "SQL_VARCHAR(40, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS \"Character Varying\")", "TEXTS", "SQL_VARCHAR(40, 1, 0) UNSIGNED",
     "SQL_VARCHAR(40, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS CHAR)", "TEXTS", "SQL_CHAR(40, 1, 0) UNSIGNED",
     "SQL_CHAR(40, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(WV AS NCHAR)", "TEXTS", "SQL_WCHAR(40, 0, 0) UNSIGNED",
     "SQL_WCHAR(40, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(ID AS VARCHAR)", "TEXTS", "SQL_VARCHAR(256, 1, 0) UNSIGNED",
     "SQL_VARCHAR(256, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(ID AS INT)", "TEXTS", "SQL_INTEGER(256, 10, 0)",
     "SQL_INTEGER(256, 10, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(ID AS \"DOUBLE PRECISION\")", "TEXTS", "SQL_DOUBLE(256, 53, 0)",
     "SQL_DOUBLE(256, 53, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(ID AS SQL_BIGINT)", "TEXTS", "SQL_BIGINT(256, 19, 0)",
     "SQL_BIGINT(256, 19, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(V, SQL_TYPE_DATE)", "TEXTS", "SQL_TYPE_DATE(256, 9, 0) UNSIGNED",
     "SQL_TYPE_DATE(256, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(V, SQL_DATE)", "TEXTS", "SQL_TYPE_DATE(256, 9, 0) UNSIGNED",
     "SQL_TYPE_DATE(256, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(V, sql_timestamp)", "TEXTS", "SQL_TYPE_TIMESTAMP(256, 9, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(256, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(BUDGET, SQL_DOUBLE)", "DEPTS", "SQL_DOUBLE(256, 53, 2)",
     "SQL_DOUBLE(256, 53, 2); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(BUDGET, SQL_INTEGER)", "DEPTS", "SQL_INTEGER(256, 10, 2)",
     "SQL_INTEGER(256, 10, 2); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(BIN, SQL_VARBINARY)", "TEXTS", "SQL_VARBINARY(4, 1, 0) UNSIGNED",
     "SQL_VARBINARY(4, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(V, SQL_INTERVAL_DAY)", "TEXTS", "SQL_INTERVAL_DAY(9, 0, 0) UNSIGNED",
     "SQL_INTERVAL_DAY(9, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(V, SQL_INTERVAL_DAY_TO_SECOND)", "TEXTS", "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED",
     "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS \"INTERVAL DAY TO SECOND\")", "TEXTS", "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED",
     "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS \"INTERVAL_DAY TO SECOND\")", "TEXTS", "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED",
     "SQL_INTERVAL_DAY_TO_SECOND(9, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(V AS \"INTERVAL_HOUR TO SECOND\")", "TEXTS", "SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0) UNSIGNED",
     "SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(G AS SQL_GUID)", "MOMENTS", "SQL_GUID(256, 16, 0) UNSIGNED",
     "SQL_GUID(256, 16, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    // Unknown names, refused naming the type.
    {"CONVERT(V, VARCHAR)", "TEXTS",
     "error ParsingFailure 42000: syntax error, SELECT CONVERT(V, VARCHAR<<< ??? >>>) FROM TEXTS", nullptr},
    {"CAST(V AS \"BIT VARYING\")", "TEXTS", "error InvalidSqlDataTypeSpecified 42000: BIT VARYING", nullptr},
    {"CAST(V AS BIT VARYING)", "TEXTS",
     "error ParsingFailure 42000: syntax error, SELECT CAST(V AS BIT VARYING<<< ??? >>>) FROM TEXTS",
     nullptr},
    {"CAST(V AS VARCHAR2)", "TEXTS", "error InvalidSqlDataTypeSpecified 42000: VARCHAR2", nullptr},
    {"CAST(V AS 'VARCHAR')", "TEXTS",
     "error ParsingFailure 42000: syntax error, SELECT CAST(V AS 'VARCHAR'<<< ??? >>>) FROM TEXTS", nullptr},
    {"CAST(V AS ?)", "TEXTS",
     "error ParsingFailure 42000: syntax error, SELECT CAST(V AS ?<<< ??? >>>) FROM TEXTS", nullptr},
    // Conversions the value cannot take.
    {"CAST(DT AS INTEGER)", "MOMENTS", "error CastConversionNotSupported 07006:", nullptr},
    {"CONVERT(DT, SQL_INTEGER)", "MOMENTS", "error ConvertConversionNotSupported 07006:", nullptr},
    {"CAST(BIN AS DATE)", "TEXTS", "error CastConversionNotSupported 07006:", nullptr},
    {"CAST(IY AS SQL_INTERVAL_SECOND)", "MOMENTS", "error CastConversionNotSupported 07006:", nullptr},
    // The length, precision or scale written is the one described.
    {"CAST('abcdef' AS CHAR(3))", nullptr, "SQL_CHAR(3, 1, 0) UNSIGNED",
     "SQL_CHAR(3, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(V AS VARCHAR(10))", "TEXTS", "SQL_VARCHAR(10, 1, 0) UNSIGNED",
     "SQL_VARCHAR(10, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(ID AS VARCHAR(5000))", "TEXTS", "SQL_VARCHAR(5000, 1, 0) UNSIGNED",
     "SQL_VARCHAR(5000, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_INTEGER(10, 10, 0) UNSIGNED"},
    {"CAST(WV AS NCHAR(3))", "TEXTS", "SQL_WCHAR(3, 0, 0) UNSIGNED",
     "SQL_WCHAR(3, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CONVERT(V, SQL_WVARCHAR(12))", "TEXTS", "SQL_WVARCHAR(12, 0, 0) UNSIGNED",
     "SQL_WVARCHAR(12, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(BUDGET AS DECIMAL(5))", "DEPTS", "SQL_DECIMAL(256, 5, 0)",
     "SQL_DECIMAL(256, 5, 0); SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST('12.345' AS DECIMAL(30))", nullptr, "SQL_DECIMAL(256, 30, 0)",
     "SQL_DECIMAL(256, 30, 0); SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(TS AS TIMESTAMP(2))", "MOMENTS", "SQL_TYPE_TIMESTAMP(256, 2, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(256, 2, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(TS AS TIME(0))", "MOMENTS", "SQL_TYPE_TIME(256, 0, 0) UNSIGNED",
     "SQL_TYPE_TIME(256, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(V AS \"INTERVAL DAY\"(4))", "TEXTS", "SQL_INTERVAL_DAY(4, 0, 0) UNSIGNED",
     "SQL_INTERVAL_DAY(4, 0, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(ID AS INTEGER(5))", "TEXTS", "SQL_INTEGER(256, 10, 0)",
     "SQL_INTEGER(256, 10, 0); SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(V AS CHAR(0))", "TEXTS", "error InvalidSqlDataTypeSpecified 42000: CHAR(0)", nullptr},
    {"CAST(V AS VARCHAR(2147483648))", "TEXTS",
     "error InvalidSqlDataTypeSpecified 42000: VARCHAR(2147483648)", nullptr},
    {"CAST(V AS VARCHAR(9223372036854775807))", "TEXTS",
     "error InvalidSqlDataTypeSpecified 42000: VARCHAR(9223372036854775807)", nullptr},
    {"CAST(V AS VARCHAR(99999999999999999999))", "TEXTS",
     "error ParsingFailure 42000: syntax error, "
     "SELECT CAST(V AS VARCHAR(99999999999999999999<<< ??? >>>)) FROM TEXTS",
     nullptr},
    {"CAST(BUDGET AS DECIMAL(39))", "DEPTS", "error InvalidSqlDataTypeSpecified 42000: DECIMAL(39)", nullptr},
    // A precision with a scale: only an exact numeric takes one, no larger than the precision.
    {"CAST(BUDGET AS DECIMAL(10, 2))", "DEPTS", "SQL_DECIMAL(256, 10, 2)",
     "SQL_DECIMAL(256, 10, 2); SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED; "
     "SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST('12.345' AS NUMERIC(5, 0))", nullptr, "SQL_NUMERIC(256, 5, 0)",
     "SQL_NUMERIC(256, 5, 0); SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED; "
     "SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(BUDGET AS DECIMAL(5, 6))", "DEPTS", "error InvalidSqlDataTypeSpecified 42000: DECIMAL(5,6)", nullptr},
    {"CAST(BUDGET AS DECIMAL(39, 2))", "DEPTS", "error InvalidSqlDataTypeSpecified 42000: DECIMAL(39)", nullptr},
    {"CAST(V AS VARCHAR(3, 1))", "TEXTS", "error InvalidSqlDataTypeSpecified 42000: VARCHAR(3,1)", nullptr},
    {"CAST(TS AS TIMESTAMP(10))", "MOMENTS", "error InvalidSqlDataTypeSpecified 42000: TIMESTAMP(10)",
     nullptr},
    {"CAST(V AS \"INTERVAL DAY\"(10))", "TEXTS", "error InvalidSqlDataTypeSpecified 42000: INTERVAL DAY(10)",
     nullptr},
    // Literals: a character literal's digits after the point give a time's precision or a
    // number's scale; a number literal converted to an exact numeric becomes of that type.
    {"CONVERT('12.345', SQL_DECIMAL)", nullptr, "SQL_DECIMAL(256, 38, 3)",
     "SQL_DECIMAL(256, 38, 3); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST('10:11:12.5' AS TIME)", nullptr, "SQL_TYPE_TIME(256, 1, 0) UNSIGNED",
     "SQL_TYPE_TIME(256, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT('2.50', SQL_TYPE_TIMESTAMP)", nullptr, "SQL_TYPE_TIMESTAMP(256, 2, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(256, 2, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(' 7 ', SQL_DECIMAL)", nullptr, "SQL_DECIMAL(256, 38, 0)",
     "SQL_DECIMAL(256, 38, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(5, SQL_NUMERIC)", nullptr, "SQL_NUMERIC(256, 38, 0)",
     "SQL_NUMERIC(256, 38, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(-12.5, SQL_DECIMAL)", nullptr, "SQL_DECIMAL(256, 38, 1)",
     "SQL_DECIMAL(256, 38, 1); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(1e300 AS DECIMAL)", nullptr, "error MaxPrecisionExceeded 22003: 1e300, 38", nullptr},
    {"CAST('10:11:12.1234567890' AS TIME)", nullptr,
     "error MaxPrecisionExceeded 22003: 10:11:12.1234567890, 9", nullptr},
    {"CAST('1.000000000000000000000000000000000000001' AS DECIMAL)", nullptr,
     "error MaxPrecisionExceeded 22003: 1.000000000000000000000000000000000000001, 38", nullptr},
    {"CAST('1.000000000000000000000000000000000000001' AS VARCHAR)", nullptr,
     "SQL_VARCHAR(41, 1, 38) UNSIGNED", "SQL_VARCHAR(41, 1, 38) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    // Parameters take the target type.
    {"CAST(? AS VARCHAR(20))", nullptr, "SQL_VARCHAR(20, 1, 0) UNSIGNED",
     "SQL_VARCHAR(20, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST(? AS VARCHAR)", nullptr, "SQL_VARCHAR(256, 1, 0) UNSIGNED",
     "SQL_VARCHAR(256, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CONVERT(?, SQL_DATE)", nullptr, "SQL_TYPE_DATE(256, 9, 0) UNSIGNED",
     "SQL_TYPE_DATE(256, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    // NULL converts to anything.
    {"CAST(NULL AS INTEGER)", nullptr, "SQL_INTEGER(256, 10, 0)",
     "SQL_INTEGER(256, 10, 0); SQL_CHAR(256, 1, 0) UNSIGNED"},
    {"CAST(NULL AS VARCHAR(3))", nullptr, "SQL_VARCHAR(3, 1, 0) UNSIGNED",
     "SQL_VARCHAR(3, 1, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CONVERT(NULL, SQL_TYPE_TIMESTAMP)", nullptr, "SQL_TYPE_TIMESTAMP(256, 9, 0) UNSIGNED",
     "SQL_TYPE_TIMESTAMP(256, 9, 0) UNSIGNED; SQL_CHAR(256, 1, 0) UNSIGNED"},
    // Counts.
    {"CAST(V)", "TEXTS", "error ParsingFailure 42000: syntax error, SELECT CAST(V)<<< ??? >>> FROM TEXTS",
     nullptr},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
