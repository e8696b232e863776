// CEILING and FLOOR over every value type: halves and signed zeros of floating values, integers
// unchanged at their bounds, exact results of scale 0 and their check against the result type.
#include "SQLEngine/Executor/ETree/Value/ETCeilingFn.h"
#include "SQLEngine/Executor/ETree/Value/ETFloorFn.h"

#include "Executor/ETree/Value/ETNumericFnTestSupport.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETNumericFnTest;

namespace
{

using Runner = std::string (*)(NumKind, const std::vector<NumArg>&, int16_t, int16_t);

// One row is one call with one argument: the argument is read as m_kind, and the function's result
// comes back as text to compare with m_expected. An expected failure is written in that same
// field, as SQLSTATE, error key and function name, so results and errors share one table.
struct CeilingFloorCase
{
    const char* m_function;
    NumKind m_kind;
    const char* m_value; // nullptr: NULL
    const char* m_expected;
    // Precision less scale gives the integer digits a result may use. With 3 and 1 there are two,
    // so CEILING of 99.5 fails because 100 needs three; with 4 and 1 there are three and 100 fits.
    // With 2 and 2 there are none, so CEILING of 0.25 fails on 1.
    int16_t m_precision; // of an exact result type
    int16_t m_scale;
};

// Comparing through std::string matches the text, not the pointer. Any name other than "CEILING"
// selects FLOOR, so a misspelt name in a table row would silently run ETFloorFn.
Runner GetRunner(const std::string& in_function)
{
    return ("CEILING" == in_function) ? &RunNumericFn<ETCeilingFn> : &RunNumericFn<ETFloorFn>;
}

TEST(ETCeilingFloorFnTest, IntegralNeighboursInTheArgumentsOwnType)
{
    // Several values are chosen for their representation. 2.0000000000000004 is the next double
    // above 2, so rounding to nearest would give 2 where CEILING gives 3. 8388607.5 is the largest
    // REAL that still has a fraction. 9007199254740993 is 2^53 + 1, which no double holds, so a
    // BIGINT computed through double would come back changed. A floating -0.5 has the ceiling
    // "-0", but the exact -0.5 gives a plain "0", since exact zero carries no sign here.
    const CeilingFloorCase cases[] = {
        // Floating: ceil and floor of the value, signed zeros kept, NaN and infinities unchanged.
        {"CEILING", NumKind::DOUBLE, "-2.5", "-2", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "-2.5", "-3", 38, 0},
        {"CEILING", NumKind::DOUBLE, "2.5", "3", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "2.5", "2", 38, 0},
        {"CEILING", NumKind::DOUBLE, "-0.5", "-0", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "0.5", "0", 38, 0},
        {"CEILING", NumKind::DOUBLE, "2.0000000000000004", "3", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "-1e-300", "-1", 38, 0},
        {"CEILING", NumKind::DOUBLE, "1e300", "1.0000000000000001e+300", 38, 0},
        {"CEILING", NumKind::DOUBLE, "nan", "NaN", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "nan", "NaN", 38, 0},
        {"CEILING", NumKind::DOUBLE, "-inf", "-inf", 38, 0},
        {"FLOOR", NumKind::DOUBLE, "inf", "inf", 38, 0},
        {"CEILING", NumKind::REAL, "1.25", "2", 38, 0},
        {"FLOOR", NumKind::REAL, "-1.25", "-2", 38, 0},
        {"CEILING", NumKind::REAL, "-0.75", "-0", 38, 0},
        {"FLOOR", NumKind::REAL, "8388607.5", "8388607", 38, 0},
        // Integers are their own ceiling and floor, at every width and bound.
        {"CEILING", NumKind::TINYINT, "-128", "-128", 38, 0},
        {"FLOOR", NumKind::TINYINT, "127", "127", 38, 0},
        {"CEILING", NumKind::UTINYINT, "255", "255", 38, 0},
        {"FLOOR", NumKind::SMALLINT, "-32768", "-32768", 38, 0},
        {"CEILING", NumKind::USMALLINT, "65535", "65535", 38, 0},
        {"FLOOR", NumKind::INTEGER, "-2147483648", "-2147483648", 38, 0},
        {"CEILING", NumKind::UINTEGER, "4294967295", "4294967295", 38, 0},
        {"CEILING", NumKind::BIGINT, "9007199254740993", "9007199254740993", 38, 0},
        {"FLOOR", NumKind::BIGINT, "9007199254740993", "9007199254740993", 38, 0},
        {"FLOOR", NumKind::BIGINT, "-9223372036854775808", "-9223372036854775808", 38, 0},
        {"CEILING", NumKind::UBIGINT, "18446744073709551615", "18446744073709551615", 38, 0},
        {"FLOOR", NumKind::UBIGINT, "18446744073709551615", "18446744073709551615", 38, 0},
        // Exact: scale 0 results; a value already of scale 0 is copied.
        {"CEILING", NumKind::EXACT, "-0.5", "0", 38, 1},
        {"FLOOR", NumKind::EXACT, "-0.5", "-1", 38, 1},
        {"CEILING", NumKind::EXACT, "0.001", "1", 38, 3},
        {"FLOOR", NumKind::EXACT, "7.000", "7", 38, 3},
        {"CEILING", NumKind::EXACT, "7.000", "7", 38, 3},
        {"CEILING", NumKind::EXACT, "2.30", "3", 38, 2},
        {"CEILING", NumKind::EXACT, "-2.30", "-2", 38, 2},
        {"CEILING", NumKind::EXACT, "2.00", "2", 38, 2},
        {"FLOOR", NumKind::EXACT, "2.30", "2", 38, 2},
        {"FLOOR", NumKind::EXACT, "-2.30", "-3", 38, 2},
        {"FLOOR", NumKind::EXACT, "-2.00", "-2", 38, 2},
        {"CEILING", NumKind::EXACT, "12345", "12345", 38, 0},
        {"FLOOR", NumKind::EXACT, "-12345", "-12345", 38, 0},
        {"CEILING", NumKind::EXACT, "99.5", "100", 4, 1},
        {"FLOOR", NumKind::EXACT, "99.5", "99", 3, 1},
        {"CEILING", NumKind::EXACT, "-99.5", "-99", 3, 1},
        {"CEILING", NumKind::EXACT, "-0.0001", "0", 4, 4},
        {"FLOOR", NumKind::EXACT, "9999999999999999999999999999999999999.5",
         "9999999999999999999999999999999999999", 38, 1},
        // The result needs an integer digit more than the type holds.
        {"CEILING", NumKind::EXACT, "99.5", "22003 ScalarFnRangeError CEILING", 3, 1},
        {"FLOOR", NumKind::EXACT, "-99.5", "22003 ScalarFnRangeError FLOOR", 3, 1},
        {"CEILING", NumKind::EXACT, "0.25", "22003 ScalarFnRangeError CEILING", 2, 2},
        {"FLOOR", NumKind::EXACT, "-0.25", "22003 ScalarFnRangeError FLOOR", 2, 2},
        {"CEILING", NumKind::EXACT, "9999999999999999999999999999999999999.5",
         "22003 ScalarFnRangeError CEILING", 38, 1},
        {"CEILING", NumKind::EXACT, "-9999999999999999999999999999999999999.5",
         "-9999999999999999999999999999999999999", 38, 1},
        {"FLOOR", NumKind::EXACT, "-9999999999999999999999999999999999999.5",
         "22003 ScalarFnRangeError FLOOR", 38, 1},
    };
    for (const CeilingFloorCase& c : cases)
    {
        // The string concatenation needs a non-null m_value, which holds for every row above; the
        // NULL argument has its own test below.
        SCOPED_TRACE(std::string(c.m_function) + "(" + c.m_value + ") in " + GetNumKindInfo(c.m_kind).m_name);
        // The runner returns std::string, so this compares contents. The text must match in full,
        // including the sign of a zero and the function named in a range error.
        EXPECT_EQ(c.m_expected,
                  GetRunner(c.m_function)(c.m_kind, {{c.m_kind, c.m_value}}, c.m_precision, c.m_scale));
    }
}

// A null argument must give "NULL" whatever the type, with no range error and no computed value.
// Looping over ALL_NUM_KINDS means a kind added to that list is tested here without further edits.
TEST(ETCeilingFloorFnTest, NullGivesNullInEveryType)
{
    for (const char* function : {"CEILING", "FLOOR"})
    {
        for (NumKind kind : ALL_NUM_KINDS)
        {
            SCOPED_TRACE(std::string(function) + " in " + GetNumKindInfo(kind).m_name);
            // The null pointer stands for SQL NULL in NumArg. Precision 38 and scale 0 match the
            // rows above whose type is not under test.
            EXPECT_EQ("NULL", GetRunner(function)(kind, {{kind, nullptr}}, 38, 0));
        }
    }
}

} // namespace
