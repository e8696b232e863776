// Catalogue rows of IFNULL, USER, DATABASE and NULL: see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSYSTEMCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSYSTEMCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

const AEScalarFnCase kScalarFnSystemCases[] = {
    // The connection's names: USER wide of 128 characters, also written as a keyword, DATABASE of 31;
    // NULL a wide character. None takes an argument.
    {"USER()", nullptr, "SQL_WCHAR(128, 0, 0)", ""},
    {"{fn USER()}", nullptr, "SQL_WCHAR(128, 0, 0)", ""},
    {"USER", nullptr, "SQL_WCHAR(128, 0, 0)", ""},
    {"user()", nullptr, "SQL_WCHAR(128, 0, 0)", ""},
    {"USER(1)", nullptr, "error InvalidScalarFnArgCount 42000: USER", nullptr},
    {"DATABASE()", nullptr, "SQL_WCHAR(31, 0, 0)", ""},
    {"DATABASE(NAME)", "PEOPLE", "error InvalidScalarFnArgCount 42000: DATABASE", nullptr},
    {"{fn NULL()}", nullptr, "SQL_WCHAR(1, 0, 0)", ""},
    {"NULL()", nullptr, "SQL_WCHAR(1, 0, 0)", ""},
    {"{fn NULL(1)}", nullptr, "error InvalidScalarFnArgCount 42000: NULL", nullptr},
    // IFNULL is of its first argument's type, as long as the longer of two character or binary
    // arguments, and expects both as that type; the first must convert to the second's type, and a
    // value of the second to the first's.
    {"IFNULL(C, V)", "TEXTS", "SQL_CHAR(40, 1, 0)", "SQL_CHAR(40, 1, 0); SQL_CHAR(40, 1, 0)"},
    {"IFNULL(V, C)", "TEXTS", "SQL_VARCHAR(40, 1, 0)", "SQL_VARCHAR(40, 1, 0); SQL_VARCHAR(40, 1, 0)"},
    {"IFNULL(WC, WV)", "TEXTS", "SQL_WCHAR(40, 0, 0)", "SQL_WCHAR(40, 0, 0); SQL_WCHAR(40, 0, 0)"},
    {"IFNULL(C, WV)", "TEXTS", "SQL_CHAR(40, 1, 0)", "SQL_CHAR(40, 1, 0); SQL_CHAR(40, 1, 0)"},
    {"IFNULL(BIN, VB)", "TEXTS", "SQL_BINARY(16, 1, 0)", "SQL_BINARY(16, 1, 0); SQL_BINARY(16, 1, 0)"},
    {"IFNULL(BIN, LV)", "TEXTS", "SQL_BINARY(2000, 1, 0)", "SQL_BINARY(2000, 1, 0); SQL_BINARY(2000, 1, 0)"},
    {"IFNULL(LV, BIN)", "TEXTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_BINARY, 2, IFNULL",
     nullptr},
    // Other types keep the first argument's own, sign included.
    {"IFNULL(I, V)", "NUMBERS, TEXTS", "SQL_INTEGER(10, 10, 0)",
     "SQL_INTEGER(10, 10, 0); SQL_INTEGER(10, 10, 0)"},
    {"IFNULL(UI, 0)", "NUMBERS", "SQL_INTEGER(10, 10, 0) UNSIGNED",
     "SQL_INTEGER(10, 10, 0) UNSIGNED; SQL_INTEGER(10, 10, 0) UNSIGNED"},
    {"IFNULL(AMOUNT, 0)", "SALES.PEOPLE", "SQL_DECIMAL(38, 10, 2)",
     "SQL_DECIMAL(38, 10, 2); SQL_DECIMAL(38, 10, 2)"},
    // The negation of an unsigned INTEGER is a signed BIGINT.
    {"IFNULL(-UI, 0)", "NUMBERS", "SQL_BIGINT(19, 19, 0)", "SQL_BIGINT(19, 19, 0); SQL_BIGINT(19, 19, 0)"},
    {"IFNULL(I, DT)", "NUMBERS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 2, IFNULL", nullptr},
    // Bytes turn into no number, date or GUID: refused while preparing, whichever way round (a
    // number turns into bytes, but IFNULL would give them the number's type).
    {"IFNULL(I, VB)", "NUMBERS, TEXTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_VARBINARY, 2, IFNULL", nullptr},
    {"IFNULL(VB, I)", "NUMBERS, TEXTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 2, IFNULL",
     nullptr},
    {"IFNULL(B, LVB)", "NUMBERS, TEXTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_LONGVARBINARY, 2, IFNULL", nullptr},
    {"IFNULL(D, VB)", "NUMBERS, TEXTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_VARBINARY, 2, IFNULL", nullptr},
    {"IFNULL(TS, VB)", "MOMENTS, TEXTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_VARBINARY, 2, IFNULL", nullptr},
    {"IFNULL(G, BIN)", "MOMENTS, TEXTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_BINARY, 2, IFNULL",
     nullptr},
    // A number and an interval meet only where the interval has one field.
    {"IFNULL(I, IH)", "NUMBERS, MOMENTS", "SQL_INTEGER(10, 10, 0)",
     "SQL_INTEGER(10, 10, 0); SQL_INTEGER(10, 10, 0)"},
    {"IFNULL(I, IDH)", "NUMBERS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_INTERVAL_DAY_TO_HOUR, 2, IFNULL", nullptr},
    {"IFNULL(IYM, I)", "NUMBERS, MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_INTEGER, 2, IFNULL",
     nullptr},
    // Argument counts.
    {"IFNULL(NAME)", "PEOPLE", "error InvalidScalarFnArgCount 42000: IFNULL", nullptr},
    {"IFNULL(NAME, CITY, ID)", "PEOPLE", "error InvalidScalarFnArgCount 42000: IFNULL", nullptr},
    {"IFNULL()", nullptr, "error InvalidScalarFnArgCount 42000: IFNULL", nullptr},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
