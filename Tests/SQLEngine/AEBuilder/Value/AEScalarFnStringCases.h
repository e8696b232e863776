// Catalogue rows of the character-string functions (ASCII to UPPER): see AEScalarFnCatalogueCase.h
// for their form. STORE.TEXTS has C CHAR(8), V VARCHAR(40), LV LONGVARCHAR(2000), WC WCHAR(8),
// WV WVARCHAR(40), WLV WLONGVARCHAR(2000) and BIN BINARY(4); character literals are wide. A
// character type made from a narrow source is CHAR up to 256 characters, VARCHAR up to 4097 and
// LONGVARCHAR beyond, and the same for the wide types.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSTRINGCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNSTRINGCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

#define STRFN_CASE_CHAR(in_length) "SQL_CHAR(" #in_length ", 1, 0) UNSIGNED"
#define STRFN_CASE_VARCHAR(in_length) "SQL_VARCHAR(" #in_length ", 1, 0) UNSIGNED"
#define STRFN_CASE_LONGVARCHAR(in_length) "SQL_LONGVARCHAR(" #in_length ", 1, 0) UNSIGNED"
#define STRFN_CASE_WCHAR(in_length) "SQL_WCHAR(" #in_length ", 0, 0) UNSIGNED"
#define STRFN_CASE_WVARCHAR(in_length) "SQL_WVARCHAR(" #in_length ", 0, 0) UNSIGNED"
#define STRFN_CASE_WLONGVARCHAR(in_length) "SQL_WLONGVARCHAR(" #in_length ", 0, 0) UNSIGNED"
#define STRFN_CASE_INTEGER "SQL_INTEGER(10, 10, 0)"

const AEScalarFnCase kScalarFnStringCases[] = {
    {"ASCII(V)", "TEXTS", STRFN_CASE_INTEGER, STRFN_CASE_CHAR(40)},
    {"ASCII(V, V)", "TEXTS", "error InvalidScalarFnArgCount 42000: ASCII", nullptr},
    {"CHAR(65)", nullptr, STRFN_CASE_CHAR(1), STRFN_CASE_INTEGER},
    {"CHAR(-1)", nullptr, STRFN_CASE_CHAR(1), STRFN_CASE_INTEGER},
    {"CHAR(5000000000)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 5000000000", nullptr},
    {"CHAR(DT)", "MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, CHAR", nullptr},

    // CONCAT: the common type's class and the sum of the lengths.
    {"CONCAT(C, V)", "TEXTS", STRFN_CASE_CHAR(48), STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(40)},
    {"CONCAT(LV, LV)", "TEXTS", STRFN_CASE_VARCHAR(4000),
     STRFN_CASE_VARCHAR(2000) "; " STRFN_CASE_VARCHAR(2000)},
    {"CONCAT(CAST(C AS CHAR(200)), CAST(C AS CHAR(100)))", "TEXTS", STRFN_CASE_VARCHAR(300),
     STRFN_CASE_CHAR(200) "; " STRFN_CASE_CHAR(100)},
    {"CONCAT(CAST(C AS CHAR(100)), CAST(C AS CHAR(100)))", "TEXTS", STRFN_CASE_CHAR(200),
     STRFN_CASE_CHAR(100) "; " STRFN_CASE_CHAR(100)},
    {"CONCAT(LV, LV, V)", "TEXTS", "error InvalidScalarFnArgCount 42000: CONCAT", nullptr},
    {"CONCAT(C, WC)", "TEXTS", STRFN_CASE_WCHAR(16), STRFN_CASE_WCHAR(8) "; " STRFN_CASE_WCHAR(8)},
    {"CONCAT('ab', 'cde')", nullptr, STRFN_CASE_WCHAR(5), STRFN_CASE_WCHAR(2) "; " STRFN_CASE_WCHAR(3)},
    // A parameter is text that nothing bounds, of the kind of the text beside it: so is the join.
    {"CONCAT(?, V)", "TEXTS", STRFN_CASE_LONGVARCHAR(2147483647),
     STRFN_CASE_LONGVARCHAR(2147483647) "; " STRFN_CASE_CHAR(40)},
    // Beside a number or a date, the number takes its text's width (sign included) and, where the
    // common type is no character type, the result keeps the character argument's class and the
    // full length: not a wide string of 256 that cuts the longer text.
    {"CONCAT(CAST(C AS CHAR(300)), I)", "TEXTS, NUMBERS", STRFN_CASE_VARCHAR(311),
     STRFN_CASE_VARCHAR(300) "; " STRFN_CASE_CHAR(11)},
    {"CONCAT(LV, I)", "TEXTS, NUMBERS", STRFN_CASE_VARCHAR(2011),
     STRFN_CASE_VARCHAR(2000) "; " STRFN_CASE_CHAR(11)},
    {"CONCAT(I, LV)", "TEXTS, NUMBERS", STRFN_CASE_VARCHAR(2011),
     STRFN_CASE_CHAR(11) "; " STRFN_CASE_VARCHAR(2000)},
    {"CONCAT(WV, DT)", "TEXTS, MOMENTS", STRFN_CASE_WCHAR(50),
     STRFN_CASE_WCHAR(40) "; " STRFN_CASE_WCHAR(10)},
    {"CONCAT(C, -65535)", "TEXTS", STRFN_CASE_CHAR(28), STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(20)},
    {"CONCAT(I, D)", "NUMBERS", STRFN_CASE_WCHAR(35), STRFN_CASE_WCHAR(11) "; " STRFN_CASE_WCHAR(24)},

    // INSERT joins the string and the insertion, whatever the positions.
    {"INSERT('abc', 1, 2, 'xy')", nullptr, STRFN_CASE_WCHAR(5),
     STRFN_CASE_WCHAR(3) "; " STRFN_CASE_INTEGER "; " STRFN_CASE_INTEGER "; " STRFN_CASE_WCHAR(2)},
    {"INSERT(C, 1, 2, I)", "TEXTS, NUMBERS", STRFN_CASE_CHAR(19),
     STRFN_CASE_CHAR(8) "; " STRFN_CASE_INTEGER "; " STRFN_CASE_INTEGER "; " STRFN_CASE_CHAR(11)},
    {"INSERT('abc', 99999999999, 99999999999999999999, 'x')", nullptr, STRFN_CASE_WCHAR(4), nullptr},
    {"INSERT('abc', 1, 2)", nullptr, "error InvalidScalarFnArgCount 42000: INSERT", nullptr},
    {"INSERT(V, TS, 2, V)", "TEXTS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 2, INSERT", nullptr},

    // LCASE and LOWER expect the argument as it is, as UCASE and UPPER do.
    {"LOWER(LV)", "TEXTS", STRFN_CASE_VARCHAR(2000), STRFN_CASE_VARCHAR(2000)},
    {"LCASE(WV)", "TEXTS", STRFN_CASE_WCHAR(40), STRFN_CASE_WCHAR(40)},
    {"{fn LCASE(V)}", "TEXTS", STRFN_CASE_CHAR(40), STRFN_CASE_CHAR(40)},
    {"LOWER(?)", nullptr, STRFN_CASE_LONGVARCHAR(2147483647), STRFN_CASE_LONGVARCHAR(2147483647)},
    {"LOWER(I)", "NUMBERS", STRFN_CASE_WCHAR(256), STRFN_CASE_WCHAR(256)},
    {"LOWER(V, C)", "TEXTS", "error InvalidScalarFnArgCount 42000: LOWER", nullptr},
    {"lower(V, C)", "TEXTS", "error InvalidScalarFnArgCount 42000: lower", nullptr},
    {"LCASE()", nullptr, "error InvalidScalarFnArgCount 42000: LCASE", nullptr},

    {"LEFT(V, 2)", "TEXTS", STRFN_CASE_CHAR(40), STRFN_CASE_CHAR(40) "; " STRFN_CASE_INTEGER},
    {"LEFT(-I, 2)", "NUMBERS", STRFN_CASE_WCHAR(256), STRFN_CASE_WCHAR(256) "; " STRFN_CASE_INTEGER},
    {"LEFT('abc', 99999999999999999999)", nullptr, STRFN_CASE_WCHAR(3),
     STRFN_CASE_WCHAR(3) "; " STRFN_CASE_INTEGER},
    {"LEFT(V, 2, 3)", "TEXTS", "error InvalidScalarFnArgCount 42000: LEFT", nullptr},
    {"LEFT(V, TS)", "TEXTS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 2, LEFT", nullptr},
    {"LENGTH(V)", "TEXTS", STRFN_CASE_INTEGER, STRFN_CASE_CHAR(40)},
    {"LENGTH(?)", nullptr, STRFN_CASE_INTEGER, STRFN_CASE_CHAR(255)},
    {"LENGTH(DT)", "MOMENTS", STRFN_CASE_INTEGER, STRFN_CASE_WCHAR(256)},

    // LOCATE: both strings in the common type's class, each with its own length.
    {"LOCATE('a')", nullptr, "error InvalidScalarFnArgCount 42000: LOCATE", nullptr},
    {"LOCATE('a', V, 1, 2)", "TEXTS", "error InvalidScalarFnArgCount 42000: LOCATE", nullptr},
    {"LOCATE(C, V)", "TEXTS", STRFN_CASE_INTEGER, STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(40)},
    {"LOCATE('a', V, 2)", "TEXTS", STRFN_CASE_INTEGER,
     STRFN_CASE_WCHAR(1) "; " STRFN_CASE_WCHAR(40) "; " STRFN_CASE_INTEGER},
    {"LOCATE(C, I)", "TEXTS, NUMBERS", STRFN_CASE_INTEGER, STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(11)},
    {"LOCATE(C, V, TS)", "TEXTS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 3, LOCATE3", nullptr},
    {"LTRIM(WV)", "TEXTS", STRFN_CASE_WCHAR(40), STRFN_CASE_WCHAR(40)},
    {"RTRIM(LV)", "TEXTS", STRFN_CASE_VARCHAR(2000), STRFN_CASE_VARCHAR(2000)},
    {"RTRIM()", nullptr, "error InvalidScalarFnArgCount 42000: RTRIM", nullptr},

    // REPEAT delivers the whole repetition: the length times a literal count in 64 bits, else the
    // long type.
    {"REPEAT('ab', 3000)", nullptr, STRFN_CASE_WVARCHAR(6000), STRFN_CASE_WCHAR(2) "; " STRFN_CASE_INTEGER},
    {"REPEAT(C, 750)", "TEXTS", STRFN_CASE_VARCHAR(6000), STRFN_CASE_CHAR(8) "; " STRFN_CASE_INTEGER},
    {"REPEAT(V, ID)", "TEXTS", STRFN_CASE_LONGVARCHAR(2147483647),
     STRFN_CASE_CHAR(40) "; " STRFN_CASE_INTEGER},
    {"REPEAT(?, 2)", nullptr, STRFN_CASE_LONGVARCHAR(2147483647),
     STRFN_CASE_LONGVARCHAR(2147483647) "; " STRFN_CASE_INTEGER},
    {"REPEAT('ab', 2147483647)", nullptr, STRFN_CASE_WLONGVARCHAR(2147483647), nullptr},
    {"REPEAT('a', 2147483647)", nullptr, STRFN_CASE_WVARCHAR(2147483647), nullptr},
    {"REPEAT(WLV, 2000000)", "TEXTS", STRFN_CASE_WLONGVARCHAR(2147483647), nullptr},
    {"REPEAT('a', -3)", nullptr, STRFN_CASE_WVARCHAR(1), nullptr},
    {"REPEAT('a', 0)", nullptr, STRFN_CASE_WVARCHAR(1), nullptr},
    {"REPEAT('a', 5000000000)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 5000000000", nullptr},
    {"REPEAT('a', -2147483648)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 2147483648", nullptr},
    {"REPEAT('a', 1.5)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 1.5", nullptr},
    {"REPEAT('a', 99999999999999999999999)", nullptr,
     "error ScalarFnIntegerLiteralConvError 22018: 99999999999999999999999", nullptr},
    {"REPEAT('a')", nullptr, "error InvalidScalarFnArgCount 42000: REPEAT", nullptr},
    {"LENGTH(REPEAT('ab', 3000))", nullptr, STRFN_CASE_INTEGER, STRFN_CASE_WLONGVARCHAR(6000)},

    // REPLACE: the string's length, times the replacement's when that is longer than the searched
    // literal; the long type when the search or the replacement is not a literal.
    {"REPLACE(V, 'a', 'bc')", "TEXTS", STRFN_CASE_WVARCHAR(80),
     STRFN_CASE_WCHAR(40) "; " STRFN_CASE_WCHAR(1) "; " STRFN_CASE_WCHAR(2)},
    {"REPLACE(V, 'ab', 'c')", "TEXTS", STRFN_CASE_WVARCHAR(40), nullptr},
    {"REPLACE(V, '', 'c')", "TEXTS", STRFN_CASE_WVARCHAR(81), nullptr},
    {"REPLACE('abcabc', 'b', 'xyz')", nullptr, STRFN_CASE_WVARCHAR(18), nullptr},
    {"REPLACE(V, C, 'c')", "TEXTS", STRFN_CASE_WLONGVARCHAR(2147483647), nullptr},
    {"REPLACE(C, V, C)", "TEXTS", STRFN_CASE_LONGVARCHAR(2147483647),
     STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(40) "; " STRFN_CASE_CHAR(8)},
    {"REPLACE(C, I, SI)", "TEXTS, NUMBERS", STRFN_CASE_LONGVARCHAR(2147483647),
     STRFN_CASE_CHAR(8) "; " STRFN_CASE_CHAR(11) "; " STRFN_CASE_CHAR(6)},
    {"REPLACE('abc', 'b')", nullptr, "error InvalidScalarFnArgCount 42000: REPLACE", nullptr},

    {"RIGHT(V, 3)", "TEXTS", STRFN_CASE_CHAR(40), STRFN_CASE_CHAR(40) "; " STRFN_CASE_INTEGER},
    {"RIGHT(LV, ?)", "TEXTS", STRFN_CASE_VARCHAR(2000), STRFN_CASE_VARCHAR(2000) "; " STRFN_CASE_INTEGER},
    {"SOUNDEX(V)", "TEXTS", STRFN_CASE_CHAR(4), STRFN_CASE_CHAR(40)},
    {"SOUNDEX(WLV)", "TEXTS", STRFN_CASE_CHAR(4), STRFN_CASE_WVARCHAR(2000)},

    // SPACE: as many characters as a literal count asks for, else the long type.
    {"SPACE(5)", nullptr, STRFN_CASE_WVARCHAR(5), STRFN_CASE_INTEGER},
    {"SPACE(300)", nullptr, STRFN_CASE_WVARCHAR(300), STRFN_CASE_INTEGER},
    {"SPACE(ID)", "TEXTS", STRFN_CASE_WLONGVARCHAR(2147483647), STRFN_CASE_INTEGER},
    {"SPACE(2147483647)", nullptr, STRFN_CASE_WVARCHAR(2147483647), STRFN_CASE_INTEGER},
    {"SPACE(-5)", nullptr, STRFN_CASE_WVARCHAR(1), STRFN_CASE_INTEGER},
    {"SPACE(99999999999)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 99999999999", nullptr},
    {"SPACE(TS)", "MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 1, SPACE",
     nullptr},
    {"SPACE()", nullptr, "error InvalidScalarFnArgCount 42000: SPACE", nullptr},
    {"UPPER(SPACE(300))", nullptr, STRFN_CASE_WVARCHAR(300), STRFN_CASE_WVARCHAR(300)},

    {"SUBSTRING(V, 1, 3)", "TEXTS", STRFN_CASE_CHAR(40),
     STRFN_CASE_CHAR(40) "; " STRFN_CASE_INTEGER "; " STRFN_CASE_INTEGER},
    {"SUBSTRING(LV, 2)", "TEXTS", STRFN_CASE_VARCHAR(2000), STRFN_CASE_VARCHAR(2000) "; " STRFN_CASE_INTEGER},
    {"SUBSTRING(V, TS)", "TEXTS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 2, SUBSTRING2", nullptr},
    {"SUBSTRING(V, 1, TS)", "TEXTS, MOMENTS",
     "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_TIMESTAMP, 3, SUBSTRING3", nullptr},
    {"SUBSTRING(V)", "TEXTS", "error InvalidScalarFnArgCount 42000: SUBSTRING", nullptr},
    {"UPPER(LV)", "TEXTS", STRFN_CASE_VARCHAR(2000), STRFN_CASE_VARCHAR(2000)},
    {"UCASE(?)", nullptr, STRFN_CASE_LONGVARCHAR(2147483647), STRFN_CASE_LONGVARCHAR(2147483647)},
    {"Upper(V, V)", "TEXTS", "error InvalidScalarFnArgCount 42000: Upper", nullptr},
    {"UPPER(REPLACE(V, 'a', 'xyz'))", "TEXTS", STRFN_CASE_WCHAR(120), STRFN_CASE_WCHAR(120)},
};

#undef STRFN_CASE_CHAR
#undef STRFN_CASE_VARCHAR
#undef STRFN_CASE_LONGVARCHAR
#undef STRFN_CASE_WCHAR
#undef STRFN_CASE_WVARCHAR
#undef STRFN_CASE_WLONGVARCHAR
#undef STRFN_CASE_INTEGER

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
