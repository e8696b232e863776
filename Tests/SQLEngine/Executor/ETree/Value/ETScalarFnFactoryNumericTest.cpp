// The factory's numeric branch: each function and result type builds the instance over the
// value type the result type selects (SIGN by SQL type, so unsigned integers take the signed
// instance), and the node it builds computes; other result types are refused.
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETAbsFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCeilingFn.h"
#include "SQLEngine/Executor/ETree/Value/ETFloorFn.h"
#include "SQLEngine/Executor/ETree/Value/ETModFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRoundFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETSignFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTruncateFn.h"
#include "DSI/Client/DSIColumnMetadata.h"

#include "Executor/ETree/Value/ETNumericFnTestSupport.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETNumericFnTest;
using Varav::Tests::ETValueTest::CatchETError;

namespace
{

// Crosses a table of numeric scalar functions with a table of result types and checks what the
// factory makes of each pair. MakeCall builds the algebra node and MakeArguments the argument
// list, and the factory turns the two into a value node. One test identifies the node's class
// through IsInstance, the next reads its value through ReadNumOutcome, and the last swaps in
// non-numeric result types and checks the error. Covering another function takes a row in the
// first table and a case in IsInstance.
struct FunctionInfo
{
    SEScalarFnID m_id;
    const char* m_name;
    const char* m_logString;
    int m_arity;        // 1, or 2
    bool m_digits;      // the second argument is an INTEGER digit count
    const char* m_line; // of the type error
};

// The last column is compared as text with the third parameter of the type error, so it has to
// follow the factory whenever that value changes there.
const FunctionInfo FUNCTIONS[] = {
    {SE_SCALAR_FN_ABS, "ABS", "ETAbsFn", 1, false, "233"},
    {SE_SCALAR_FN_CEILING, "CEILING", "ETCeilingFn", 1, false, "269"},
    {SE_SCALAR_FN_FLOOR, "FLOOR", "ETFloorFn", 1, false, "372"},
    {SE_SCALAR_FN_MOD, "MOD", "ETModFn", 2, false, "602"},
    {SE_SCALAR_FN_ROUND, "ROUND", "ETRoundFn", 2, true, "671"},
    {SE_SCALAR_FN_TRUNCATE, "TRUNCATE", "ETTruncateFn", 2, true, "741"},
    {SE_SCALAR_FN_SIGN, "SIGN", "ETSignFn", 1, false, "691"},
};

// Two instance columns are needed because the arguments follow m_instance even for SIGN. An
// unsigned SQL_INTEGER row hands SIGN an unsigned argument and still expects the int instance.
struct ResultTypeCase
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    NumKind m_instance;     // the value type ABS ... TRUNCATE are built over
    NumKind m_signInstance; // the value type SIGN is built over
};

// The two instance columns differ in the four unsigned rows and agree everywhere else. SQL_FLOAT
// shares the DOUBLE instance with SQL_DOUBLE, while SQL_REAL has its own.
const ResultTypeCase RESULT_TYPES[] = {
    {SQL_NUMERIC, false, NumKind::EXACT, NumKind::EXACT},
    {SQL_DECIMAL, false, NumKind::EXACT, NumKind::EXACT},
    {SQL_TINYINT, false, NumKind::TINYINT, NumKind::TINYINT},
    {SQL_TINYINT, true, NumKind::UTINYINT, NumKind::TINYINT},
    {SQL_SMALLINT, false, NumKind::SMALLINT, NumKind::SMALLINT},
    {SQL_SMALLINT, true, NumKind::USMALLINT, NumKind::SMALLINT},
    {SQL_INTEGER, false, NumKind::INTEGER, NumKind::INTEGER},
    {SQL_INTEGER, true, NumKind::UINTEGER, NumKind::INTEGER},
    {SQL_BIGINT, false, NumKind::BIGINT, NumKind::BIGINT},
    {SQL_BIGINT, true, NumKind::UBIGINT, NumKind::BIGINT},
    {SQL_REAL, false, NumKind::REAL, NumKind::REAL},
    {SQL_FLOAT, false, NumKind::DOUBLE, NumKind::DOUBLE},
    {SQL_DOUBLE, false, NumKind::DOUBLE, NumKind::DOUBLE},
};

// The algebra node of a call with the result type; the expected types are the result type
// (twice for MOD), then INTEGER for a digit count.
SharedPtr<AEScalarFn> MakeCall(const FunctionInfo& in_function, int16_t in_sqlType, bool in_isUnsigned)
{
    // The vector holds raw pointers, so each type is detached from its AutoPtr; nothing in this
    // function deletes them afterwards.
    std::vector<SqlTypeMetadata*> expected;
    expected.push_back(MakeScalarTestType(in_sqlType, in_isUnsigned).Detach());
    if (2 == in_function.m_arity)
    {
        expected.push_back(in_function.m_digits ? MakeScalarTestType(SQL_INTEGER).Detach()
                                                : MakeScalarTestType(in_sqlType, in_isUnsigned).Detach());
    }
    // The column metadata and the argument list stay empty here, because the factory receives the
    // real arguments as a separate parameter.
    return SharedPtr<AEScalarFn>(new AEScalarFn(
        varav_wstring(in_function.m_name), in_function.m_id, MakeScalarTestType(in_sqlType, in_isUnsigned),
        AutoPtr<Varav::DSI::DSIColumnMetadata>(), AutoPtr<AEValueList>(), expected));
}

// Whether the node is the function's class over the kind's value type.
bool IsInstance(SEScalarFnID in_id, NumKind in_kind, ETValueExpr* in_node)
{
    // SIGN is kept out of the generic lambda below, which names its class templates with whatever
    // value type the kind selects, unsigned ones included.
    if (SE_SCALAR_FN_SIGN == in_id)
    {
        // SIGN's instances are the signed ones; the unsigned kinds never reach here.
        switch (in_kind)
        {
        case NumKind::EXACT:
            return nullptr != dynamic_cast<ETSignFn<ZOVExactNumericType>*>(in_node);
        case NumKind::TINYINT:
            return nullptr != dynamic_cast<ETSignFn<signed char>*>(in_node);
        case NumKind::SMALLINT:
            return nullptr != dynamic_cast<ETSignFn<short>*>(in_node);
        case NumKind::INTEGER:
            return nullptr != dynamic_cast<ETSignFn<int>*>(in_node);
        case NumKind::BIGINT:
            return nullptr != dynamic_cast<ETSignFn<long long>*>(in_node);
        case NumKind::REAL:
            return nullptr != dynamic_cast<ETSignFn<float>*>(in_node);
        case NumKind::DOUBLE:
            return nullptr != dynamic_cast<ETSignFn<double>*>(in_node);
        default:
            return false;
        }
    }
    // The lambda runs with a tag that carries the kind's C++ type, which turns the runtime kind
    // into a template argument. The cast succeeds when both the class template and the value type
    // match: an ETAbsFn<int> is not an ETAbsFn<unsigned int>.
    return WithNumType(in_kind,
                       [&](auto in_tag)
                       {
                           using T = typename decltype(in_tag)::Type;
                           switch (in_id)
                           {
                           case SE_SCALAR_FN_ABS:
                               return nullptr != dynamic_cast<ETAbsFn<T>*>(in_node);
                           case SE_SCALAR_FN_CEILING:
                               return nullptr != dynamic_cast<ETCeilingFn<T>*>(in_node);
                           case SE_SCALAR_FN_FLOOR:
                               return nullptr != dynamic_cast<ETFloorFn<T>*>(in_node);
                           case SE_SCALAR_FN_MOD:
                               return nullptr != dynamic_cast<ETModFn<T>*>(in_node);
                           case SE_SCALAR_FN_ROUND:
                               return nullptr != dynamic_cast<ETRoundFn<T>*>(in_node);
                           case SE_SCALAR_FN_TRUNCATE:
                               return nullptr != dynamic_cast<ETTruncateFn<T>*>(in_node);
                           // A function added to FUNCTIONS without a case here ends up false and
                           // fails the test, so it cannot slip through unchecked.
                           default:
                               return false;
                           }
                       });
}

// The arguments of a call over the kind: 7 (and 2 for MOD and the digit counts).
AutoPtr<ETValueList> MakeArguments(const FunctionInfo& in_function, NumKind in_kind)
{
    ETScalarFnCall call;
    // Both 7 and 2 fit a signed one-byte integer, the narrowest kind in the table, so the same
    // literals serve every row.
    AddNumArg(call, {in_kind, "7"});
    if (2 == in_function.m_arity)
    {
        // The digit count stays INTEGER whatever the kind, in step with the expected type that
        // MakeCall adds. For MOD the second argument has the kind of the first.
        AddNumArg(call, {in_function.m_digits ? NumKind::INTEGER : in_kind, "2"});
    }
    return call.TakeArguments();
}

// Runs 7 functions over 13 result types, 91 nodes in all, and looks at their class and shape
// without evaluating them.
TEST(ETScalarFnFactoryNumericTest, EachFunctionAndResultTypeBuildsItsInstance)
{
    for (const FunctionInfo& function : FUNCTIONS)
    {
        for (const ResultTypeCase& type : RESULT_TYPES)
        {
            // The kind names the class to expect, not the argument: SIGN over unsigned SQL_BIGINT
            // gets a UBIGINT argument and must come back as ETSignFn<long long>.
            const NumKind kind = (SE_SCALAR_FN_SIGN == function.m_id) ? type.m_signInstance : type.m_instance;
            SCOPED_TRACE(std::string(function.m_name) + " returning " +
                         GetNumKindInfo(type.m_instance).m_name + " (SQL type " +
                         std::to_string(type.m_sqlType) + ")");
            SharedPtr<AEScalarFn> call = MakeCall(function, type.m_sqlType, type.m_isUnsigned);
            SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(
                call.Get(), nullptr, MakeArguments(function, type.m_instance)));
            // ASSERT rather than EXPECT, since the checks that follow dereference the node.
            ASSERT_NE(nullptr, node.Get());
            EXPECT_TRUE(IsInstance(function.m_id, kind, node.Get()));
            // The log string is the same for each value type of a function, so it confirms the
            // class while IsInstance above tells the instances apart.
            EXPECT_EQ(function.m_logString, node->GetLogString().GetAsUTF8());
            EXPECT_EQ(static_cast<uint32_t>(function.m_arity), node->GetChildCount());
        }
    }
}

// The built nodes compute: ABS(7) = 7, CEILING and FLOOR of 7 = 7, MOD(7, 2) = 1, ROUND(7, 2)
// = TRUNCATE(7, 2) = 7, SIGN(7) = 1, read in the instance's own type.
TEST(ETScalarFnFactoryNumericTest, BuiltNodesCompute)
{
    for (const FunctionInfo& function : FUNCTIONS)
    {
        // One text serves all 13 result types, so integers, floating point and exact numerics must
        // all read back as the same digits. MOD gives 1 because 7 = 3 x 2 + 1.
        const std::string expected = (SE_SCALAR_FN_MOD == function.m_id)    ? "1"
                                     : (SE_SCALAR_FN_SIGN == function.m_id) ? "1"
                                                                            : "7";
        for (const ResultTypeCase& type : RESULT_TYPES)
        {
            const NumKind kind = (SE_SCALAR_FN_SIGN == function.m_id) ? type.m_signInstance : type.m_instance;
            SCOPED_TRACE(std::string(function.m_name) + " returning " +
                         GetNumKindInfo(type.m_instance).m_name);
            SharedPtr<AEScalarFn> call = MakeCall(function, type.m_sqlType, type.m_isUnsigned);
            SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(
                call.Get(), nullptr, MakeArguments(function, type.m_instance)));
            // The value is read in the type of the node's instance rather than of its argument, so
            // SIGN over an unsigned row is read as a signed number. T and the kind passed on come
            // from the same variable and cannot disagree.
            const std::string outcome = WithNumType(kind,
                                                    [&](auto in_tag)
                                                    {
                                                        using T = typename decltype(in_tag)::Type;
                                                        return ReadNumOutcome<T>(node.Get(), kind, 38, 0);
                                                    });
            EXPECT_EQ(expected, outcome);
        }
    }
}

TEST(ETScalarFnFactoryNumericTest, OtherResultTypesAreRefused)
{
    struct Refusal
    {
        int16_t m_sqlType;
        const char* m_typeName;
    };
    const Refusal refusals[] = {
        {SQL_VARCHAR, "SQL_VARCHAR"},     {SQL_WCHAR, "SQL_WCHAR"},         {SQL_BIT, "SQL_BIT"},
        {SQL_TYPE_DATE, "SQL_TYPE_DATE"}, {SQL_VARBINARY, "SQL_VARBINARY"},
    };
    for (const FunctionInfo& function : FUNCTIONS)
    {
        for (const Refusal& refusal : refusals)
        {
            SCOPED_TRACE(std::string(function.m_name) + " returning " + refusal.m_typeName);
            // The refused type becomes the result type and also the expected type of the
            // arguments, apart from the digit count. The arguments really passed are INTEGER
            // nodes.
            SharedPtr<AEScalarFn> call = MakeCall(function, refusal.m_sqlType, false);
            // The node is created and released inside the lambda, so a factory that wrongly
            // accepts the type leaks nothing and shows up as m_thrown being false.
            const auto error = CatchETError(
                [&]
                {
                    SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(
                        call.Get(), nullptr, MakeArguments(function, NumKind::INTEGER)));
                });
            // Without an exception the remaining fields describe no error, so the test stops here.
            ASSERT_TRUE(error.m_thrown);
            EXPECT_EQ("HY004", error.m_sqlState);
            EXPECT_EQ("InvalidSqlDataType", error.m_key);
            // The parameters are the refused result type, the factory's path and the function's
            // own line text. The outer parentheses stop the preprocessor from splitting the braced
            // list at its commas.
            EXPECT_EQ((std::vector<std::string>{refusal.m_typeName, "ETree/Value/ETScalarFnFactory",
                                                function.m_line}),
                      error.m_params);
        }
    }
}

} // namespace
