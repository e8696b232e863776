// The values of the numeric arithmetic nodes, built through the factory: results that do not
// fit their type are refused (22003), only a zero divisor is a division by zero (22012), and a
// NULL operand gives NULL before any check.
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <limits>

namespace Varav
{
namespace Tests
{
namespace ETArithmeticTest
{
namespace ETNumericFunctorsTestCases
{

using ETValueTest::CatchETError;
using ETValueTest::CaughtETError;
using ETValueTest::MakeType;

// No case uses this value as an operand or result.
const int64_t kNull = std::numeric_limits<int64_t>::min() + 77;

// Integer operands and results, written as 64-bit values and cut to the type; kNull stands
// for a NULL operand. A refusal names its key and the operator parameter.
struct IntegerCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    SEArithmeticExprType m_operator;
    int64_t m_left;
    // Not used by SE_ARITH_EXPR_NEGATE rows: a leaf is built from it but not given to the node.
    int64_t m_right;
    // Read only when m_errorKey is nullptr; kNull here means that the result must be NULL.
    int64_t m_expected;
    // nullptr when the case must give a value, otherwise the key of the error that must be thrown.
    const char* m_errorKey;
    // When m_errorKey is set, nullptr here means that the error must carry no parameters at all,
    // as in the DivisionByZero rows.
    const char* m_errorParam;
};

const char* const kOutOfRange = "NumericValueOutOfRange";
// RunIntegerCase compares this pointer with the row's m_errorKey to choose the expected SQLSTATE,
// so rows must name the constant and not repeat the text as a literal, which could have another
// address.
const char* const kByZero = "DivisionByZero";
// The limits are held in 64 bits to match the operand columns, which also lets -kIntMax and
// kBigMin + 1 be written in the table without overflow.
const int64_t kIntMax = std::numeric_limits<int32_t>::max();
const int64_t kIntMin = std::numeric_limits<int32_t>::min();
const int64_t kBigMax = std::numeric_limits<int64_t>::max();
const int64_t kBigMin = std::numeric_limits<int64_t>::min();

// Most rows sit on an edge of their type. 181 * 181 = 32761 still fits a SMALLINT, whose maximum
// is 32767, while 46341 * 46341 = 2147488281 just passes the INTEGER maximum of 2147483647.
// UBIGINT values above the int64_t range are written as negative numbers: -1 becomes
// 18446744073709551615 when cast, so MAX - 1 is written as -2, and MAX / 2 is 9223372036854775807,
// which is kBigMax.
const IntegerCase kIntegerCases[] = {
    {"tinyint 100 + 27", SQL_TINYINT, false, SE_ARITH_EXPR_ADD, 100, 27, 127, nullptr, nullptr},
    {"tinyint MAX + 1", SQL_TINYINT, false, SE_ARITH_EXPR_ADD, 127, 1, 0, kOutOfRange, "+"},
    {"tinyint MIN - 1", SQL_TINYINT, false, SE_ARITH_EXPR_SUBTRACT, -128, 1, 0, kOutOfRange, "-"},
    {"tinyint MIN * -1", SQL_TINYINT, false, SE_ARITH_EXPR_MULTIPLY, -128, -1, 0, kOutOfRange, "*"},
    {"tinyint MIN / -1", SQL_TINYINT, false, SE_ARITH_EXPR_DIVIDE, -128, -1, 0, kOutOfRange, "/"},
    {"tinyint 100 * 3", SQL_TINYINT, false, SE_ARITH_EXPR_MULTIPLY, 100, 3, 0, kOutOfRange, "*"},
    {"tinyint -MIN", SQL_TINYINT, false, SE_ARITH_EXPR_NEGATE, -128, 0, 0, kOutOfRange, "-(unary)"},
    {"tinyint -(-127)", SQL_TINYINT, false, SE_ARITH_EXPR_NEGATE, -127, 0, 127, nullptr, nullptr},
    {"utinyint 200 + 55", SQL_TINYINT, true, SE_ARITH_EXPR_ADD, 200, 55, 255, nullptr, nullptr},
    {"utinyint 200 + 100", SQL_TINYINT, true, SE_ARITH_EXPR_ADD, 200, 100, 0, kOutOfRange, "+"},
    {"utinyint 5 - 7", SQL_TINYINT, true, SE_ARITH_EXPR_SUBTRACT, 5, 7, 0, kOutOfRange, "-"},
    {"utinyint 0 - 1", SQL_TINYINT, true, SE_ARITH_EXPR_SUBTRACT, 0, 1, 0, kOutOfRange, "-"},
    {"utinyint 16 * 16", SQL_TINYINT, true, SE_ARITH_EXPR_MULTIPLY, 16, 16, 0, kOutOfRange, "*"},
    {"utinyint 255 / 2", SQL_TINYINT, true, SE_ARITH_EXPR_DIVIDE, 255, 2, 127, nullptr, nullptr},
    {"smallint MAX + 1", SQL_SMALLINT, false, SE_ARITH_EXPR_ADD, 32767, 1, 0, kOutOfRange, "+"},
    {"smallint MIN - 1", SQL_SMALLINT, false, SE_ARITH_EXPR_SUBTRACT, -32768, 1, 0, kOutOfRange, "-"},
    {"smallint MIN * -1", SQL_SMALLINT, false, SE_ARITH_EXPR_MULTIPLY, -32768, -1, 0, kOutOfRange, "*"},
    {"smallint MIN / -1", SQL_SMALLINT, false, SE_ARITH_EXPR_DIVIDE, -32768, -1, 0, kOutOfRange, "/"},
    {"smallint -MIN", SQL_SMALLINT, false, SE_ARITH_EXPR_NEGATE, -32768, 0, 0, kOutOfRange, "-(unary)"},
    {"smallint 181 * 181", SQL_SMALLINT, false, SE_ARITH_EXPR_MULTIPLY, 181, 181, 32761, nullptr, nullptr},
    {"usmallint MAX + 1", SQL_SMALLINT, true, SE_ARITH_EXPR_ADD, 65535, 1, 0, kOutOfRange, "+"},
    {"usmallint 0 - 1", SQL_SMALLINT, true, SE_ARITH_EXPR_SUBTRACT, 0, 1, 0, kOutOfRange, "-"},
    {"usmallint 65535 - 65535", SQL_SMALLINT, true, SE_ARITH_EXPR_SUBTRACT, 65535, 65535, 0, nullptr,
     nullptr},
    {"int MAX + 1", SQL_INTEGER, false, SE_ARITH_EXPR_ADD, kIntMax, 1, 0, kOutOfRange, "+"},
    {"int MIN - 1", SQL_INTEGER, false, SE_ARITH_EXPR_SUBTRACT, kIntMin, 1, 0, kOutOfRange, "-"},
    {"int MIN * -1", SQL_INTEGER, false, SE_ARITH_EXPR_MULTIPLY, kIntMin, -1, 0, kOutOfRange, "*"},
    {"int MIN / -1", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, kIntMin, -1, 0, kOutOfRange, "/"},
    {"int -MIN", SQL_INTEGER, false, SE_ARITH_EXPR_NEGATE, kIntMin, 0, 0, kOutOfRange, "-(unary)"},
    {"int MAX / -1", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, kIntMax, -1, -kIntMax, nullptr, nullptr},
    {"int -7 / 2 truncates", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, -7, 2, -3, nullptr, nullptr},
    {"int 7 / -2 truncates", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, 7, -2, -3, nullptr, nullptr},
    {"int 7 / 0", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, 7, 0, 0, kByZero, nullptr},
    {"int NULL / 0 is NULL", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, kNull, 0, kNull, nullptr, nullptr},
    {"int 7 / NULL is NULL", SQL_INTEGER, false, SE_ARITH_EXPR_DIVIDE, 7, kNull, kNull, nullptr, nullptr},
    {"int NULL + MAX is NULL", SQL_INTEGER, false, SE_ARITH_EXPR_ADD, kNull, kIntMax, kNull, nullptr,
     nullptr},
    {"int -NULL is NULL", SQL_INTEGER, false, SE_ARITH_EXPR_NEGATE, kNull, 0, kNull, nullptr, nullptr},
    {"int 46341 * 46341", SQL_INTEGER, false, SE_ARITH_EXPR_MULTIPLY, 46341, 46341, 0, kOutOfRange, "*"},
    {"uint MAX + 1", SQL_INTEGER, true, SE_ARITH_EXPR_ADD, 4294967295LL, 1, 0, kOutOfRange, "+"},
    {"uint 0 - 1", SQL_INTEGER, true, SE_ARITH_EXPR_SUBTRACT, 0, 1, 0, kOutOfRange, "-"},
    {"uint 65536 * 65536", SQL_INTEGER, true, SE_ARITH_EXPR_MULTIPLY, 65536, 65536, 0, kOutOfRange, "*"},
    {"uint MAX / 1", SQL_INTEGER, true, SE_ARITH_EXPR_DIVIDE, 4294967295LL, 1, 4294967295LL, nullptr,
     nullptr},
    {"uint 5 / 0", SQL_INTEGER, true, SE_ARITH_EXPR_DIVIDE, 5, 0, 0, kByZero, nullptr},
    {"bigint MAX + 1", SQL_BIGINT, false, SE_ARITH_EXPR_ADD, kBigMax, 1, 0, kOutOfRange, "+"},
    {"bigint MIN - 1", SQL_BIGINT, false, SE_ARITH_EXPR_SUBTRACT, kBigMin, 1, 0, kOutOfRange, "-"},
    {"bigint MIN * -1", SQL_BIGINT, false, SE_ARITH_EXPR_MULTIPLY, kBigMin, -1, 0, kOutOfRange, "*"},
    {"bigint MIN / -1", SQL_BIGINT, false, SE_ARITH_EXPR_DIVIDE, kBigMin, -1, 0, kOutOfRange, "/"},
    {"bigint -MIN", SQL_BIGINT, false, SE_ARITH_EXPR_NEGATE, kBigMin, 0, 0, kOutOfRange, "-(unary)"},
    {"bigint MIN + 1 / -1", SQL_BIGINT, false, SE_ARITH_EXPR_DIVIDE, kBigMin + 1, -1, kBigMax, nullptr,
     nullptr},
    {"bigint MAX - MAX", SQL_BIGINT, false, SE_ARITH_EXPR_SUBTRACT, kBigMax, kBigMax, 0, nullptr, nullptr},
    {"ubigint MAX + 1", SQL_BIGINT, true, SE_ARITH_EXPR_ADD, -1, 1, 0, kOutOfRange, "+"},
    {"ubigint 0 - 1", SQL_BIGINT, true, SE_ARITH_EXPR_SUBTRACT, 0, 1, 0, kOutOfRange, "-"},
    {"ubigint 2^32 * 2^32", SQL_BIGINT, true, SE_ARITH_EXPR_MULTIPLY, 4294967296LL, 4294967296LL, 0,
     kOutOfRange, "*"},
    {"ubigint MAX - 1", SQL_BIGINT, true, SE_ARITH_EXPR_SUBTRACT, -1, 1, -2, nullptr, nullptr},
    {"ubigint MAX / 2", SQL_BIGINT, true, SE_ARITH_EXPR_DIVIDE, -1, 2, kBigMax, nullptr, nullptr},
};

// The node for the case, over leaves of type T, and its value or refusal.
template <class T> void RunIntegerCase(const IntegerCase& in_case)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_case.m_sqlType, in_case.m_isUnsigned);
    // The marker is compared in 64 bits, before the cast. Afterwards it could not be recognised:
    // cut to a 32-bit int, kNull is simply 77.
    SharedPtr<ETValueExpr> left(kNull == in_case.m_left ? new TypedValue<T>()
                                                        : new TypedValue<T>(static_cast<T>(in_case.m_left)));
    SharedPtr<ETValueExpr> right(
        kNull == in_case.m_right ? new TypedValue<T>() : new TypedValue<T>(static_cast<T>(in_case.m_right)));
    // Negation goes through the unary factory method and takes the left operand alone; the other
    // operators go through the binary one. Both receive the same type that later describes the
    // result.
    SharedPtr<ETValueExpr> node(SE_ARITH_EXPR_NEGATE == in_case.m_operator
                                    ? ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, nullptr)
                                    : ETArithmeticExprFactory::MakeNewBinaryExpr(
                                          in_case.m_operator, type.Get(), left, right, nullptr));
    if (nullptr != in_case.m_errorKey)
    {
        // The node is built outside the lambda, so CatchETError sees only errors raised while the
        // value is read. An error thrown by the factory would not be taken for the expected
        // refusal.
        CaughtETError caught = CatchETError([&] { Evaluation(*node, type.Get()); });
        // A fatal assertion leaves only this helper, so the loop in the test still goes on to the
        // next case.
        ASSERT_TRUE(caught.m_thrown);
        EXPECT_EQ(in_case.m_errorKey, caught.m_key);
        // This compares addresses, not text: rows that use kByZero expect 22012, and rows with
        // another key expect 22003.
        EXPECT_EQ(kByZero == in_case.m_errorKey ? "22012" : "22003", caught.m_sqlState);
        if (nullptr != in_case.m_errorParam)
        {
            // The size is asserted first because the next line reads element 0.
            ASSERT_EQ(1u, caught.m_params.size());
            EXPECT_EQ(in_case.m_errorParam, caught.m_params[0]);
        }
        else
        {
            EXPECT_TRUE(caught.m_params.empty());
        }
        return;
    }
    Evaluation result(*node, type.Get());
    // Checks both directions: a NULL where a value is due fails, and so does a value where NULL is
    // due. It is fatal because a value is read from the result below.
    ASSERT_EQ(kNull == in_case.m_expected, result.IsNull());
    if (kNull != in_case.m_expected)
    {
        // The expected value gets the same cast as the operands, so for UBIGINT the table's -2 is
        // compared as 18446744073709551614.
        EXPECT_EQ(static_cast<T>(in_case.m_expected), result.Get<T>());
    }
}

TEST(ETNumericFunctorsTest, IntegersRefuseResultsThatDoNotFitAndDivideByZeroOnlyByZero)
{
    for (const IntegerCase& c : kIntegerCases)
    {
        SCOPED_TRACE(c.m_name);
        // The table lists SQL types at run time, while RunIntegerCase needs a C++ type. Lookup
        // picks the entry for the SQL type and sign, and Dispatch calls the first lambda with a
        // tag whose Type is that C++ type. The last lambda fails the test if there is none.
        ETValueTypeTable::Dispatch(
            ETValueTypeTable::Lookup(c.m_sqlType, c.m_isUnsigned),
            [&](auto in_tag)
            {
                typedef typename decltype(in_tag)::Type T;
                // Must be if constexpr, so that RunIntegerCase is instantiated for integer types
                // alone. A row whose SQL type leads to another C++ type is reported as a failure
                // instead of being skipped.
                if constexpr (std::is_integral<T>::value)
                {
                    RunIntegerCase<T>(c);
                }
                else
                {
                    ADD_FAILURE() << "not an integer type";
                }
            },
            [] { ADD_FAILURE() << "no value type"; });
    }
}

// REAL and DOUBLE: an expected value of NaN or an infinity is checked by its class.
struct FloatCase
{
    const char* m_name;
    int16_t m_sqlType;
    SEArithmeticExprType m_operator;
    double m_left;
    double m_right;
    // Ignored when m_errorKey is set.
    double m_expected;
    const char* m_errorKey;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDoubleMax = std::numeric_limits<double>::max();

// Overflow is refused only when finite operands produce it: 1 / 1e-310 would be 1e310, beyond the
// double maximum of about 1.8e308, whereas inf + 1 stays inf. Tiny divisors such as 1e-20 must not
// be taken for zero, but -0.0 counts as zero, and 0 / 0 is a division by zero and not NaN. For
// REAL the limit is about 3.4e38, so 1 / 1e-39 is refused there though it would fit a DOUBLE.
const FloatCase kFloatCases[] = {
    {"1 / 1e-20", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, 1e-20, 1e20, nullptr},
    {"1 / 1e-16", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, 1e-16, 1e16, nullptr},
    {"1 / 0", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, 0, 0, kByZero},
    {"1 / -0", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, -0.0, 0, kByZero},
    {"0 / 0", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 0, 0, 0, kByZero},
    {"1 / 1e-310 overflows", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, 1e-310, 0, kOutOfRange},
    {"1e308 * 10", SQL_DOUBLE, SE_ARITH_EXPR_MULTIPLY, 1e308, 10, 0, kOutOfRange},
    {"MAX + MAX", SQL_DOUBLE, SE_ARITH_EXPR_ADD, kDoubleMax, kDoubleMax, 0, kOutOfRange},
    {"-MAX - MAX", SQL_DOUBLE, SE_ARITH_EXPR_SUBTRACT, -kDoubleMax, kDoubleMax, 0, kOutOfRange},
    {"an infinite operand follows IEEE", SQL_DOUBLE, SE_ARITH_EXPR_ADD, kInf, 1, kInf, nullptr},
    {"inf - inf is NaN", SQL_DOUBLE, SE_ARITH_EXPR_SUBTRACT, kInf, kInf, kNaN, nullptr},
    {"a NaN operand follows IEEE", SQL_DOUBLE, SE_ARITH_EXPR_MULTIPLY, kNaN, 2, kNaN, nullptr},
    {"a NaN divisor follows IEEE", SQL_DOUBLE, SE_ARITH_EXPR_DIVIDE, 1, kNaN, kNaN, nullptr},
    {"1.5 * 4", SQL_FLOAT, SE_ARITH_EXPR_MULTIPLY, 1.5, 4, 6, nullptr},
    {"-(0.0)", SQL_DOUBLE, SE_ARITH_EXPR_NEGATE, 0, 0, -0.0, nullptr},
    {"-(NaN)", SQL_DOUBLE, SE_ARITH_EXPR_NEGATE, kNaN, 0, kNaN, nullptr},
    {"real 1 / 1e-20", SQL_REAL, SE_ARITH_EXPR_DIVIDE, 1, 1e-20, static_cast<double>(1e20f), nullptr},
    {"real 3e38 * 10", SQL_REAL, SE_ARITH_EXPR_MULTIPLY, 3e38, 10, 0, kOutOfRange},
    {"real 1 / 1e-39 overflows", SQL_REAL, SE_ARITH_EXPR_DIVIDE, 1, 1e-39, 0, kOutOfRange},
    {"real 7 / 2", SQL_REAL, SE_ARITH_EXPR_DIVIDE, 7, 2, 3.5, nullptr},
    {"real 7 / 0", SQL_REAL, SE_ARITH_EXPR_DIVIDE, 7, 0, 0, kByZero},
    {"real -(2.5)", SQL_REAL, SE_ARITH_EXPR_NEGATE, 2.5, 0, -2.5, nullptr},
};

// Works like RunIntegerCase but without NULL operands, and for a refusal it compares only the
// error key, not the SQLSTATE or the parameters.
template <class T> void RunFloatCase(const FloatCase& in_case)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_case.m_sqlType);
    // The table holds doubles, so for REAL the operand is rounded to float here, and the node
    // works on that rounded value. This is why the expected 1e20 is also written through a float.
    SharedPtr<ETValueExpr> left(new TypedValue<T>(static_cast<T>(in_case.m_left)));
    SharedPtr<ETValueExpr> right(new TypedValue<T>(static_cast<T>(in_case.m_right)));
    SharedPtr<ETValueExpr> node(SE_ARITH_EXPR_NEGATE == in_case.m_operator
                                    ? ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, nullptr)
                                    : ETArithmeticExprFactory::MakeNewBinaryExpr(
                                          in_case.m_operator, type.Get(), left, right, nullptr));
    if (nullptr != in_case.m_errorKey)
    {
        CaughtETError caught = CatchETError([&] { Evaluation(*node, type.Get()); });
        ASSERT_TRUE(caught.m_thrown);
        EXPECT_EQ(in_case.m_errorKey, caught.m_key);
        return;
    }
    Evaluation result(*node, type.Get());
    // None of the float cases has a NULL operand, so a NULL result is a failure in itself.
    ASSERT_FALSE(result.IsNull());
    const T value = result.Get<T>();
    // NaN compares unequal even to itself, so it needs its own test. Its sign is not checked.
    // Infinities take the other branch, where equality works for them.
    if (std::isnan(in_case.m_expected))
    {
        EXPECT_TRUE(std::isnan(value));
    }
    else
    {
        EXPECT_EQ(static_cast<T>(in_case.m_expected), value);
        // Equality cannot tell 0.0 from -0.0, so the sign is compared as well; without this line
        // the -(0.0) row would accept an unchanged zero.
        EXPECT_EQ(std::signbit(in_case.m_expected), std::signbit(value));
    }
}

TEST(ETNumericFunctorsTest, FloatingPointRefusesOverflowOfFiniteOperandsAndOnlyZeroDivisors)
{
    for (const FloatCase& c : kFloatCases)
    {
        SCOPED_TRACE(c.m_name);
        // C++ types are chosen by hand here, without ETValueTypeTable. SQL_FLOAT falls into the
        // else branch and runs as double, just like SQL_DOUBLE; only SQL_REAL is run as float.
        if (SQL_REAL == c.m_sqlType)
        {
            RunFloatCase<float>(c);
        }
        else
        {
            RunFloatCase<double>(c);
        }
    }
}

// Exact numerics at the result's scale; expected values from Python's decimal module (products
// ROUND_HALF_UP, quotients ROUND_DOWN).
struct ExactCase
{
    const char* m_name;
    SEArithmeticExprType m_operator;
    // Scale given to the result type; products are rounded to it and quotients are cut to it. The
    // operands keep the places of their own text.
    int16_t m_scale;
    const char* m_left;
    const char* m_right;
    const char* m_expected;
    const char* m_errorKey;
};

// 1.5 * 1.25 = 1.875 becomes 1.88 at scale 2, and -1.005 becomes -1.01, so a half is rounded away
// from zero on both sides. Quotients drop the extra digits instead: 2 / 3 = 0.666... gives 0.66,
// not 0.67. A divisor written 0.000 is still zero, whatever its scale.
const ExactCase kExactCases[] = {
    {"1.5 * 1.25 rounds", SE_ARITH_EXPR_MULTIPLY, 2, "1.5", "1.25", "1.88", nullptr},
    {"1.005 * 1 rounds up", SE_ARITH_EXPR_MULTIPLY, 2, "1.005", "1", "1.01", nullptr},
    {"-1.005 * 1 rounds away from zero", SE_ARITH_EXPR_MULTIPLY, 2, "-1.005", "1", "-1.01", nullptr},
    {"a product with fewer places stays", SE_ARITH_EXPR_MULTIPLY, 6, "123456789.123", "-0.001",
     "-123456.789123", nullptr},
    {"2 / 3 truncates", SE_ARITH_EXPR_DIVIDE, 2, "2", "3", "0.66", nullptr},
    {"-2 / 3 truncates toward zero", SE_ARITH_EXPR_DIVIDE, 4, "-2", "3", "-0.6666", nullptr},
    {"1 / 7 at scale 5", SE_ARITH_EXPR_DIVIDE, 5, "1", "7", "0.14285", nullptr},
    {"10 / 4", SE_ARITH_EXPR_DIVIDE, 1, "10", "4", "2.5", nullptr},
    {"1 / 0.000", SE_ARITH_EXPR_DIVIDE, 2, "1", "0.000", nullptr, kByZero},
    {"1.50 + 2.25", SE_ARITH_EXPR_ADD, 2, "1.50", "2.25", "3.75", nullptr},
    {"1 - 2.5", SE_ARITH_EXPR_SUBTRACT, 1, "1", "2.5", "-1.5", nullptr},
    {"-(1.50)", SE_ARITH_EXPR_NEGATE, 2, "1.50", "0", "-1.50", nullptr},
};

TEST(ETNumericFunctorsTest, ExactNumericsRoundProductsAndTruncateQuotientsToTheResultScale)
{
    for (const ExactCase& c : kExactCases)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh type is made for each case because the scale set on it differs from row to row.
        AutoPtr<SqlTypeMetadata> type = MakeType(SQL_DECIMAL);
        type->SetPrecision(38);
        type->SetScale(c.m_scale);
        typedef Support::ZOVExactNumericType Exact;
        SharedPtr<ETValueExpr> left(new TypedValue<Exact>(Exact(c.m_left, true)));
        SharedPtr<ETValueExpr> right(new TypedValue<Exact>(Exact(c.m_right, true)));
        SharedPtr<ETValueExpr> node(
            SE_ARITH_EXPR_NEGATE == c.m_operator
                ? ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, nullptr)
                : ETArithmeticExprFactory::MakeNewBinaryExpr(c.m_operator, type.Get(), left, right, nullptr));
        if (nullptr != c.m_errorKey)
        {
            CaughtETError caught = CatchETError([&] { Evaluation(*node, type.Get()); });
            // Unlike in the helpers above, a fatal assertion here sits in the test body itself, so
            // a failure ends the whole test and the remaining cases do not run.
            ASSERT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_errorKey, caught.m_key);
            // The loop has to go on to the next row, so this is continue where the helper
            // functions use return.
            continue;
        }
        Evaluation result(*node, type.Get());
        ASSERT_FALSE(result.IsNull());
        const Exact value = result.Get<Exact>();
        EXPECT_TRUE(Exact(c.m_expected, true) == value) << value.ToString(true);
        // The text is compared as well as the value, so the number of decimal places must match
        // too: 10 / 4 at scale 1 has to print as 2.5, not 2.50. The first check prints the actual
        // value if it fails.
        EXPECT_EQ(c.m_expected, value.ToString(true));
    }
}

} // namespace ETNumericFunctorsTestCases
} // namespace ETArithmeticTest
} // namespace Tests
} // namespace Varav
