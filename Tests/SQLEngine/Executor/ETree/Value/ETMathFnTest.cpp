// The math functions: values against the ODBC definitions, the domain checks of every row, NULL
// in every argument position (found before any check), overflow refused rather than delivered,
// and RAND's generators, which leave the application's rand() alone.
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETACosFn.h"
#include "SQLEngine/Executor/ETree/Value/ETASinFn.h"
#include "SQLEngine/Executor/ETree/Value/ETATan2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETATanFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCosFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCotFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDegreesFn.h"
#include "SQLEngine/Executor/ETree/Value/ETExpFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLog10Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETLogFn.h"
#include "SQLEngine/Executor/ETree/Value/ETPiFn.h"
#include "SQLEngine/Executor/ETree/Value/ETPowerFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRadiansFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRand0Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETRand1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETSinFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSqrtFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTanFn.h"
#include "Support/PlatformAbstraction/RandomSource.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>
#include <type_traits>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;
using Varav::Tests::ETValueTest::CaughtETError;

namespace
{

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A plain function pointer lets a table row pick a node class, and can be compared, which
// TwoArguments uses to recognise POWER.
typedef ETScalarFnResult (*MathRunner)(ETScalarFnCall&);

// Hides the class behind one common signature. Results are requested as SQL_DOUBLE whatever the
// argument types are, which is why CheckOutcome can read them as double.
template <class Fn> ETScalarFnResult RunMath(ETScalarFnCall& io_call)
{
    return io_call.Run<Fn>(SQL_DOUBLE);
}

// What a case expects: a value (compared within 4 units in the last place, or exactly), NULL,
// or an error with its key and the function's name.
enum MathOutcome
{
    MATH_NEAR,
    MATH_EXACT,
    // Needs an outcome of its own because NaN compares unequal to everything, itself included.
    MATH_NAN,
    MATH_NULL,
    // An argument the function is not defined for, such as LOG(0).
    MATH_DOMAIN,
    // A finite argument whose result is too large for a double, such as EXP(710). An infinite
    // argument may still give infinity: EXP(kInf) is a MATH_EXACT row.
    MATH_RANGE
};

// The run is passed in as a function so that the error outcomes can execute it inside
// CatchETError. in_expected is ignored for NaN, NULL and both errors. A failed ASSERT leaves only
// this function, so the caller's loop goes on with its next row.
void CheckOutcome(const std::function<ETScalarFnResult()>& in_run, MathOutcome in_outcome, double in_expected,
                  const char* in_name)
{
    if ((MATH_DOMAIN == in_outcome) || (MATH_RANGE == in_outcome))
    {
        CaughtETError error = CatchETError([&] { in_run(); });
        EXPECT_EQ((MATH_DOMAIN == in_outcome) ? "ScalarFnDomainError" : "ScalarFnRangeError", error.m_key);
        // Domain and range errors share this SQLSTATE; only the key tells them apart.
        EXPECT_EQ("22003", error.m_sqlState);
        // Must hold before m_params[0] is touched, hence ASSERT.
        ASSERT_EQ(1u, error.m_params.size());
        EXPECT_EQ(in_name, error.m_params[0]);
        return;
    }
    ETScalarFnResult result = in_run();
    // Fails both for a missing NULL and for an unexpected one, and stops before As<double> would
    // read a value that a NULL result does not have.
    ASSERT_EQ(MATH_NULL == in_outcome, result.m_isNull);
    // Stands before the early return so that NULL rows are held to a single call as well.
    EXPECT_EQ(1, result.m_calls);
    if (MATH_NULL == in_outcome)
    {
        return;
    }
    const double value = result.As<double>();
    if (MATH_NAN == in_outcome)
    {
        EXPECT_TRUE(std::isnan(value)) << value;
    }
    else if (MATH_EXACT == in_outcome)
    {
        EXPECT_EQ(in_expected, value);
        // 0.0 and -0.0 compare equal, so the sign is checked separately. SQRT(-0.0) and ASIN(-0.0)
        // must keep their minus sign.
        EXPECT_EQ(std::signbit(in_expected), std::signbit(value));
    }
    else
    {
        EXPECT_DOUBLE_EQ(in_expected, value);
    }
}

struct UnaryCase
{
    // Besides labelling the row, this is the parameter expected in an error, so it must be the SQL
    // name of the function, such as "ACOS", not the class name.
    const char* m_name;
    MathRunner m_run;
    double m_argument;
    MathOutcome m_outcome;
    // Rows that expect NaN or an error put 0 here, and it is not looked at.
    double m_expected;
};

// Many rows stand on either side of a limit. EXP(709) is about 8.2e307 and fits, while EXP(710),
// about 2.2e308, passes the largest double, about 1.8e308. 4.9406564584124654e-324 is the smallest
// positive double: LOG accepts it, and SQRT refuses its negative. Infinity is treated per
// function: ACOS refuses it, COS and TAN give NaN, and LOG returns it.
TEST(ETMathFnTest, OneArgument)
{
    // Expected values: the mathematical value rounded to a double (pi/2 = 1.5707963267948966,
    // pi/4 = 0.7853981633974483, pi/6 = 0.5235987755982989, e = 2.718281828459045).
    const UnaryCase cases[] = {
        {"ACOS", &RunMath<ETACosFn>, 1.0, MATH_EXACT, 0.0},
        {"ACOS", &RunMath<ETACosFn>, 0.0, MATH_NEAR, 1.5707963267948966},
        {"ACOS", &RunMath<ETACosFn>, -1.0, MATH_NEAR, 3.141592653589793},
        {"ACOS", &RunMath<ETACosFn>, 0.5, MATH_NEAR, 1.0471975511965979},
        {"ACOS", &RunMath<ETACosFn>, 1.0000001, MATH_DOMAIN, 0},
        {"ACOS", &RunMath<ETACosFn>, -1.0000001, MATH_DOMAIN, 0},
        {"ACOS", &RunMath<ETACosFn>, kInf, MATH_DOMAIN, 0},
        {"ACOS", &RunMath<ETACosFn>, kNaN, MATH_NAN, 0},
        {"ASIN", &RunMath<ETASinFn>, 1.0, MATH_NEAR, 1.5707963267948966},
        {"ASIN", &RunMath<ETASinFn>, -0.5, MATH_NEAR, -0.5235987755982989},
        {"ASIN", &RunMath<ETASinFn>, -0.0, MATH_EXACT, -0.0},
        {"ASIN", &RunMath<ETASinFn>, -2.0, MATH_DOMAIN, 0},
        {"ASIN", &RunMath<ETASinFn>, 1.5, MATH_DOMAIN, 0},
        {"ATAN", &RunMath<ETATanFn>, 1.0, MATH_NEAR, 0.7853981633974483},
        {"ATAN", &RunMath<ETATanFn>, -1.0, MATH_NEAR, -0.7853981633974483},
        {"ATAN", &RunMath<ETATanFn>, 0.0, MATH_EXACT, 0.0},
        {"ATAN", &RunMath<ETATanFn>, kInf, MATH_NEAR, 1.5707963267948966},
        {"ATAN", &RunMath<ETATanFn>, 1e308, MATH_NEAR, 1.5707963267948966},
        {"COS", &RunMath<ETCosFn>, 0.0, MATH_EXACT, 1.0},
        {"COS", &RunMath<ETCosFn>, 3.141592653589793, MATH_NEAR, -1.0},
        {"COS", &RunMath<ETCosFn>, 1.0471975511965979, MATH_NEAR, 0.5},
        {"COS", &RunMath<ETCosFn>, kInf, MATH_NAN, 0},
        {"COT", &RunMath<ETCotFn>, 1.0, MATH_NEAR, 0.6420926159343306},
        {"COT", &RunMath<ETCotFn>, 0.7853981633974483, MATH_NEAR, 1.0},
        {"COT", &RunMath<ETCotFn>, -1.0, MATH_NEAR, -0.6420926159343306},
        {"COT", &RunMath<ETCotFn>, 0.0, MATH_DOMAIN, 0},
        {"COT", &RunMath<ETCotFn>, -0.0, MATH_DOMAIN, 0},
        // 1 / tan(1e-320) is 1e320, past the largest double: refused, not delivered as infinity.
        {"COT", &RunMath<ETCotFn>, 1e-320, MATH_RANGE, 0},
        {"DEGREES", &RunMath<ETDegreesFn>, 3.141592653589793, MATH_EXACT, 180.0},
        {"DEGREES", &RunMath<ETDegreesFn>, -1.5707963267948966, MATH_EXACT, -90.0},
        {"DEGREES", &RunMath<ETDegreesFn>, 1.0, MATH_EXACT, 57.29577951308232},
        {"DEGREES", &RunMath<ETDegreesFn>, 0.0, MATH_EXACT, 0.0},
        {"DEGREES", &RunMath<ETDegreesFn>, 1e308, MATH_RANGE, 0},
        {"DEGREES", &RunMath<ETDegreesFn>, -kInf, MATH_EXACT, -kInf},
        {"EXP", &RunMath<ETExpFn>, 0.0, MATH_EXACT, 1.0},
        {"EXP", &RunMath<ETExpFn>, 1.0, MATH_NEAR, 2.718281828459045},
        {"EXP", &RunMath<ETExpFn>, -1.0, MATH_NEAR, 0.36787944117144233},
        {"EXP", &RunMath<ETExpFn>, 709.0, MATH_NEAR, 8.218407461554972e307},
        {"EXP", &RunMath<ETExpFn>, -1000.0, MATH_EXACT, 0.0},
        {"EXP", &RunMath<ETExpFn>, 710.0, MATH_RANGE, 0},
        {"EXP", &RunMath<ETExpFn>, 1000.0, MATH_RANGE, 0},
        // A non-finite argument passes its result through as it is.
        {"EXP", &RunMath<ETExpFn>, kInf, MATH_EXACT, kInf},
        {"EXP", &RunMath<ETExpFn>, -kInf, MATH_EXACT, 0.0},
        {"EXP", &RunMath<ETExpFn>, kNaN, MATH_NAN, 0},
        {"LOG", &RunMath<ETLogFn>, 1.0, MATH_EXACT, 0.0},
        {"LOG", &RunMath<ETLogFn>, 2.718281828459045, MATH_NEAR, 1.0},
        {"LOG", &RunMath<ETLogFn>, 4.9406564584124654e-324, MATH_NEAR, -744.4400719213812},
        {"LOG", &RunMath<ETLogFn>, 0.0, MATH_DOMAIN, 0},
        {"LOG", &RunMath<ETLogFn>, -0.0, MATH_DOMAIN, 0},
        {"LOG", &RunMath<ETLogFn>, -1.0, MATH_DOMAIN, 0},
        {"LOG", &RunMath<ETLogFn>, kInf, MATH_EXACT, kInf},
        {"LOG", &RunMath<ETLogFn>, kNaN, MATH_NAN, 0},
        {"LOG10", &RunMath<ETLog10Fn>, 1000.0, MATH_EXACT, 3.0},
        {"LOG10", &RunMath<ETLog10Fn>, 0.001, MATH_NEAR, -3.0},
        {"LOG10", &RunMath<ETLog10Fn>, 0.0, MATH_DOMAIN, 0},
        {"LOG10", &RunMath<ETLog10Fn>, -5.0, MATH_DOMAIN, 0},
        {"RADIANS", &RunMath<ETRadiansFn>, 180.0, MATH_EXACT, 3.141592653589793},
        {"RADIANS", &RunMath<ETRadiansFn>, -90.0, MATH_NEAR, -1.5707963267948966},
        {"RADIANS", &RunMath<ETRadiansFn>, 0.0, MATH_EXACT, 0.0},
        {"SIN", &RunMath<ETSinFn>, 0.0, MATH_EXACT, 0.0},
        {"SIN", &RunMath<ETSinFn>, 1.5707963267948966, MATH_EXACT, 1.0},
        {"SIN", &RunMath<ETSinFn>, -0.5235987755982989, MATH_NEAR, -0.5},
        {"SQRT", &RunMath<ETSqrtFn>, 4.0, MATH_EXACT, 2.0},
        {"SQRT", &RunMath<ETSqrtFn>, 2.0, MATH_EXACT, 1.4142135623730951},
        {"SQRT", &RunMath<ETSqrtFn>, 0.0, MATH_EXACT, 0.0},
        {"SQRT", &RunMath<ETSqrtFn>, -0.0, MATH_EXACT, -0.0},
        {"SQRT", &RunMath<ETSqrtFn>, 1.7976931348623157e308, MATH_NEAR, 1.3407807929942596e154},
        {"SQRT", &RunMath<ETSqrtFn>, -1.0, MATH_DOMAIN, 0},
        {"SQRT", &RunMath<ETSqrtFn>, -4.9406564584124654e-324, MATH_DOMAIN, 0},
        {"SQRT", &RunMath<ETSqrtFn>, kNaN, MATH_NAN, 0},
        {"TAN", &RunMath<ETTanFn>, 0.0, MATH_EXACT, 0.0},
        {"TAN", &RunMath<ETTanFn>, 0.7853981633974483, MATH_NEAR, 1.0},
        {"TAN", &RunMath<ETTanFn>, -0.7853981633974483, MATH_NEAR, -1.0},
        {"TAN", &RunMath<ETTanFn>, kInf, MATH_NAN, 0},
    };
    for (const UnaryCase& c : cases)
    {
        // std::to_string prints six decimals, so the ACOS rows for 1.0 and 1.0000001 carry the
        // same label; the expected outcome in the failure text tells them apart.
        SCOPED_TRACE(std::string(c.m_name) + "(" + std::to_string(c.m_argument) + ")");
        CheckOutcome(
            [&]
            {
                // Built inside the lambda, so each run starts with a call that holds its one
                // argument and nothing left from the row before.
                ETScalarFnCall call;
                call.Value<double>(SQL_DOUBLE, c.m_argument);
                return c.m_run(call);
            },
            c.m_outcome, c.m_expected, c.m_name);
    }
}

TEST(ETMathFnTest, ANullArgumentGivesNull)
{
    // Holds the functions of one argument, RAND with a seed included. ATAN2 and POWER have their
    // NULL rows in TwoArguments, where each position can be NULL separately.
    const MathRunner runners[] = {&RunMath<ETACosFn>,    &RunMath<ETASinFn>, &RunMath<ETATanFn>,
                                  &RunMath<ETCosFn>,     &RunMath<ETCotFn>,  &RunMath<ETDegreesFn>,
                                  &RunMath<ETExpFn>,     &RunMath<ETLogFn>,  &RunMath<ETLog10Fn>,
                                  &RunMath<ETRadiansFn>, &RunMath<ETSinFn>,  &RunMath<ETSqrtFn>,
                                  &RunMath<ETTanFn>,     &RunMath<ETRand1Fn>};
    for (MathRunner run : runners)
    {
        ETScalarFnCall call;
        call.Null(SQL_DOUBLE);
        // Kept past the node, which the run destroys.
        SharedPtr<ETValueExpr> argument(call.Argument(0));
        ETScalarFnResult result = run(call);
        EXPECT_TRUE(result.m_isNull);
        // Finding the NULL must take exactly one read of the argument.
        EXPECT_EQ(1, call.Argument(0)->m_reads);
    }
}

struct BinaryCase
{
    const char* m_name;
    MathRunner m_run;
    // When set, m_first is not used and the argument becomes a typed NULL. m_secondNull does the
    // same for m_second.
    bool m_firstNull;
    double m_first;
    bool m_secondNull;
    // Also holds POWER's integer exponent. A double represents every 32-bit integer exactly, so
    // the cast back to int32_t loses nothing, even for -2147483648.
    double m_second;
    MathOutcome m_outcome;
    double m_expected;
};

// POWER(2, 1023) is the largest power of two a double can hold and 1024 is refused; POWER(2,
// -1074) is the smallest positive double. Overflow is an error, but underflow is not: POWER(10,
// -400) is 0. The exponent -2147483648 has no positive 32-bit counterpart, and with base -1 it
// gives 1 because it is even. A zero exponent gives 1 even for NaN.
TEST(ETMathFnTest, TwoArguments)
{
    // ATAN2(y, x) takes y first; POWER takes an INTEGER exponent. NULL is found before the
    // arguments are checked: ATAN2(NULL, 0) and POWER(0, NULL) are NULL, not domain errors.
    const BinaryCase cases[] = {
        {"ATAN2", &RunMath<ETATan2Fn>, false, 1.0, false, 0.0, MATH_NEAR, 1.5707963267948966},
        {"ATAN2", &RunMath<ETATan2Fn>, false, 0.0, false, -1.0, MATH_NEAR, 3.141592653589793},
        {"ATAN2", &RunMath<ETATan2Fn>, false, -1.0, false, -1.0, MATH_NEAR, -2.356194490192345},
        {"ATAN2", &RunMath<ETATan2Fn>, false, 1.0, false, 1.0, MATH_NEAR, 0.7853981633974483},
        {"ATAN2", &RunMath<ETATan2Fn>, false, 0.0, false, 0.0, MATH_DOMAIN, 0},
        {"ATAN2", &RunMath<ETATan2Fn>, false, -0.0, false, 0.0, MATH_DOMAIN, 0},
        {"ATAN2", &RunMath<ETATan2Fn>, false, kInf, false, kInf, MATH_NEAR, 0.7853981633974483},
        {"ATAN2", &RunMath<ETATan2Fn>, true, 0, false, 0.0, MATH_NULL, 0},
        {"ATAN2", &RunMath<ETATan2Fn>, false, 0.0, true, 0, MATH_NULL, 0},
        {"ATAN2", &RunMath<ETATan2Fn>, true, 0, true, 0, MATH_NULL, 0},
        {"POWER", &RunMath<ETPowerFn>, false, 0.0, false, 0, MATH_EXACT, 1.0},
        {"POWER", &RunMath<ETPowerFn>, false, 2.0, false, -1, MATH_EXACT, 0.5},
        {"POWER", &RunMath<ETPowerFn>, false, -2.0, false, 3, MATH_EXACT, -8.0},
        {"POWER", &RunMath<ETPowerFn>, false, 2.0, false, 1023, MATH_EXACT, 8.98846567431158e307},
        {"POWER", &RunMath<ETPowerFn>, false, 2.0, false, -1074, MATH_EXACT, 4.9406564584124654e-324},
        {"POWER", &RunMath<ETPowerFn>, false, 10.0, false, -400, MATH_EXACT, 0.0},
        {"POWER", &RunMath<ETPowerFn>, false, 1.0, false, 2147483647, MATH_EXACT, 1.0},
        {"POWER", &RunMath<ETPowerFn>, false, -1.0, false, -2147483647 - 1, MATH_EXACT, 1.0},
        {"POWER", &RunMath<ETPowerFn>, false, 0.0, false, -1, MATH_DOMAIN, 0},
        {"POWER", &RunMath<ETPowerFn>, false, -0.0, false, -3, MATH_DOMAIN, 0},
        {"POWER", &RunMath<ETPowerFn>, false, 10.0, false, 400, MATH_RANGE, 0},
        {"POWER", &RunMath<ETPowerFn>, false, 2.0, false, 1024, MATH_RANGE, 0},
        // Negative overflow is refused just as positive overflow is.
        {"POWER", &RunMath<ETPowerFn>, false, -10.0, false, 401, MATH_RANGE, 0},
        {"POWER", &RunMath<ETPowerFn>, false, -10.0, false, 400, MATH_RANGE, 0},
        {"POWER", &RunMath<ETPowerFn>, false, kInf, false, 2, MATH_EXACT, kInf},
        {"POWER", &RunMath<ETPowerFn>, false, -kInf, false, 3, MATH_EXACT, -kInf},
        {"POWER", &RunMath<ETPowerFn>, false, kNaN, false, 0, MATH_EXACT, 1.0},
        {"POWER", &RunMath<ETPowerFn>, false, kNaN, false, 2, MATH_NAN, 0},
        {"POWER", &RunMath<ETPowerFn>, true, 0, false, -1, MATH_NULL, 0},
        {"POWER", &RunMath<ETPowerFn>, false, 0.0, true, 0, MATH_NULL, 0},
        {"POWER", &RunMath<ETPowerFn>, true, 0, true, 0, MATH_NULL, 0},
    };
    for (const BinaryCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_name) + "(" + (c.m_firstNull ? "NULL" : std::to_string(c.m_first)) +
                     ", " + (c.m_secondNull ? "NULL" : std::to_string(c.m_second)) + ")");
        // The runner's address tells which function the row is for, and so whether the second
        // argument is built as INTEGER or DOUBLE.
        const bool isPower = (&RunMath<ETPowerFn> == c.m_run);
        CheckOutcome(
            [&]
            {
                ETScalarFnCall call;
                c.m_firstNull ? call.Null(SQL_DOUBLE) : call.Value<double>(SQL_DOUBLE, c.m_first);
                if (isPower)
                {
                    c.m_secondNull ? call.Null(SQL_INTEGER)
                                   : call.Value<int32_t>(SQL_INTEGER, static_cast<int32_t>(c.m_second));
                }
                else
                {
                    c.m_secondNull ? call.Null(SQL_DOUBLE) : call.Value<double>(SQL_DOUBLE, c.m_second);
                }
                // This reference keeps the argument alive when the run destroys the node that took
                // it; the read counter is looked at after that.
                SharedPtr<ETValueExpr> second(call.Argument(1));
                // In the error rows this call throws, so the read count below is checked only for
                // rows that deliver a value or NULL.
                ETScalarFnResult result = c.m_run(call);
                // Both arguments are read, also when the first is NULL.
                EXPECT_EQ(1, call.Argument(1)->m_reads);
                return result;
            },
            c.m_outcome, c.m_expected, c.m_name);
    }
}

TEST(ETMathFnTest, PiIsTheDoubleNearestToPi)
{
    SharedPtr<ETValueExpr> node(new ETPiFn());
    // The node takes no arguments and counts as open from the start.
    EXPECT_TRUE(node->IsOpen());
    ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_DOUBLE));
    EXPECT_FALSE(result.m_isNull);
    // Compared without tolerance: the 16 digits are enough to select one double, and the node must
    // return that very one.
    EXPECT_EQ(3.141592653589793, result.As<double>());
}

TEST(ETMathFnTest, LogStringsNameTheClass)
{
    struct Case
    {
        const char* m_expected;
        // Adds the arguments its class needs to the call, then returns a new node that the caller
        // must own. The classes without arguments leave the call untouched.
        std::function<ETValueExpr*(ETScalarFnCall&)> m_make;
    };
    // Makes the m_make function for a class of one argument. The parameter is a null pointer that
    // is never dereferenced: it only carries the class as a type, since a generic lambda cannot be
    // given a template argument directly in an ordinary call.
    auto unary = [](auto* in_tag)
    {
        typedef typename std::remove_pointer<decltype(in_tag)>::type Fn;
        return [](ETScalarFnCall& c) -> ETValueExpr*
        {
            // The argument has to be in the call before Types and TakeArguments are used to build
            // the node.
            c.Value<double>(SQL_DOUBLE, 1.0);
            return new Fn(c.Types(), c.TakeArguments());
        };
    };
    const Case cases[] = {
        {"ETACosFn", unary(static_cast<ETACosFn*>(nullptr))},
        {"ETASinFn", unary(static_cast<ETASinFn*>(nullptr))},
        {"ETATanFn", unary(static_cast<ETATanFn*>(nullptr))},
        {"ETCosFn", unary(static_cast<ETCosFn*>(nullptr))},
        {"ETCotFn", unary(static_cast<ETCotFn*>(nullptr))},
        {"ETDegreesFn", unary(static_cast<ETDegreesFn*>(nullptr))},
        {"ETExpFn", unary(static_cast<ETExpFn*>(nullptr))},
        {"ETLogFn", unary(static_cast<ETLogFn*>(nullptr))},
        {"ETLog10Fn", unary(static_cast<ETLog10Fn*>(nullptr))},
        {"ETRadiansFn", unary(static_cast<ETRadiansFn*>(nullptr))},
        {"ETSinFn", unary(static_cast<ETSinFn*>(nullptr))},
        {"ETSqrtFn", unary(static_cast<ETSqrtFn*>(nullptr))},
        {"ETTanFn", unary(static_cast<ETTanFn*>(nullptr))},
        {"ETATan2Fn",
         [](ETScalarFnCall& c) -> ETValueExpr*
         {
             c.Value<double>(SQL_DOUBLE, 1.0).Value<double>(SQL_DOUBLE, 1.0);
             return new ETATan2Fn(c.Types(), c.TakeArguments());
         }},
        {"ETPowerFn",
         [](ETScalarFnCall& c) -> ETValueExpr*
         {
             // The exponent is an INTEGER, unlike the second argument of ATAN2 above.
             c.Value<double>(SQL_DOUBLE, 1.0).Value<int32_t>(SQL_INTEGER, 1);
             return new ETPowerFn(c.Types(), c.TakeArguments());
         }},
        {"ETRand1Fn",
         [](ETScalarFnCall& c) -> ETValueExpr*
         {
             c.Value<int32_t>(SQL_INTEGER, 1);
             return new ETRand1Fn(c.Types(), c.TakeArguments());
         }},
        {"ETPiFn", [](ETScalarFnCall&) -> ETValueExpr* { return new ETPiFn(); }},
        {"ETRand0Fn", [](ETScalarFnCall&) -> ETValueExpr* { return new ETRand0Fn(); }},
    };
    for (const Case& c : cases)
    {
        ETScalarFnCall call;
        // Takes ownership of the raw pointer at once, so the node is freed whatever the checks
        // below find.
        SharedPtr<ETValueExpr> node(c.m_make(call));
        EXPECT_EQ(c.m_expected, node->GetLogString().GetAsUTF8());
        EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
    }
}

// RAND(seed) of one seed, through a new node.
double RandWithSeed(int32_t in_seed)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, in_seed);
    ETScalarFnResult result = call.Run<ETRand1Fn>(SQL_DOUBLE);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns double.
    EXPECT_FALSE(result.m_isNull);
    return result.As<double>();
}

// RAND() through a new node, opened once and read twice.
double RandWithoutSeed()
{
    SharedPtr<ETValueExpr> node(new ETRand0Fn());
    node->Open();
    // Both reads follow a single Open and must agree, since the number is drawn on opening and not
    // on reading.
    const double first = ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>();
    const double second = ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>();
    EXPECT_EQ(first, second);
    return first;
}

TEST(ETMathFnTest, RandWithASeedDependsOnlyOnTheSeed)
{
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 on its own does not
    // fit an int.
    const int32_t seeds[] = {0, 1, 7, -1, 42, 2147483647, -2147483647 - 1};
    for (int32_t seed : seeds)
    {
        SCOPED_TRACE(seed);
        const double value = RandWithSeed(seed);
        EXPECT_GE(value, 0.0);
        // The range is closed: both 0 and 1 are accepted as results.
        EXPECT_LE(value, 1.0);
        EXPECT_EQ(value, RandWithSeed(seed));

        // The same node gives the same value on every row.
        ETScalarFnCall call;
        call.Value<int32_t>(SQL_INTEGER, seed);
        SharedPtr<ETValueExpr> node(new ETRand1Fn(call.Types(), call.TakeArguments()));
        // Reading one node repeatedly must not advance its generator. If state were carried from
        // row to row, the second read would already differ from value.
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_EQ(value, ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>());
        }
    }
    // Guards against a result that ignores the seed, which all the equality checks above would let
    // through.
    EXPECT_NE(RandWithSeed(7), RandWithSeed(8));
    // The seed is read as an unsigned 32-bit number.
    EXPECT_EQ(RandWithSeed(-1), RandWithSeed(static_cast<int32_t>(UINT32_C(4294967295))));
}

TEST(ETMathFnTest, RandWithoutASeedDrawsAtEachOpening)
{
    SharedPtr<ETValueExpr> node(new ETRand0Fn());
    // The node reports itself open before Open has been called, yet it has drawn nothing so far.
    EXPECT_TRUE(node->IsOpen());
    // Before the first opening the value is 0.
    EXPECT_EQ(0.0, ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>());

    std::vector<double> drawn;
    for (int opening = 0; opening < 20; ++opening)
    {
        node->Open();
        const double value =
            ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>();
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
        // A second read within the same opening repeats the value; only the next Open draws a new
        // one.
        EXPECT_EQ(value, ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>());
        node->Close();
        drawn.push_back(value);
    }
    // Sorting puts equal values side by side, so adjacent_find reaching the end proves that all 20
    // openings gave different numbers.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn.end(), std::adjacent_find(drawn.begin(), drawn.end()));
    // Two nodes do not share one sequence start.
    EXPECT_NE(RandWithoutSeed(), RandWithoutSeed());
}

// Replaces the process's random source with a constant, which makes the start of an unseeded RAND
// repeatable.
uint32_t PinnedRandomNumber()
{
    return 0x12345678u;
}

TEST(ETMathFnTest, RandWithoutASeedStartsFromTheProcesssRandomSource)
{
    // The hook is a static member and so affects the whole process until it is reset. Nothing
    // between here and the reset returns early: RandWithoutSeed uses only EXPECT.
    Varav::Support::RandomSource::s_testSource = &PinnedRandomNumber;
    // Each call makes a new node. With the source pinned, both nodes start from the same number,
    // so their first draws must be equal.
    const double first = RandWithoutSeed();
    const double second = RandWithoutSeed();
    // Has to come before the last check, which expects the real source to give a different start,
    // and keeps the constant out of later tests.
    Varav::Support::RandomSource::s_testSource = nullptr;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RandWithoutSeed());
}

TEST(ETMathFnTest, RandLeavesTheApplicationsSequenceAlone)
{
    std::srand(1);
    const int first = std::rand();
    const int second = std::rand();
    // Restarts the C library's sequence, so that the next two std::rand() calls should repeat
    // first and second if nothing else draws from it or reseeds it.
    std::srand(1);
    RandWithSeed(7);
    RandWithoutSeed();
    RandWithSeed(12345);
    EXPECT_EQ(first, std::rand());
    // More RAND calls between the two draws show that the sequence is also left alone midway, not
    // just right after seeding.
    RandWithoutSeed();
    RandWithSeed(7);
    EXPECT_EQ(second, std::rand());
}

TEST(ETMathFnTest, RandWithASeedIsStableWhileOtherThreadsDraw)
{
    // Taken before the other thread exists, so the reference value cannot be affected by it.
    const double expected = RandWithSeed(7);
    std::atomic<bool> stop(false);
    // Opens unseeded nodes without pause while the main thread repeats RAND(7). Generator state
    // shared between the two kinds of node could then show up as a changed result.
    std::thread drawer(
        [&]
        {
            while (!stop.load())
            {
                RandWithoutSeed();
            }
        });
    int mismatches = 0;
    for (int i = 0; i < 2000; ++i)
    {
        if (RandWithSeed(7) != expected)
        {
            // Counted and checked once at the end, so a failure yields one message and not up to
            // 2000.
            ++mismatches;
        }
    }
    // The flag must be set before join, or the loop would never end and join would wait for ever.
    // The join in turn must come before stop goes out of scope, because the thread reads it by
    // reference.
    stop.store(true);
    drawer.join();
    EXPECT_EQ(0, mismatches);
}

// The factory's node for a math call, over the expected types and arguments of the call.
SharedPtr<ETValueExpr> MakeThroughFactory(SEScalarFnID in_id, ETScalarFnCall& io_call)
{
    std::vector<SqlTypeMetadata*> expected;
    for (SqlTypeMetadata* type : io_call.Types())
    {
        // Makes new metadata of the same SQL type and detaches it from its AutoPtr, since the
        // vector holds raw pointers that would dangle once the temporary is gone.
        expected.push_back(MakeScalarTestType(type->GetSqlType()).Detach());
    }
    // The argument list and column metadata are left empty. The actual arguments go to the factory
    // separately, and fn supplies the function's ID and types.
    AEScalarFn fn(varav_wstring(L"F"), in_id, MakeScalarTestType(SQL_DOUBLE),
                  AutoPtr<Varav::DSI::DSIColumnMetadata>(), AutoPtr<AEValueList>(), expected);
    // The types were copied above, before TakeArguments empties the call. fn ends with this
    // function while the node is read by the caller, so the node has to work without it.
    return SharedPtr<ETValueExpr>(ETScalarFnFactory::MakeNewScalarFn(&fn, nullptr, io_call.TakeArguments()));
}

TEST(ETMathFnTest, TheFactoryBuildsEveryMathFunction)
{
    struct Case
    {
        SEScalarFnID m_id;
        int m_arguments; // 0 none, 1 one double, 2 two doubles, 3 double and integer, 4 one integer
        const char* m_logString;
        // A negative value marks the RAND rows, whose result is only checked to lie between 0 and
        // 1. That works because no other row expects a negative result.
        double m_expected;
    };
    const Case cases[] = {
        {SE_SCALAR_FN_ACOS, 1, "ETACosFn", 0.0},
        {SE_SCALAR_FN_ASIN, 1, "ETASinFn", 1.5707963267948966},
        {SE_SCALAR_FN_ATAN, 1, "ETATanFn", 0.7853981633974483},
        {SE_SCALAR_FN_ATAN2, 2, "ETATan2Fn", 0.7853981633974483},
        {SE_SCALAR_FN_COS, 1, "ETCosFn", 0.5403023058681398},
        {SE_SCALAR_FN_COT, 1, "ETCotFn", 0.6420926159343306},
        {SE_SCALAR_FN_DEGREES, 1, "ETDegreesFn", 57.29577951308232},
        {SE_SCALAR_FN_EXP, 1, "ETExpFn", 2.718281828459045},
        {SE_SCALAR_FN_LOG, 1, "ETLogFn", 0.0},
        {SE_SCALAR_FN_LOG10, 1, "ETLog10Fn", 0.0},
        {SE_SCALAR_FN_PI, 0, "ETPiFn", 3.141592653589793},
        {SE_SCALAR_FN_POWER, 3, "ETPowerFn", 1.0},
        {SE_SCALAR_FN_RADIANS, 1, "ETRadiansFn", 0.017453292519943295},
        {SE_SCALAR_FN_RAND_0, 0, "ETRand0Fn", -1.0},
        {SE_SCALAR_FN_RAND_1, 4, "ETRand1Fn", -1.0},
        {SE_SCALAR_FN_SIN, 1, "ETSinFn", 0.8414709848078965},
        {SE_SCALAR_FN_SQRT, 1, "ETSqrtFn", 1.0},
        {SE_SCALAR_FN_TAN, 1, "ETTanFn", 1.5574077246549023},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_logString);
        ETScalarFnCall call;
        // Every argument is 1, so the expected values are those of the functions at 1: ACOS gives
        // 0, ATAN2(1, 1) gives pi/4 and POWER(1, 1) gives 1.
        if ((1 == c.m_arguments) || (2 == c.m_arguments) || (3 == c.m_arguments))
        {
            call.Value<double>(SQL_DOUBLE, 1.0);
        }
        if (2 == c.m_arguments)
        {
            call.Value<double>(SQL_DOUBLE, 1.0);
        }
        if (3 == c.m_arguments)
        {
            // Follows the double added above, which gives POWER its base first and its integer
            // exponent second.
            call.Value<int32_t>(SQL_INTEGER, 1);
        }
        if (4 == c.m_arguments)
        {
            call.Value<int32_t>(SQL_INTEGER, 1);
        }
        SharedPtr<ETValueExpr> node = MakeThroughFactory(c.m_id, call);
        // Stops the test if the factory made no node, as the lines below dereference it.
        ASSERT_NE(nullptr, node.Get());
        // Shows that the ID was mapped to the right class. The value alone would not: LOG and
        // LOG10 are both 0 at 1.
        EXPECT_EQ(c.m_logString, node->GetLogString().GetAsUTF8());
        const double value = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>();
        if (c.m_expected >= 0.0)
        {
            EXPECT_DOUBLE_EQ(c.m_expected, value);
        }
        else
        {
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
        }
    }
}

} // namespace
