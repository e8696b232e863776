// Catalogue rows of the numeric functions (ABS to TRUNCATE): see AEScalarFnCatalogueCase.h for their form.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNNUMERICCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNNUMERICCASES_H

#include "AEBuilder/Value/AEScalarFnCatalogueCase.h"

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

const AEScalarFnCase kScalarFnNumericCases[] = {
    // ABS, CEILING, FLOOR, ROUND, SIGN and TRUNCATE keep a numeric operand's type, the sign of an
    // unsigned integer included; anything else is DOUBLE. A negation is seen through.
    {"ABS(I)", "NUMBERS", "SQL_INTEGER(10, 10, 0)", "SQL_INTEGER(10, 10, 0)"},
    {"ABS(UI)", "NUMBERS", "SQL_INTEGER(10, 10, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0) UNSIGNED"},
    {"ABS(-UI)", "NUMBERS", "SQL_INTEGER(10, 10, 0) UNSIGNED", "SQL_INTEGER(10, 10, 0) UNSIGNED"},
    {"ABS(UTI)", "NUMBERS", "SQL_TINYINT(3, 3, 0) UNSIGNED", "SQL_TINYINT(3, 3, 0) UNSIGNED"},
    {"CEILING(USI)", "NUMBERS", "SQL_SMALLINT(5, 5, 0) UNSIGNED", "SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"FLOOR(UBI)", "NUMBERS", "SQL_BIGINT(19, 20, 0) UNSIGNED", "SQL_BIGINT(19, 20, 0) UNSIGNED"},
    {"ROUND(UI, 1)", "NUMBERS", "SQL_INTEGER(10, 10, 0) UNSIGNED",
     "SQL_INTEGER(10, 10, 0) UNSIGNED; SQL_INTEGER(10, 10, 0)"},
    {"TRUNCATE(UTI, 0)", "NUMBERS", "SQL_TINYINT(3, 3, 0) UNSIGNED",
     "SQL_TINYINT(3, 3, 0) UNSIGNED; SQL_INTEGER(10, 10, 0)"},
    {"SIGN(UBI)", "NUMBERS", "SQL_BIGINT(19, 20, 0) UNSIGNED", "SQL_BIGINT(19, 20, 0) UNSIGNED"},
    // SIGN decides its result from the parameter's own type, but expects DOUBLE of it.
    {"SIGN(?)", nullptr, "SQL_INTEGER(10, 10, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"SIGN(C)", "TEXTS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    // FLOOR of a DECIMAL(10,2) column is DECIMAL(10,2); of a parameter DOUBLE; a character value is
    // converted to DOUBLE.
    {"FLOOR(AMOUNT)", "SALES.PEOPLE", "SQL_DECIMAL(38, 10, 2)", "SQL_DECIMAL(38, 10, 2)"},
    {"FLOOR(?)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"FLOOR(C)", "TEXTS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"FLOOR(B)", "NUMBERS", "SQL_BIT(1, 1, 0)", "SQL_BIT(1, 1, 0)"},
    {"ABS(R)", "NUMBERS", "SQL_REAL(14, 24, 0)", "SQL_REAL(14, 24, 0)"},
    {"ABS(NUM)", "NUMBERS", "SQL_NUMERIC(38, 10, 3)", "SQL_NUMERIC(38, 10, 3)"},
    {"ROUND(?, 2)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"ROUND(D, ?)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"TRUNCATE(V, 2)", "TEXTS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    // MOD: two parameters are BIGINT; otherwise the comparison table's type of the two, exact
    // numerics as wide as a set operation makes them; each argument expected as the result.
    {"MOD(?, ?)", nullptr, "SQL_BIGINT(19, 19, 0)", "SQL_BIGINT(19, 19, 0); SQL_BIGINT(19, 19, 0)"},
    {"MOD(I, ?)", "NUMBERS", "SQL_INTEGER(10, 10, 0)", "SQL_INTEGER(10, 10, 0); SQL_INTEGER(10, 10, 0)"},
    {"MOD(I, SI)", "NUMBERS", "SQL_INTEGER(10, 10, 0)", "SQL_INTEGER(10, 10, 0); SQL_INTEGER(10, 10, 0)"},
    {"MOD(UI, UBI)", "NUMBERS", "SQL_BIGINT(19, 20, 0) UNSIGNED",
     "SQL_BIGINT(19, 20, 0) UNSIGNED; SQL_BIGINT(19, 20, 0) UNSIGNED"},
    {"MOD(UI, I)", "NUMBERS", "SQL_BIGINT(19, 19, 0)", "SQL_BIGINT(19, 19, 0); SQL_BIGINT(19, 19, 0)"},
    {"MOD(AMOUNT, 3)", "SALES.PEOPLE", "SQL_DECIMAL(38, 10, 2)",
     "SQL_DECIMAL(38, 10, 2); SQL_DECIMAL(38, 10, 2)"},
    {"MOD(NUM, DEC)", "NUMBERS", "SQL_DECIMAL(38, 38, 3)", "SQL_DECIMAL(38, 38, 3); SQL_DECIMAL(38, 38, 3)"},
    {"MOD(AMOUNT, 1.2345)", "SALES.PEOPLE", "SQL_DECIMAL(38, 38, 4)",
     "SQL_DECIMAL(38, 38, 4); SQL_DECIMAL(38, 38, 4)"},
    {"MOD(DEC, 0.1234567890123456789012345678901234567)", "NUMBERS", "SQL_DECIMAL(38, 38, 37)",
     "SQL_DECIMAL(38, 38, 37); SQL_DECIMAL(38, 38, 37)"},
    {"MOD(D, I)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_DOUBLE(24, 53, 0)"},
    {"MOD(C, I)", "NUMBERS, TEXTS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_DOUBLE(24, 53, 0)"},
    // The functions of a fixed type.
    {"PI()", nullptr, "SQL_DOUBLE(24, 53, 0)", ""},
    {"RAND()", nullptr, "SQL_DOUBLE(24, 53, 0)", ""},
    {"RAND(7)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_INTEGER(10, 10, 0)"},
    {"ACOS(0.5)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"ATAN2(D, R)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_DOUBLE(24, 53, 0)"},
    {"POWER(D, 2)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"DEGREES(I)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    // Literal arguments outside the domain are refused at preparation; the bounds pass.
    {"SQRT(-4)", nullptr, "error ScalarFnDomainError 22003: SQRT", nullptr},
    {"SQRT(-0)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"SQRT(D)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"LOG(0)", nullptr, "error ScalarFnDomainError 22003: LOG", nullptr},
    {"LOG(-1)", nullptr, "error ScalarFnDomainError 22003: LOG", nullptr},
    {"LOG10(0)", nullptr, "error ScalarFnDomainError 22003: LOG10", nullptr},
    {"COT(0)", nullptr, "error ScalarFnDomainError 22003: COT", nullptr},
    {"COT(-0)", nullptr, "error ScalarFnDomainError 22003: COT", nullptr},
    {"ASIN(1.0001)", nullptr, "error ScalarFnDomainError 22003: ASIN", nullptr},
    {"ASIN(1)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"ASIN(-1)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"ACOS(-2)", nullptr, "error ScalarFnDomainError 22003: ACOS", nullptr},
    {"POWER(0, -1)", nullptr, "error ScalarFnDomainError 22003: POWER", nullptr},
    {"POWER(0, 2)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"POWER(2, -1)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"POWER(0, I)", "NUMBERS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_INTEGER(10, 10, 0)"},
    {"ATAN2(0, 0)", nullptr, "error ScalarFnDomainError 22003: ATAN2", nullptr},
    {"ATAN2(0, 1)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0); SQL_DOUBLE(24, 53, 0)"},
    // MOD by a literal zero, whatever its form.
    {"MOD(5, 0)", nullptr, "error DivisionByZero 22012:", nullptr},
    {"MOD(5, 0.0)", nullptr, "error DivisionByZero 22012:", nullptr},
    {"MOD(5, -0)", nullptr, "error DivisionByZero 22012:", nullptr},
    {"MOD(0, 5)", nullptr, "SQL_SMALLINT(5, 5, 0) UNSIGNED",
     "SQL_SMALLINT(5, 5, 0) UNSIGNED; SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    // A literal that is no number of the kind read; of two bad literals, ATAN2 and POWER read the
    // second first, ROUND, TRUNCATE and MOD the first.
    {"SIN('abc')", nullptr, "error ScalarFnLiteralConvError 22018: abc", nullptr},
    {"RAND('x')", nullptr, "error ScalarFnIntegerLiteralConvError 22018: x", nullptr},
    {"ROUND(I, 1.5)", "NUMBERS", "error ScalarFnIntegerLiteralConvError 22018: 1.5", nullptr},
    {"POWER(2, 0.5)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 0.5", nullptr},
    {"ATAN2('a', 'b')", nullptr, "error ScalarFnLiteralConvError 22018: b", nullptr},
    {"POWER('a', 'b')", nullptr, "error ScalarFnIntegerLiteralConvError 22018: b", nullptr},
    {"ROUND('a', 'b')", nullptr, "error ScalarFnLiteralConvError 22018: a", nullptr},
    {"MOD('a', 'b')", nullptr, "error ScalarFnLiteralConvError 22018: a", nullptr},
    // Argument counts: RAND's count is the lookup's, the others' their makers' or validators'.
    {"ABS()", nullptr, "error InvalidScalarFnArgCount 42000: ABS", nullptr},
    {"ABS(1, 2)", nullptr, "error InvalidScalarFnArgCount 42000: ABS", nullptr},
    {"PI(1)", nullptr, "error InvalidScalarFnArgCount 42000: PI", nullptr},
    {"RAND(1, 2)", nullptr, "error InvalidScalarFnArgCount 42000: RAND", nullptr},
    {"LOG(2, 8)", nullptr, "error InvalidScalarFnArgCount 42000: LOG", nullptr},
    {"ROUND(I)", "NUMBERS", "error InvalidScalarFnArgCount 42000: ROUND", nullptr},
    {"TRUNCATE(I)", "NUMBERS", "error InvalidScalarFnArgCount 42000: TRUNCATE", nullptr},
    // Argument kinds: a date is no number; an interval passes NUMERIC but not FLOAT.
    {"ABS({d '2020-01-01'})", nullptr, "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, ABS",
     nullptr},
    {"SQRT(DT)", "MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_TYPE_DATE, 1, SQRT", nullptr},
    {"SQRT(IH)", "MOMENTS", "error IncompatibleArgTypeForScalarFn 22018: SQL_INTERVAL_HOUR, 1, SQRT",
     nullptr},
    {"ABS(IH)", "MOMENTS", "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    // A negated negation is no literal argument: nothing is read.
    {"SQRT(-(-4))", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    // Hostile literals: integers beyond 32 bits (a negated literal is read before its sign), numbers
    // beyond a double, empty texts and infinities are conversion errors; NaN passes every check.
    {"RAND(99999999999)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 99999999999", nullptr},
    {"RAND(-2147483648)", nullptr, "error ScalarFnIntegerLiteralConvError 22018: 2147483648", nullptr},
    {"RAND(-2147483647)", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_INTEGER(10, 10, 0)"},
    {"ROUND(D, 2147483648)", "NUMBERS", "error ScalarFnIntegerLiteralConvError 22018: 2147483648", nullptr},
    {"POWER(0, -99999999999999999999)", nullptr,
     "error ScalarFnIntegerLiteralConvError 22018: 99999999999999999999", nullptr},
    {"SQRT(1e400)", nullptr, "error MaxPrecisionExceeded 22003: 1e400, 72", nullptr},
    {"SQRT('1e400')", nullptr, "error ScalarFnLiteralConvError 22018: 1e400", nullptr},
    {"SQRT('-1e400')", nullptr, "error ScalarFnLiteralConvError 22018: -1e400", nullptr},
    {"ASIN('-inf')", nullptr, "error ScalarFnDomainError 22003: ASIN", nullptr},
    {"ASIN('nan')", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_DOUBLE(24, 53, 0)"},
    {"MOD(5, '')", nullptr, "error ScalarFnLiteralConvError 22018: ", nullptr},
    {"SQRT('')", nullptr, "error ScalarFnLiteralConvError 22018: ", nullptr},
    {"LOG(1e-400)", nullptr, "error ScalarFnDomainError 22003: LOG", nullptr},
    {"SQRT(-1e308)", nullptr, "error ScalarFnDomainError 22003: SQRT", nullptr},
    // A negated character literal is read, then negated in 64 bits: the negation of the smallest
    // 32-bit value does not fit.
    {"RAND(-'-2147483648')", nullptr, "error ScalarFnIntegerLiteralConvError 22018: -2147483648", nullptr},
    {"RAND(-'2147483647')", nullptr, "SQL_DOUBLE(24, 53, 0)", "SQL_INTEGER(10, 10, 0)"},
    {"SQRT(-'4')", nullptr, "error ScalarFnDomainError 22003: SQRT", nullptr},
    {"LOG('  ')", nullptr, "error ScalarFnLiteralConvError 22018:   ", nullptr},
    {"ABS(-9223372036854775808)", nullptr, "SQL_DECIMAL(38, 38, 0)", "SQL_DECIMAL(38, 38, 0)"},
    {"ABS(99999999999999999999999999999999999999999)", nullptr, "SQL_DOUBLE(24, 53, 0)",
     "SQL_DOUBLE(24, 53, 0)"},
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
