// ABS and SIGN over every value type: signs, bounds, signed zeros, NaN, exact scales, NULL.
#include "SQLEngine/Executor/ETree/Value/ETAbsFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSignFn.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include "Executor/ETree/Value/ETNumericFnTestSupport.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETNumericFnTest;

namespace
{

// Runs ABS and SIGN over tables of textual arguments and compares each outcome as text, so values,
// NULL and errors share one column. ABS goes through the shared numeric runner, with the
// argument's kind as the result's kind. SIGN goes through a runner of its own, because the
// instance that reads an unsigned argument is the signed one of the same width. The last test
// leaves the text form aside and looks at the output buffer directly, to see what a refused call
// leaves there.
struct AbsCase
{
    NumKind m_kind;
    const char* m_value; // nullptr: NULL
    // Compared as text, so the form counts as well as the value: "12.50" is not "12.5", and "-0"
    // is not "0".
    const char* m_expected;
};

// Outcome text for a refused argument. It stands where a value would, so a case needs no separate
// error field.
const char* const ABS_RANGE = "22003 ScalarFnRangeError ABS";

TEST(ETAbsFnTest, MagnitudeInTheArgumentsOwnType)
{
    // The BIGINT argument -9007199254740993 is one past 2^53 in magnitude. A double cannot hold
    // it, so a detour through floating point would show up as 9007199254740992.
    const AbsCase cases[] = {
        // Signed integers: -7 gives 7 at every width; the most negative value has no magnitude
        // in its type and is refused; the one above it gives the largest value.
        {NumKind::TINYINT, "-7", "7"},
        {NumKind::TINYINT, "7", "7"},
        {NumKind::TINYINT, "0", "0"},
        {NumKind::TINYINT, "127", "127"},
        {NumKind::TINYINT, "-127", "127"},
        {NumKind::TINYINT, "-128", ABS_RANGE},
        {NumKind::SMALLINT, "-7", "7"},
        {NumKind::SMALLINT, "-32767", "32767"},
        {NumKind::SMALLINT, "-32768", ABS_RANGE},
        {NumKind::INTEGER, "-7", "7"},
        {NumKind::INTEGER, "2147483647", "2147483647"},
        {NumKind::INTEGER, "-2147483647", "2147483647"},
        {NumKind::INTEGER, "-2147483648", ABS_RANGE},
        {NumKind::BIGINT, "-7", "7"},
        {NumKind::BIGINT, "-9007199254740993", "9007199254740993"},
        {NumKind::BIGINT, "-9223372036854775807", "9223372036854775807"},
        {NumKind::BIGINT, "-9223372036854775808", ABS_RANGE},
        // Unsigned integers come back unchanged, the largest of each width too.
        {NumKind::UTINYINT, "255", "255"},
        {NumKind::UTINYINT, "0", "0"},
        {NumKind::USMALLINT, "65535", "65535"},
        {NumKind::UINTEGER, "4294967295", "4294967295"},
        {NumKind::UBIGINT, "18446744073709551615", "18446744073709551615"},
        // Floating: only values below 0 are negated, so -0.0 and NaN come back as they are.
        {NumKind::DOUBLE, "-2.5", "2.5"},
        {NumKind::DOUBLE, "2.5", "2.5"},
        {NumKind::DOUBLE, "-0.0", "-0"},
        {NumKind::DOUBLE, "0.0", "0"},
        {NumKind::DOUBLE, "nan", "NaN"},
        {NumKind::DOUBLE, "-inf", "inf"},
        {NumKind::DOUBLE, "-1.7976931348623157e308", "1.7976931348623157e+308"},
        {NumKind::DOUBLE, "-4.9406564584124654e-324", "4.9406564584124654e-324"},
        {NumKind::REAL, "-1.25", "1.25"},
        {NumKind::REAL, "-0.0", "-0"},
        {NumKind::REAL, "nan", "NaN"},
        {NumKind::REAL, "-3.40282347e38", "3.40282347e+38"},
        // Exact: the scale stays.
        {NumKind::EXACT, "-12.50", "12.50"},
        {NumKind::EXACT, "12.50", "12.50"},
        {NumKind::EXACT, "-0.001", "0.001"},
        {NumKind::EXACT, "0.00", "0.00"},
        {NumKind::EXACT, "-99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
    };
    for (const AbsCase& c : cases)
    {
        // Appending a null char pointer to a std::string is undefined, so a NULL argument must be
        // replaced by a word before the text is joined.
        SCOPED_TRACE(std::string("ABS(") + (c.m_value ? c.m_value : "NULL") + ") in " +
                     GetNumKindInfo(c.m_kind).m_name);
        // The kind is given twice, for the call and for its one argument, because ABS answers in
        // the argument's type.
        EXPECT_EQ(c.m_expected, RunNumericFn<ETAbsFn>(c.m_kind, {{c.m_kind, c.m_value}}));
    }
}

// SIGN has signed instances only: an unsigned argument is read by the signed instance of its
// width, as the factory builds it.
template <class Visit> auto WithSignType(NumKind in_kind, Visit in_visit)
{
    // Turns the runtime kind into a compile-time type tag plus the kind in which to read the
    // result: UTINYINT gives signed char and TINYINT. The return type is deduced, so the visitor
    // must return the same type for every tag.
    switch (in_kind)
    {
    case NumKind::EXACT:
        return in_visit(NumTypeTag<ZOVExactNumericType>(), NumKind::EXACT);
    case NumKind::TINYINT:
    case NumKind::UTINYINT:
        return in_visit(NumTypeTag<signed char>(), NumKind::TINYINT);
    case NumKind::SMALLINT:
    case NumKind::USMALLINT:
        return in_visit(NumTypeTag<short>(), NumKind::SMALLINT);
    case NumKind::INTEGER:
    case NumKind::UINTEGER:
        return in_visit(NumTypeTag<int>(), NumKind::INTEGER);
    case NumKind::BIGINT:
    case NumKind::UBIGINT:
        return in_visit(NumTypeTag<long long>(), NumKind::BIGINT);
    case NumKind::REAL:
        return in_visit(NumTypeTag<float>(), NumKind::REAL);
    case NumKind::DOUBLE:
    // Sharing the DOUBLE branch makes every path return a value, but a kind added without its own
    // case would silently run as double.
    default:
        return in_visit(NumTypeTag<double>(), NumKind::DOUBLE);
    }
}

// The argument is added under its own kind, while the node's class and the result's kind come from
// WithSignType. UTINYINT 200 thus stays an unsigned argument but is read by ETSignFn<signed char>.
std::string RunSign(NumKind in_argKind, const char* in_value)
{
    ETScalarFnCall call;
    AddNumArg(call, {in_argKind, in_value});
    // The generic lambda is compiled for every tag WithSignType names, whichever kind is asked
    // for, so ETSignFn needs an instance for each of those types.
    return WithSignType(in_argKind,
                        [&](auto in_tag, NumKind in_resultKind)
                        {
                            using T = typename decltype(in_tag)::Type;
                            // The SharedPtr keeps the node alive while ReadNumOutcome works on the
                            // raw pointer.
                            SharedPtr<ETValueExpr> node(new ETSignFn<T>(call.Types(), call.TakeArguments()));
                            return ReadNumOutcome<T>(node.Get(), in_resultKind, 38, 0);
                        });
}

TEST(ETSignFnTest, SignInTheArgumentsOwnType)
{
    // UTINYINT 200 has the bits of the signed value -56, so testing only the signed reading would
    // give -1 instead of 1. REAL 1e-40 lies below the smallest normal float and would give 0 if
    // flushed to zero. EXACT -0.01 would give 0 if it were cut to scale 0 before its sign was
    // taken.
    const AbsCase cases[] = {
        {NumKind::TINYINT, "-7", "-1"},
        {NumKind::TINYINT, "0", "0"},
        {NumKind::TINYINT, "5", "1"},
        {NumKind::TINYINT, "-128", "-1"},
        {NumKind::TINYINT, "127", "1"},
        {NumKind::SMALLINT, "-32768", "-1"},
        {NumKind::SMALLINT, "32767", "1"},
        {NumKind::SMALLINT, "0", "0"},
        {NumKind::INTEGER, "-2147483648", "-1"},
        {NumKind::INTEGER, "2147483647", "1"},
        {NumKind::INTEGER, "0", "0"},
        {NumKind::BIGINT, "-9223372036854775808", "-1"},
        {NumKind::BIGINT, "9223372036854775807", "1"},
        {NumKind::BIGINT, "0", "0"},
        // Unsigned values with the top bit set are positive, whatever the signed instance
        // reads in their bits.
        {NumKind::UTINYINT, "200", "1"},
        {NumKind::UTINYINT, "0", "0"},
        {NumKind::USMALLINT, "40000", "1"},
        {NumKind::UINTEGER, "4294967295", "1"},
        {NumKind::UINTEGER, "2147483648", "1"},
        {NumKind::UINTEGER, "0", "0"},
        {NumKind::UBIGINT, "18446744073709551615", "1"},
        {NumKind::UBIGINT, "0", "0"},
        // Floating: -0.0 gives +0.0, NaN gives -1.0, a tiny positive value 1.0.
        {NumKind::DOUBLE, "-0.0", "0"},
        {NumKind::DOUBLE, "0.0", "0"},
        {NumKind::DOUBLE, "nan", "-1"},
        {NumKind::DOUBLE, "1e-300", "1"},
        {NumKind::DOUBLE, "-2.5", "-1"},
        {NumKind::DOUBLE, "inf", "1"},
        {NumKind::DOUBLE, "-inf", "-1"},
        {NumKind::REAL, "-0.0", "0"},
        {NumKind::REAL, "nan", "-1"},
        {NumKind::REAL, "1e-40", "1"},
        {NumKind::REAL, "-3.5", "-1"},
        // Exact: scale 0 whatever the argument's scale.
        {NumKind::EXACT, "0.00", "0"},
        {NumKind::EXACT, "-0.01", "-1"},
        {NumKind::EXACT, "7.5", "1"},
        {NumKind::EXACT, "-12345678901234567890123456789.5", "-1"},
    };
    for (const AbsCase& c : cases)
    {
        SCOPED_TRACE(std::string("SIGN(") + (c.m_value ? c.m_value : "NULL") + ") in " +
                     GetNumKindInfo(c.m_kind).m_name);
        EXPECT_EQ(c.m_expected, RunSign(c.m_kind, c.m_value));
    }
}

TEST(ETAbsSignFnTest, NullGivesNullInEveryType)
{
    // For an unsigned kind SIGN meets the NULL in the signed instance, so this also covers NULL
    // where the argument's type and the node's type differ.
    for (NumKind kind : ALL_NUM_KINDS)
    {
        SCOPED_TRACE(GetNumKindInfo(kind).m_name);
        EXPECT_EQ("NULL", RunNumericFn<ETAbsFn>(kind, {{kind, nullptr}}));
        EXPECT_EQ("NULL", RunSign(kind, nullptr));
    }
}

// A refused ABS leaves the output as it was.
TEST(ETAbsFnTest, RangeErrorLeavesTheOutputUntouched)
{
    ETScalarFnCall call;
    // The magnitude of INT32_MIN is 2147483648, one more than an int can hold, so this call has to
    // fail.
    call.Value<int>(SQL_INTEGER, INT32_MIN);
    SharedPtr<ETValueExpr> node(new ETAbsFn<int>(call.Types(), call.TakeArguments()));
    node->Open();
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_INTEGER);
    // The request's buffer is filled with 42 before the call. A result written ahead of the range
    // check would replace it.
    ETDataRequest request(type.Get(), false);
    *static_cast<int*>(request.GetSqlData()->GetBuffer()) = 42;
    EXPECT_THROW(node->RetrieveData(request), SESqlErrorException);
    // EXPECT_THROW has caught the exception, so the request is still alive and its buffer can be
    // read.
    EXPECT_EQ(42, *static_cast<int*>(request.GetSqlData()->GetBuffer()));
}

} // namespace
