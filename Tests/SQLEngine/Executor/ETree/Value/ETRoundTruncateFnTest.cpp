// ROUND and TRUNCATE over every value type: ties (toward positive infinity for integers and
// floating values, away from zero for exact ones), negative digit counts, results outside the
// type, digit counts beyond any precision, NULL in either argument.
#include "SQLEngine/Executor/ETree/Value/ETRoundFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTruncateFn.h"

#include "Executor/ETree/Value/ETNumericFnTestSupport.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETNumericFnTest;

namespace
{

using Runner = std::string (*)(NumKind, const std::vector<NumArg>&, int16_t, int16_t);

// One row is one call. The digit count is text too and is passed as an INTEGER whatever the kind
// of the value, so a row can hold limits such as -2147483648 or a NULL.
struct RoundTruncateCase
{
    const char* m_function;
    NumKind m_kind;
    const char* m_value;  // nullptr: NULL
    const char* m_digits; // nullptr: NULL
    // The result as text, or the error text when the call is to be refused. It is compared
    // character by character, so "1.5" and "1.50" differ, as do "0" and "-0".
    const char* m_expected;
    int16_t m_precision; // of an exact result type
    int16_t m_scale;
};

// Both instantiations have the same signature, which lets one function pointer type stand for
// either. Every name other than "ROUND" selects TRUNCATE.
Runner GetRunner(const std::string& in_function)
{
    return ("ROUND" == in_function) ? &RunNumericFn<ETRoundFn> : &RunNumericFn<ETTruncateFn>;
}

// SQLSTATE 22003 (numeric value out of range), the message key and the function name. The runner
// hands a refusal back as text, so refusals and results share one column. No TRUNCATE row expects
// it: cutting toward zero never makes a value larger in magnitude than its argument.
const char* const ROUND_RANGE = "22003 ScalarFnRangeError ROUND";

// Runs the rows from in_begin up to, but not including, in_end. A failed row does not stop the
// ones after it.
void RunCases(const RoundTruncateCase* in_begin, const RoundTruncateCase* in_end)
{
    for (const RoundTruncateCase* c = in_begin; c != in_end; ++c)
    {
        // A std::string must not be built from a null pointer, so a NULL argument is spelled out
        // for the trace.
        SCOPED_TRACE(std::string(c->m_function) + "(" + (c->m_value ? c->m_value : "NULL") + ", " +
                     (c->m_digits ? c->m_digits : "NULL") + ") in " + GetNumKindInfo(c->m_kind).m_name);
        EXPECT_EQ(c->m_expected, GetRunner(c->m_function)(
                                     c->m_kind, {{c->m_kind, c->m_value}, {NumKind::INTEGER, c->m_digits}},
                                     c->m_precision, c->m_scale));
    }
}

// The expected texts show the stored binary value, not the decimal one a reader has in mind.
// TRUNCATE(-1.99, 1) computes trunc(-19.9) = -19 and multiplies by 0.1, which prints as
// -1.9000000000000001; dividing by 10 would land on the neighbouring double. Likewise
// 9007199254740993 is 2^53 + 1, which no double can hold, so it is already 9007199254740992 before
// any rounding starts.
TEST(ETRoundTruncateFnTest, FloatingValues)
{
    // Worked through the formula, -2.5 gives floor(-2.0) = -2 and -0.5 gives floor(0.0) = 0, while
    // TRUNCATE keeps the sign and gives -0. At -308 digits, 1.2e308 becomes floor(1.2 + 0.5) = 1,
    // hence 1e+308. 1.7e308 becomes floor(2.2) = 2, and 2e308 exceeds the largest double (about
    // 1.798e308), so ROUND refuses it where TRUNCATE still gives 1e+308.
    const RoundTruncateCase cases[] = {
        // floor(10^d * x + 0.5) * 10^-d: ties toward positive infinity.
        {"ROUND", NumKind::DOUBLE, "2.5", "0", "3", 0, 0},
        {"ROUND", NumKind::DOUBLE, "-2.5", "0", "-2", 0, 0},
        {"ROUND", NumKind::DOUBLE, "-0.5", "0", "0", 0, 0},
        {"ROUND", NumKind::DOUBLE, "0.125", "2", "0.13", 0, 0},
        {"ROUND", NumKind::DOUBLE, "123.456", "1", "123.5", 0, 0},
        {"ROUND", NumKind::DOUBLE, "1234.5678", "-2", "1200", 0, 0},
        {"ROUND", NumKind::DOUBLE, "9007199254740993", "0", "9007199254740992", 0, 0},
        {"ROUND", NumKind::DOUBLE, "1.2e308", "-308", "1e+308", 0, 0},
        // 10^-d * trunc(10^d * x).
        {"TRUNCATE", NumKind::DOUBLE, "1234.5", "-2", "1200", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-1.99", "0", "-1", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-1.99", "1", "-1.9000000000000001", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-0.5", "0", "-0", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "123.456", "2", "123.45", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "9007199254740993", "0", "9007199254740992", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "1.7e308", "-308", "1e+308", 0, 0},
        // NaN and infinities come back unchanged.
        {"ROUND", NumKind::DOUBLE, "nan", "2", "NaN", 0, 0},
        {"ROUND", NumKind::DOUBLE, "-inf", "-2", "-inf", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "inf", "2", "inf", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "nan", "-2", "NaN", 0, 0},
        // Digit counts where 10^d or 10^-d is no finite double: more places than any double has
        // keep the value; more integer places than any double has give 0; never NaN.
        {"ROUND", NumKind::DOUBLE, "1.5", "309", "1.5", 0, 0},
        {"ROUND", NumKind::DOUBLE, "0", "400", "0", 0, 0},
        {"ROUND", NumKind::DOUBLE, "-0.0", "2147483647", "-0", 0, 0},
        {"ROUND", NumKind::DOUBLE, "4.9406564584124654e-324", "400", "4.9406564584124654e-324", 0, 0},
        {"ROUND", NumKind::DOUBLE, "1.5e308", "-309", "0", 0, 0},
        {"ROUND", NumKind::DOUBLE, "0", "-400", "0", 0, 0},
        {"ROUND", NumKind::DOUBLE, "-7", "-2147483648", "0", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "1.5", "309", "1.5", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "0", "400", "0", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "1.5e308", "-309", "0", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-1.5e308", "-309", "-0", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "0", "-2147483648", "0", 0, 0},
        // 10^d * x overflowing: the value has no digit that far right; it comes back as it is.
        {"ROUND", NumKind::DOUBLE, "2.5", "308", "2.5", 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-2.5", "308", "-2.5", 0, 0},
        {"ROUND", NumKind::DOUBLE, "1e300", "100", "1.0000000000000001e+300", 0, 0},
        // A result beyond the largest double is refused, never infinite.
        {"ROUND", NumKind::DOUBLE, "1.7e308", "-308", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::DOUBLE, "-1.7e308", "-308", ROUND_RANGE, 0, 0},
        {"TRUNCATE", NumKind::DOUBLE, "-1.7e308", "-308", "-1e+308", 0, 0},
        // REAL goes through double arithmetic, then back to single precision.
        {"ROUND", NumKind::REAL, "1.25", "1", "1.29999995", 0, 0},
        {"ROUND", NumKind::REAL, "-2.5", "0", "-2", 0, 0},
        {"ROUND", NumKind::REAL, "3.40282347e38", "-38", "3.00000001e+38", 0, 0},
        {"TRUNCATE", NumKind::REAL, "-1.75", "1", "-1.70000005", 0, 0},
        {"TRUNCATE", NumKind::REAL, "1.5", "309", "1.5", 0, 0},
        {"ROUND", NumKind::REAL, "1.5", "-309", "0", 0, 0},
        {"ROUND", NumKind::REAL, "nan", "0", "NaN", 0, 0},
    };
    // The answer 0 at -309 digits is a true rounding too: half of 10^309 is 5e308, which no finite
    // double reaches. In the REAL rows, 1.25 to one place is floor(13.0) * 0.1 = 1.3, and the
    // nearest single precision value prints as 1.29999995.
    RunCases(std::begin(cases), std::end(cases));
}

// Integers must be rounded in integer arithmetic. The BIGINT rows with 9007199254740993 would lose
// their last digit on a trip through a double, and the UBIGINT rows reach values that no signed
// 64-bit type holds.
TEST(ETRoundTruncateFnTest, IntegerValues)
{
    // A tie takes the upper of the two neighbours: -250 lies midway between -300 and -200 and
    // gives -200, while -251 is nearer to -300. For TINYINT this decides whether the call succeeds
    // at all: -125 goes up to -120, but -126 would need -130 and is refused.
    const RoundTruncateCase cases[] = {
        // d >= 0 leaves an integer unchanged.
        {"ROUND", NumKind::INTEGER, "7", "6", "7", 0, 0},
        {"ROUND", NumKind::INTEGER, "-7", "0", "-7", 0, 0},
        {"TRUNCATE", NumKind::INTEGER, "-7", "2147483647", "-7", 0, 0},
        {"ROUND", NumKind::BIGINT, "9007199254740993", "0", "9007199254740993", 0, 0},
        {"TRUNCATE", NumKind::BIGINT, "9007199254740993", "0", "9007199254740993", 0, 0},
        // Ties toward positive infinity, as for floating values.
        {"ROUND", NumKind::INTEGER, "250", "-2", "300", 0, 0},
        {"ROUND", NumKind::INTEGER, "-250", "-2", "-200", 0, 0},
        {"ROUND", NumKind::INTEGER, "-251", "-2", "-300", 0, 0},
        {"ROUND", NumKind::INTEGER, "249", "-2", "200", 0, 0},
        {"ROUND", NumKind::TINYINT, "-125", "-1", "-120", 0, 0},
        {"ROUND", NumKind::TINYINT, "124", "-1", "120", 0, 0},
        {"ROUND", NumKind::BIGINT, "9007199254740993", "-1", "9007199254740990", 0, 0},
        {"ROUND", NumKind::BIGINT, "9223372036854775807", "-18", "9000000000000000000", 0, 0},
        {"ROUND", NumKind::BIGINT, "-5000000000000000000", "-19", "0", 0, 0},
        {"ROUND", NumKind::UBIGINT, "5000000000000000000", "-19", "10000000000000000000", 0, 0},
        {"ROUND", NumKind::UBIGINT, "18446744073709551615", "-20", "0", 0, 0},
        {"ROUND", NumKind::INTEGER, "2147483647", "-2147483648", "0", 0, 0},
        // Toward zero.
        {"TRUNCATE", NumKind::INTEGER, "-259", "-1", "-250", 0, 0},
        {"TRUNCATE", NumKind::INTEGER, "1234", "-2", "1200", 0, 0},
        {"TRUNCATE", NumKind::TINYINT, "127", "-1", "120", 0, 0},
        {"TRUNCATE", NumKind::TINYINT, "-128", "-2", "-100", 0, 0},
        {"TRUNCATE", NumKind::SMALLINT, "-32768", "-4", "-30000", 0, 0},
        {"TRUNCATE", NumKind::USMALLINT, "65535", "-1", "65530", 0, 0},
        {"TRUNCATE", NumKind::UINTEGER, "4294967295", "-9", "4000000000", 0, 0},
        {"TRUNCATE", NumKind::BIGINT, "-9223372036854775808", "-1", "-9223372036854775800", 0, 0},
        {"TRUNCATE", NumKind::UBIGINT, "18446744073709551615", "-1", "18446744073709551610", 0, 0},
        {"TRUNCATE", NumKind::UBIGINT, "18446744073709551615", "-2147483648", "0", 0, 0},
        // Results the type cannot hold are refused.
        {"ROUND", NumKind::TINYINT, "127", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::TINYINT, "-128", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::TINYINT, "-126", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::UTINYINT, "255", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::UTINYINT, "254", "-1", "250", 0, 0},
        {"ROUND", NumKind::SMALLINT, "32767", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::USMALLINT, "65535", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::INTEGER, "2147483647", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::INTEGER, "-2147483648", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::UINTEGER, "4294967295", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::BIGINT, "9223372036854775807", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::BIGINT, "-9223372036854775808", "-19", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::UBIGINT, "18446744073709551615", "-1", ROUND_RANGE, 0, 0},
        {"ROUND", NumKind::UBIGINT, "15000000000000000000", "-19", ROUND_RANGE, 0, 0},
    };
    // The power of ten itself can outgrow the type. At -19 digits the BIGINT -5000000000000000000
    // ties between -10^19 and 0 and gives 0, although 10^19 does not fit. The UBIGINT
    // 15000000000000000000 ties upward to 2 * 10^19, above the maximum of 18446744073709551615,
    // and is refused. At -20 digits half a step is 5 * 10^19, so every value gives 0. The count
    // -2147483648 has no positive counterpart in 32 bits, so it cannot simply be negated.
    RunCases(std::begin(cases), std::end(cases));
}

// The last two columns matter here: they are the declared precision and scale of the result.
// Precision 38 leaves ample room, so the rows that test the limit use a small one.
TEST(ETRoundTruncateFnTest, ExactValues)
{
    // A result has to fit in the integer digits that precision minus scale leaves. 99.95 to one
    // place is 100.0: with (5, 2) three integer digits are there and it fits, with (4, 2) there
    // are two and it is refused, while 99.94 gives 99.9 and fits. By the same rule 950 to -3
    // digits needs the four digits of 1000 where three are declared, and 0.95 rounds to 1.0 where
    // (2, 2) leaves no integer digit.
    const RoundTruncateCase cases[] = {
        // Ties away from zero, unlike the floating types.
        {"ROUND", NumKind::EXACT, "-2.5", "0", "-3", 38, 1},
        {"ROUND", NumKind::EXACT, "2.5", "0", "3", 38, 1},
        {"ROUND", NumKind::EXACT, "0.5", "0", "1", 38, 1},
        {"ROUND", NumKind::EXACT, "1234.5678", "2", "1234.57", 38, 4},
        {"ROUND", NumKind::EXACT, "-1234.5678", "2", "-1234.57", 38, 4},
        {"ROUND", NumKind::EXACT, "12.3", "5", "12.3", 38, 1},
        {"ROUND", NumKind::EXACT, "1250", "-2", "1300", 38, 0},
        {"ROUND", NumKind::EXACT, "-1250", "-2", "-1300", 38, 0},
        {"ROUND", NumKind::EXACT, "1249.99", "-2", "1200", 38, 2},
        {"ROUND", NumKind::EXACT, "9007199254740993", "0", "9007199254740993", 38, 0},
        {"ROUND", NumKind::EXACT, "99.94", "1", "99.9", 4, 2},
        {"ROUND", NumKind::EXACT, "99.95", "1", "100.0", 5, 2},
        {"ROUND", NumKind::EXACT, "1.5", "2147483647", "1.5", 38, 1},
        {"ROUND", NumKind::EXACT, "-98765.4321", "-2147483648", "0", 38, 4},
        // Beyond the declared precision of the result type.
        {"ROUND", NumKind::EXACT, "99.95", "1", ROUND_RANGE, 4, 2},
        {"ROUND", NumKind::EXACT, "-99.95", "1", ROUND_RANGE, 4, 2},
        {"ROUND", NumKind::EXACT, "950", "-3", ROUND_RANGE, 3, 0},
        {"ROUND", NumKind::EXACT, "0.95", "1", ROUND_RANGE, 2, 2},
        // TRUNCATE, result scale 2: more places than that keep the value and its scale.
        {"TRUNCATE", NumKind::EXACT, "1.5", "5", "1.5", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "1.5", "2", "1.50", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "-1.99", "1", "-1.9", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "1.99", "0", "1", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "-1234.56", "-2", "-1200", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "1234.00", "-2", "1200", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "1.5", "2147483647", "1.5", 38, 2},
        {"TRUNCATE", NumKind::EXACT, "-98765.43", "-2147483648", "0", 38, 2},
        // A value of scale 0: 1234 gives 1200 as it does held with scale 2.
        {"TRUNCATE", NumKind::EXACT, "1234", "-2", "1200", 38, 0},
        {"TRUNCATE", NumKind::EXACT, "-1299", "-2", "-1200", 38, 0},
        {"TRUNCATE", NumKind::EXACT, "1234", "0", "1234", 38, 0},
        {"TRUNCATE", NumKind::EXACT, "9007199254740993", "0", "9007199254740993", 38, 0},
        {"TRUNCATE", NumKind::EXACT, "9007199254740993", "-1", "9007199254740990", 38, 0},
    };
    // The text also shows the scale of the result. TRUNCATE of 1.5 to 2 places gives 1.50, but to
    // 5 places, beyond the result scale of 2, it returns 1.5 as it came.
    RunCases(std::begin(cases), std::end(cases));
}

TEST(ETRoundTruncateFnTest, NullInEitherArgumentGivesNull)
{
    for (const char* function : {"ROUND", "TRUNCATE"})
    {
        // Repeated for each kind in ALL_NUM_KINDS, so NULL handling is checked for every one
        // listed there.
        for (NumKind kind : ALL_NUM_KINDS)
        {
            // Built inside the loops because function and kind are part of each row. Precision 38
            // and scale 2 are passed for all kinds, though they describe an exact result alone.
            const RoundTruncateCase cases[] = {
                {function, kind, nullptr, "2", "NULL", 38, 2},
                {function, kind, "1", nullptr, "NULL", 38, 2},
                {function, kind, nullptr, nullptr, "NULL", 38, 2},
                // A NULL spares the digit count any test: no range error either.
                {function, kind, nullptr, "-2147483648", "NULL", 38, 2},
            };
            // The trace set in RunCases names the function, both arguments and the kind, which is
            // enough to find the failing pass of the two loops.
            RunCases(std::begin(cases), std::end(cases));
        }
    }
}

} // namespace
