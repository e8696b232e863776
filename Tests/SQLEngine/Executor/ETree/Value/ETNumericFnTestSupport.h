// Running a numeric scalar-function node over arguments written as text, reading the outcome as
// text: "NULL", the value ("-7", "12.50", "-0", "NaN", "1.5"), or the error ("22003
// ScalarFnRangeError ABS"). The value type of each argument and of the result is named by a
// NumKind, which also gives the SQL type and sign the factory would see.
//
//     RunNumericFn<ETAbsFn>(NumKind::INTEGER, {{NumKind::INTEGER, "-7"}})  ->  "7"
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNTESTSUPPORT_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETNumericFnTest
{

using namespace Varav::Tests::ETScalarFnTest;
using Support::ZOVExactNumericType;

enum class NumKind
{
    EXACT,
    TINYINT,
    UTINYINT,
    SMALLINT,
    USMALLINT,
    INTEGER,
    UINTEGER,
    BIGINT,
    UBIGINT,
    REAL,
    DOUBLE
};

// Every kind, for the cases each type must meet alike (NULL in, NULL out).
constexpr NumKind ALL_NUM_KINDS[] = {NumKind::EXACT,    NumKind::TINYINT,   NumKind::UTINYINT,
                                     NumKind::SMALLINT, NumKind::USMALLINT, NumKind::INTEGER,
                                     NumKind::UINTEGER, NumKind::BIGINT,    NumKind::UBIGINT,
                                     NumKind::REAL,     NumKind::DOUBLE};

struct NumKindInfo
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    const char* m_name;
};

inline NumKindInfo GetNumKindInfo(NumKind in_kind)
{
    switch (in_kind)
    {
    case NumKind::EXACT:
        return {SQL_NUMERIC, false, "NUMERIC"};
    case NumKind::TINYINT:
        return {SQL_TINYINT, false, "TINYINT"};
    case NumKind::UTINYINT:
        return {SQL_TINYINT, true, "TINYINT UNSIGNED"};
    case NumKind::SMALLINT:
        return {SQL_SMALLINT, false, "SMALLINT"};
    case NumKind::USMALLINT:
        return {SQL_SMALLINT, true, "SMALLINT UNSIGNED"};
    case NumKind::INTEGER:
        return {SQL_INTEGER, false, "INTEGER"};
    case NumKind::UINTEGER:
        return {SQL_INTEGER, true, "INTEGER UNSIGNED"};
    case NumKind::BIGINT:
        return {SQL_BIGINT, false, "BIGINT"};
    case NumKind::UBIGINT:
        return {SQL_BIGINT, true, "BIGINT UNSIGNED"};
    case NumKind::REAL:
        return {SQL_REAL, false, "REAL"};
    case NumKind::DOUBLE:
    default:
        return {SQL_DOUBLE, false, "DOUBLE"};
    }
}

template <class T> struct NumTypeTag
{
    using Type = T;
};

// Calls in_visit with the tag of the C++ type that holds values of the kind.
template <class Visit> auto WithNumType(NumKind in_kind, Visit in_visit)
{
    switch (in_kind)
    {
    case NumKind::EXACT:
        return in_visit(NumTypeTag<ZOVExactNumericType>());
    case NumKind::TINYINT:
        return in_visit(NumTypeTag<signed char>());
    case NumKind::UTINYINT:
        return in_visit(NumTypeTag<unsigned char>());
    case NumKind::SMALLINT:
        return in_visit(NumTypeTag<short>());
    case NumKind::USMALLINT:
        return in_visit(NumTypeTag<unsigned short>());
    case NumKind::INTEGER:
        return in_visit(NumTypeTag<int>());
    case NumKind::UINTEGER:
        return in_visit(NumTypeTag<unsigned int>());
    case NumKind::BIGINT:
        return in_visit(NumTypeTag<long long>());
    case NumKind::UBIGINT:
        return in_visit(NumTypeTag<unsigned long long>());
    case NumKind::REAL:
        return in_visit(NumTypeTag<float>());
    case NumKind::DOUBLE:
    default:
        return in_visit(NumTypeTag<double>());
    }
}

// A value of T from its text: decimal integers, strtod's forms ("nan", "inf", "-0.0"), exact
// decimal text.
template <class T> T ParseNumber(const std::string& in_text)
{
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        return ZOVExactNumericType(in_text, true);
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        return static_cast<T>(std::strtod(in_text.c_str(), nullptr));
    }
    else if constexpr (std::is_signed<T>::value)
    {
        return static_cast<T>(std::strtoll(in_text.c_str(), nullptr, 10));
    }
    else
    {
        return static_cast<T>(std::strtoull(in_text.c_str(), nullptr, 10));
    }
}

// The text of a value: integers in decimal, floating values with 17 (double) or 9 (float)
// significant digits, "-0" for negative zero and "NaN" for every NaN; exact values with their
// scale ("12.50").
template <class T> std::string FormatNumber(const T& in_value)
{
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        return in_value.ToString(true);
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        if (std::isnan(in_value))
        {
            return "NaN";
        }
        char text[64];
        std::snprintf(text, sizeof(text), std::is_same<T, float>::value ? "%.9g" : "%.17g",
                      static_cast<double>(in_value));
        return text;
    }
    else if constexpr (std::is_signed<T>::value)
    {
        return std::to_string(static_cast<long long>(in_value));
    }
    else
    {
        return std::to_string(static_cast<unsigned long long>(in_value));
    }
}

// One argument: its kind and its value as text, or NULL.
struct NumArg
{
    NumKind m_kind;
    const char* m_text; // nullptr: NULL
};

inline void AddNumArg(ETScalarFnCall& io_call, const NumArg& in_arg)
{
    const NumKindInfo info = GetNumKindInfo(in_arg.m_kind);
    if (nullptr == in_arg.m_text)
    {
        io_call.Null(info.m_sqlType, info.m_isUnsigned);
        return;
    }
    const std::string text = in_arg.m_text;
    WithNumType(in_arg.m_kind,
                [&](auto in_tag)
                {
                    using T = typename decltype(in_tag)::Type;
                    io_call.Value<T>(info.m_sqlType, ParseNumber<T>(text), info.m_isUnsigned);
                    return 0;
                });
}

// The result type of a kind; an exact one gets the precision and scale given.
inline AutoPtr<SqlTypeMetadata> MakeNumResultType(NumKind in_kind, int16_t in_precision, int16_t in_scale)
{
    const NumKindInfo info = GetNumKindInfo(in_kind);
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(info.m_sqlType, info.m_isUnsigned);
    if (NumKind::EXACT == in_kind)
    {
        type->SetPrecision(in_precision);
        type->SetScale(in_scale);
    }
    return type;
}

// Error outcome: "SQLSTATE key param...".
inline std::string FormatNumError(const Varav::Tests::ETValueTest::CaughtETError& in_error)
{
    std::string text = in_error.m_sqlState + " " + in_error.m_key;
    for (const std::string& param : in_error.m_params)
    {
        text += " " + param;
    }
    return text;
}

// Reads one value of the node into a result of the kind (exact: NUMERIC(in_precision,
// in_scale)), as text.
template <class T>
std::string ReadNumOutcome(ETValueExpr* in_node, NumKind in_resultKind, int16_t in_precision,
                           int16_t in_scale)
{
    ETScalarFnResult result;
    const Varav::Tests::ETValueTest::CaughtETError error = Varav::Tests::ETValueTest::CatchETError(
        [&]
        {
            result = ETScalarFnCall::Read(in_node, MakeNumResultType(in_resultKind, in_precision, in_scale));
        });
    if (error.m_thrown)
    {
        return FormatNumError(error);
    }
    if (result.m_isNull)
    {
        return "NULL";
    }
    if (1 != result.m_calls)
    {
        return "more than one call";
    }
    return FormatNumber(result.As<T>());
}

// Builds Fn over the result kind's value type from the arguments, reads one value, and answers
// its text.
template <template <class> class Fn>
std::string RunNumericFn(NumKind in_resultKind, const std::vector<NumArg>& in_args, int16_t in_precision = 38,
                         int16_t in_scale = 0)
{
    ETScalarFnCall call;
    for (const NumArg& arg : in_args)
    {
        AddNumArg(call, arg);
    }
    return WithNumType(in_resultKind,
                       [&](auto in_tag)
                       {
                           using T = typename decltype(in_tag)::Type;
                           SharedPtr<ETValueExpr> node(new Fn<T>(call.Types(), call.TakeArguments()));
                           return ReadNumOutcome<T>(node.Get(), in_resultKind, in_precision, in_scale);
                       });
}

} // namespace ETNumericFnTest
} // namespace Tests
} // namespace Varav

#endif
