// Which node the arithmetic factory builds for an operator and its types, what it refuses, and
// that the data engine's functors come first.
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/DSIExt/DSIExtUnaryValueFunctor.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETDatetimeFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmeticInstances.h"
#include "Common/ScopedPlatform.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <typeinfo>

namespace Varav
{
namespace Tests
{
namespace ETArithmeticTest
{
namespace ETArithmeticExprFactoryTestCases
{

using ETValueTest::CatchETError;
using ETValueTest::CaughtETError;
using ETValueTest::MakeType;
using ETValueTest::TestValue;
using Support::ZOVDate;
using Support::ZOVDaySecondInterval;
using Support::ZOVExactNumericType;
using Support::ZOVHourSecondInterval;
using Support::ZOVSingleFieldInterval;
using Support::ZOVTimestamp;
using Support::ZOVYearMonthInterval;

// Checks the arithmetic factory first by what it builds and then by what the built nodes compute.
// A table pairs each request with the exact node class and log text, or with the key and
// parameters of the refusal, and one test runs it while watching the operands' reference counts.
// The later tests evaluate nodes on real values: every numeric type, character concatenation, and
// dates, timestamps and intervals. A small functor factory that counts its calls shows that the
// data engine is asked first and that the built-in node is used when it declines.
template <class F> const std::type_info* Binary()
{
    // The type_info object that typeid refers to lives until the program ends, so its address can
    // be kept in a constant table.
    return &typeid(ETBinaryArithmeticExprT<F>);
}

// One functor template serves every negation in the table, so the value type alone names the node
// class.
template <class T> const std::type_info* Negation()
{
    return &typeid(ETUnaryArithmeticExprT<ETNegateFunctorT<T>>);
}

// The rows with this key list the left type, the right type and the operation in words, in that
// order.
const char* const kBinaryTypes = "InvalidBinaryArithmeticOperandType";
// Used by the negation rows, whose parameters are the operand's SQL type name and the word
// "negation".
const char* const kOperandType = "InvalidArithmeticOperandType";
// Expected for GUID operands, which are refused with another key than BIT or BINARY operands.
const char* const kSqlDataType = "InvalidSqlDataType";
// Expected for an unsigned negation, an operator code out of range and a null operand. No
// parameters are compared for it.
const char* const kInvalidArgument = "InvalidArgument";

// One request: the operator, the result type (and its sign) and the operand types (negation:
// the left one alone). Either the node's class and log string, or the refusal's key and its
// first parameters (operand types by their TYPE_NAME, a negated type by its SQL type name).
struct FactoryCase
{
    const char* m_name;
    // Also picks the entry point: SE_ARITH_EXPR_NEGATE goes to MakeNewUnaryExpr and every other
    // code to MakeNewBinaryExpr.
    SEArithmeticExprType m_operator;
    // Passed for binary operators only; a negation is built from the left type alone.
    int16_t m_resultType;
    // Applied to the result type and to the left operand's type. The right operand's type is made
    // without it.
    bool m_isUnsigned;
    int16_t m_leftType;
    // Rows for negation put 0 here, and the test then makes no type from it.
    int16_t m_rightType;
    // Null marks a row that expects a refusal, so this field decides which half of the test runs.
    const std::type_info* m_node;
    // Compared only when a node is expected; null in the refusal rows.
    const char* m_log;
    const char* m_errorKey;
    // May be shorter than the real parameter list, since only the entries given here are compared.
    // An empty list checks the key alone.
    std::vector<std::string> m_params;
};

typedef ZOVExactNumericType Exact;

const char* const kAdd = "ETBinaryArithmeticExpr +";
const char* const kSubtract = "ETBinaryArithmeticExpr -";
const char* const kMultiply = "ETBinaryArithmeticExpr *";
// The C++ escape stands for one backslash, so the division's log text ends in a single backslash
// and not in a slash.
const char* const kDivide = "ETBinaryArithmeticExpr \\";
const char* const kNegate = "ETUnaryArithmeticExpr - (unary)";

// clang-format off
const FactoryCase kFactoryCases[] = {
    {"INTEGER + INTEGER", SE_ARITH_EXPR_ADD, SQL_INTEGER, false, SQL_INTEGER, SQL_INTEGER,
     Binary<ETAddFunctorT<int, int, int>>(), kAdd, nullptr, {}},
    {"INTEGER + INTEGER, unsigned result", SE_ARITH_EXPR_ADD, SQL_INTEGER, true, SQL_INTEGER, SQL_INTEGER,
     Binary<ETAddFunctorT<unsigned int, unsigned int, unsigned int>>(), kAdd, nullptr, {}},
    {"TINYINT - TINYINT", SE_ARITH_EXPR_SUBTRACT, SQL_TINYINT, false, SQL_TINYINT, SQL_TINYINT,
     Binary<ETSubtractFunctorT<signed char, signed char, signed char>>(), kSubtract, nullptr, {}},
    {"BIGINT * BIGINT, unsigned", SE_ARITH_EXPR_MULTIPLY, SQL_BIGINT, true, SQL_BIGINT, SQL_BIGINT,
     Binary<ETMultiplyFunctorT<unsigned long long, unsigned long long, unsigned long long>>(), kMultiply, nullptr,
     {}},
    {"SMALLINT / SMALLINT", SE_ARITH_EXPR_DIVIDE, SQL_SMALLINT, false, SQL_SMALLINT, SQL_SMALLINT,
     Binary<ETDivideFunctorT<short, short, short>>(), kDivide, nullptr, {}},
    {"FLOAT / FLOAT is a double division", SE_ARITH_EXPR_DIVIDE, SQL_FLOAT, false, SQL_FLOAT, SQL_FLOAT,
     Binary<ETDivideFloatFunctorT<double>>(), kDivide, nullptr, {}},
    {"DOUBLE + FLOAT", SE_ARITH_EXPR_ADD, SQL_DOUBLE, false, SQL_DOUBLE, SQL_FLOAT,
     Binary<ETAddFunctorT<double, double, double>>(), kAdd, nullptr, {}},
    {"REAL / REAL", SE_ARITH_EXPR_DIVIDE, SQL_REAL, false, SQL_REAL, SQL_REAL, Binary<ETDivideFloatFunctorT<float>>(),
     kDivide, nullptr, {}},
    {"DECIMAL / DECIMAL", SE_ARITH_EXPR_DIVIDE, SQL_DECIMAL, false, SQL_DECIMAL, SQL_DECIMAL,
     Binary<ETDivideExactNumericFunctor>(), kDivide, nullptr, {}},
    {"NUMERIC * DECIMAL", SE_ARITH_EXPR_MULTIPLY, SQL_NUMERIC, false, SQL_NUMERIC, SQL_DECIMAL,
     Binary<ETMultiplyFunctorT<Exact, Exact, Exact>>(), kMultiply, nullptr, {}},
    {"-SMALLINT", SE_ARITH_EXPR_NEGATE, SQL_SMALLINT, false, SQL_SMALLINT, 0, Negation<short>(), kNegate, nullptr,
     {}},
    {"-DECIMAL", SE_ARITH_EXPR_NEGATE, SQL_DECIMAL, false, SQL_DECIMAL, 0, Negation<Exact>(), kNegate, nullptr, {}},
    {"-SMALLINT, unsigned", SE_ARITH_EXPR_NEGATE, SQL_SMALLINT, true, SQL_SMALLINT, 0, nullptr, nullptr,
     kInvalidArgument, {}},
    {"CHAR + VARCHAR", SE_ARITH_EXPR_ADD, SQL_VARCHAR, false, SQL_CHAR, SQL_VARCHAR, Binary<ETAddCharFunctor>(), kAdd,
     nullptr, {}},
    {"WCHAR + WVARCHAR", SE_ARITH_EXPR_ADD, SQL_WVARCHAR, false, SQL_WCHAR, SQL_WVARCHAR,
     Binary<ETAddWCharFunctor>(), kAdd, nullptr, {}},
    {"VARCHAR + WVARCHAR", SE_ARITH_EXPR_ADD, SQL_VARCHAR, false, SQL_VARCHAR, SQL_WVARCHAR,
     Binary<ETAddCharFunctor>(), kAdd, nullptr, {}},
    {"VARCHAR - VARCHAR", SE_ARITH_EXPR_SUBTRACT, SQL_VARCHAR, false, SQL_VARCHAR, SQL_VARCHAR, nullptr, nullptr,
     kBinaryTypes, {"VARCHAR", "VARCHAR", "subtraction"}},
    {"-VARCHAR", SE_ARITH_EXPR_NEGATE, SQL_VARCHAR, false, SQL_VARCHAR, 0, nullptr, nullptr, kOperandType,
     {"SQL_VARCHAR", "negation"}},
    {"VARCHAR + INTEGER", SE_ARITH_EXPR_ADD, SQL_VARCHAR, false, SQL_VARCHAR, SQL_INTEGER, nullptr, nullptr,
     kBinaryTypes, {"VARCHAR", "INTEGER", "addition"}},
    {"BIT + BIT", SE_ARITH_EXPR_ADD, SQL_BIT, false, SQL_BIT, SQL_BIT, nullptr, nullptr, kBinaryTypes,
     {"BIT", "BIT", "addition"}},
    {"-BIT", SE_ARITH_EXPR_NEGATE, SQL_BIT, false, SQL_BIT, 0, nullptr, nullptr, kOperandType,
     {"SQL_BIT", "negation"}},
    {"BINARY * BINARY", SE_ARITH_EXPR_MULTIPLY, SQL_BINARY, false, SQL_BINARY, SQL_BINARY, nullptr, nullptr,
     kBinaryTypes, {"BINARY", "BINARY", "multiplication"}},
    {"GUID + GUID", SE_ARITH_EXPR_ADD, SQL_GUID, false, SQL_GUID, SQL_GUID, nullptr, nullptr, kSqlDataType,
     {"SQL_GUID", "ETree/Value/ETArithmeticExprFactory"}},
    {"TIME + TIME", SE_ARITH_EXPR_ADD, SQL_TYPE_TIME, false, SQL_TYPE_TIME, SQL_TYPE_TIME, nullptr, nullptr,
     kBinaryTypes, {"TYPE_TIME", "TYPE_TIME", "addition"}},
    {"-TIME", SE_ARITH_EXPR_NEGATE, SQL_TYPE_TIME, false, SQL_TYPE_TIME, 0, nullptr, nullptr, kOperandType,
     {"SQL_TYPE_TIME", "negation"}},
    // The right operand must hold the left one's value type.
    {"INTEGER + DOUBLE", SE_ARITH_EXPR_ADD, SQL_INTEGER, false, SQL_INTEGER, SQL_DOUBLE, nullptr, nullptr,
     kBinaryTypes, {"INTEGER", "DOUBLE", "addition"}},
    {"BIGINT / INTEGER", SE_ARITH_EXPR_DIVIDE, SQL_BIGINT, false, SQL_BIGINT, SQL_INTEGER, nullptr, nullptr,
     kBinaryTypes, {"BIGINT", "INTEGER", "division"}},
    {"DECIMAL - REAL", SE_ARITH_EXPR_SUBTRACT, SQL_DECIMAL, false, SQL_DECIMAL, SQL_REAL, nullptr, nullptr,
     kBinaryTypes, {"DECIMAL", "REAL", "subtraction"}},
    {"INTEGER * VARCHAR", SE_ARITH_EXPR_MULTIPLY, SQL_INTEGER, false, SQL_INTEGER, SQL_VARCHAR, nullptr, nullptr,
     kBinaryTypes, {"INTEGER", "VARCHAR", "multiplication"}},
    {"an operator code out of range", static_cast<SEArithmeticExprType>(5), SQL_INTEGER, false, SQL_INTEGER,
     SQL_INTEGER, nullptr, nullptr, kInvalidArgument, {}},
    // Dates and timestamps: the date or timestamp is always the node's left operand.
    {"DATE + INTEGER", SE_ARITH_EXPR_ADD, SQL_TYPE_DATE, false, SQL_TYPE_DATE, SQL_INTEGER,
     Binary<ETAddFunctorT<ZOVDate, ZOVDate, int>>(), kAdd, nullptr, {}},
    {"INTEGER + DATE", SE_ARITH_EXPR_ADD, SQL_TYPE_DATE, false, SQL_INTEGER, SQL_TYPE_DATE,
     Binary<ETAddFunctorT<ZOVDate, ZOVDate, int>>(), kAdd, nullptr, {}},
    {"DATE - DATE is a number of days", SE_ARITH_EXPR_SUBTRACT, SQL_DOUBLE, false, SQL_TYPE_DATE, SQL_TYPE_DATE,
     Binary<ETSubtractFunctorT<double, ZOVDate, ZOVDate>>(), kSubtract, nullptr, {}},
    {"TIMESTAMP + INTERVAL DAY TO SECOND", SE_ARITH_EXPR_ADD, SQL_TYPE_TIMESTAMP, false, SQL_TYPE_TIMESTAMP,
     SQL_INTERVAL_DAY_TO_SECOND, Binary<ETAddFunctorT<ZOVTimestamp, ZOVTimestamp, ZOVDaySecondInterval>>(), kAdd,
     nullptr, {}},
    {"INTERVAL MONTH + TIMESTAMP", SE_ARITH_EXPR_ADD, SQL_TYPE_TIMESTAMP, false, SQL_INTERVAL_MONTH,
     SQL_TYPE_TIMESTAMP, Binary<ETAddFunctorT<ZOVTimestamp, ZOVTimestamp, ZOVSingleFieldInterval>>(), kAdd,
     nullptr, {}},
    {"TIMESTAMP - DATE reads the date as a date", SE_ARITH_EXPR_SUBTRACT, SQL_DOUBLE, false, SQL_TYPE_TIMESTAMP,
     SQL_TYPE_DATE, Binary<ETSubtractFunctorT<double, ZOVTimestamp, ZOVDate>>(), kSubtract, nullptr, {}},
    {"DATE + INTERVAL DAY", SE_ARITH_EXPR_ADD, SQL_TYPE_DATE, false, SQL_TYPE_DATE, SQL_INTERVAL_DAY, nullptr,
     nullptr, kBinaryTypes, {"TYPE_DATE"}},
    {"DATE * INTEGER", SE_ARITH_EXPR_MULTIPLY, SQL_TYPE_DATE, false, SQL_TYPE_DATE, SQL_INTEGER, nullptr, nullptr,
     kBinaryTypes, {"TYPE_DATE", "INTEGER", "multiplication"}},
    {"TIME + INTEGER", SE_ARITH_EXPR_ADD, SQL_TYPE_TIME, false, SQL_TYPE_TIME, SQL_INTEGER, nullptr, nullptr,
     kBinaryTypes, {"TYPE_TIME", "INTEGER", "addition"}},
    // A timestamp result is tested before a date result: a DATE on the left does not take the
    // request to the date branch.
    {"DATE + INTEGER, TIMESTAMP result", SE_ARITH_EXPR_ADD, SQL_TYPE_TIMESTAMP, false, SQL_TYPE_DATE, SQL_INTEGER,
     nullptr, nullptr, kBinaryTypes, {"TYPE_DATE", "INTEGER", "addition"}},
    {"-DATE", SE_ARITH_EXPR_NEGATE, SQL_TYPE_DATE, false, SQL_TYPE_DATE, 0, Negation<ZOVDate>(), kNegate, nullptr,
     {}},
    {"-TIMESTAMP", SE_ARITH_EXPR_NEGATE, SQL_TYPE_TIMESTAMP, false, SQL_TYPE_TIMESTAMP, 0, Negation<ZOVTimestamp>(),
     kNegate, nullptr, {}},
    // Intervals: the interval is always the node's left operand.
    {"INTERVAL YEAR TO MONTH + INTERVAL YEAR TO MONTH", SE_ARITH_EXPR_ADD, SQL_INTERVAL_YEAR_TO_MONTH, false,
     SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH,
     Binary<ETAddFunctorT<ZOVYearMonthInterval, ZOVYearMonthInterval, ZOVYearMonthInterval>>(), kAdd, nullptr,
     {}},
    {"INTERVAL DAY TO SECOND + INTERVAL DAY TO SECOND", SE_ARITH_EXPR_ADD, SQL_INTERVAL_DAY_TO_SECOND, false,
     SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_DAY_TO_SECOND,
     Binary<ETAddIntervalSecondFunctorT<ZOVDaySecondInterval, ZOVDaySecondInterval, ZOVDaySecondInterval>>(),
     kAdd, nullptr, {}},
    {"INTERVAL DAY * INTEGER", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_DAY, false, SQL_INTERVAL_DAY, SQL_INTEGER,
     Binary<ETMultiplyIntervalFunctorT<ZOVSingleFieldInterval, ZOVSingleFieldInterval, int>>(), kMultiply,
     nullptr, {}},
    {"INTEGER * INTERVAL HOUR TO SECOND", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_HOUR_TO_SECOND, false, SQL_INTEGER,
     SQL_INTERVAL_HOUR_TO_SECOND,
     Binary<ETMultiplyIntervalSecondFunctorT<ZOVHourSecondInterval, ZOVHourSecondInterval, int>>(), kMultiply,
     nullptr, {}},
    {"INTERVAL DAY TO SECOND / DOUBLE", SE_ARITH_EXPR_DIVIDE, SQL_INTERVAL_DAY_TO_SECOND, false,
     SQL_INTERVAL_DAY_TO_SECOND, SQL_DOUBLE,
     Binary<ETDivideIntervalSecondFunctorT<ZOVDaySecondInterval, ZOVDaySecondInterval, double>>(), kDivide,
     nullptr, {}},
    {"INTERVAL MONTH / DOUBLE", SE_ARITH_EXPR_DIVIDE, SQL_INTERVAL_MONTH, false, SQL_INTERVAL_MONTH, SQL_DOUBLE,
     Binary<ETDivideFunctorT<ZOVSingleFieldInterval, ZOVSingleFieldInterval, double>>(), kDivide, nullptr, {}},
    {"-INTERVAL DAY", SE_ARITH_EXPR_NEGATE, SQL_INTERVAL_DAY, false, SQL_INTERVAL_DAY, 0,
     Negation<ZOVSingleFieldInterval>(), kNegate, nullptr, {}},
};
// clang-format on

TEST(ETArithmeticExprFactoryTest, TheTypesPickTheNodeOrTheRefusal)
{
    // "DATE + INTEGER" and "INTEGER + DATE" expect the same class, so this loop cannot show that
    // the operands were put on the right sides. The test that evaluates date nodes does that.
    for (const FactoryCase& c : kFactoryCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> resultType = MakeType(c.m_resultType, c.m_isUnsigned);
        AutoPtr<SqlTypeMetadata> leftType = MakeType(c.m_leftType, c.m_isUnsigned);
        const bool isNegation = (SE_ARITH_EXPR_NEGATE == c.m_operator);
        // A negation keeps an empty pointer, so MakeType is not called with the 0 of its row.
        AutoPtr<SqlTypeMetadata> rightType =
            isNegation ? AutoPtr<SqlTypeMetadata>() : MakeType(c.m_rightType);
        // New operands for each row, so both reference counts start at 1. The nodes are not
        // evaluated here, so the operands' values do not matter.
        SharedPtr<ETValueExpr> left(new TestValue());
        // Created for a negation too, where its count must stay at 1 throughout.
        SharedPtr<ETValueExpr> right(new TestValue());
        // The factory returns a raw pointer. It is declared outside the lambda so that it outlives
        // the call, and it stays null if the factory throws.
        ETValueExpr* node = nullptr;
        // Records whether the call threw, with the error's key and parameters, so that built and
        // refused rows share one path up to here.
        CaughtETError caught = CatchETError(
            [&]
            {
                node = isNegation
                           ? ETArithmeticExprFactory::MakeNewUnaryExpr(leftType.Get(), left, nullptr)
                           : ETArithmeticExprFactory::MakeNewBinaryExpr(c.m_operator, resultType.Get(),
                                                                        leftType.Get(), left, rightType.Get(),
                                                                        right, nullptr);
            });
        if (nullptr == c.m_node)
        {
            // Stops the test if nothing was thrown, as there would be no key or parameters to
            // compare.
            ASSERT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_errorKey, caught.m_key);
            // Guards the indexing below. "DATE + INTERVAL DAY" lists one parameter, so at least
            // one must be present and only the first is compared.
            ASSERT_LE(c.m_params.size(), caught.m_params.size());
            for (size_t i = 0; i < c.m_params.size(); ++i)
            {
                EXPECT_EQ(c.m_params[i], caught.m_params[i]);
            }
            // A refusal keeps no reference to the operands.
            EXPECT_EQ(1, left->GetRefCount());
            EXPECT_EQ(1, right->GetRefCount());
            // No node exists after a refusal, so the checks on the built node must be skipped.
            continue;
        }
        // Has to stop the test here: after a throw the node is null, and typeid on a dereferenced
        // null pointer throws std::bad_typeid.
        ASSERT_FALSE(caught.m_thrown) << caught.m_key;
        // Takes over the raw pointer before the checks, so the node is released however they turn
        // out.
        SharedPtr<ETValueExpr> built(node);
        // typeid on the dereferenced pointer gives the object's dynamic class, so only the exact
        // class matches; a class derived from it would fail.
        EXPECT_TRUE(*c.m_node == typeid(*node)) << typeid(*node).name();
        EXPECT_EQ(c.m_log, node->GetLogString().GetAsUTF8());
        // One reference is the test's and the other the node's.
        EXPECT_EQ(2, left->GetRefCount());
        EXPECT_EQ(isNegation ? 1 : 2, right->GetRefCount());
        // Drops the last reference to the node. Its destruction must release the operands, which
        // brings both counts back to 1.
        built.Clear();
        EXPECT_EQ(1, left->GetRefCount());
        EXPECT_EQ(1, right->GetRefCount());
    }
}

TEST(ETArithmeticExprFactoryTest, ANullOperandIsRefusedBeforeTheDataEngineIsAsked)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    SharedPtr<ETValueExpr> operand(new TestValue());
    // The right operand is null here. This shorter overload takes one type where the longer one
    // takes a result type and two operand types.
    EXPECT_EQ(kInvalidArgument,
              CatchETError(
                  [&]
                  {
                      ETArithmeticExprFactory::MakeNewBinaryExpr(SE_ARITH_EXPR_ADD, type.Get(), operand,
                                                                 SharedPtr<ETValueExpr>(), nullptr);
                  })
                  .m_key);
    // The same refusal for a null left operand, through the overload that takes all three types.
    EXPECT_EQ(kInvalidArgument, CatchETError(
                                    [&]
                                    {
                                        ETArithmeticExprFactory::MakeNewBinaryExpr(
                                            SE_ARITH_EXPR_ADD, type.Get(), type.Get(),
                                            SharedPtr<ETValueExpr>(), type.Get(), operand, nullptr);
                                    })
                                    .m_key);
    EXPECT_EQ(
        kInvalidArgument,
        CatchETError(
            [&] { ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), SharedPtr<ETValueExpr>(), nullptr); })
            .m_key);
    // The operand went into both refused binary calls, once on each side, and neither may have
    // kept a reference to it.
    EXPECT_EQ(1, operand->GetRefCount());
}

// Every numeric node: built for each integer width and sign, REAL, DOUBLE and DECIMAL and each
// operator, evaluated once on 6 and 3, and destroyed.
template <class T> void CheckEveryOperator(int16_t in_sqlType, bool in_isUnsigned)
{
    // Runs parallel to the expected values below: the same index gives an operator and its result.
    const SEArithmeticExprType operators[] = {SE_ARITH_EXPR_ADD, SE_ARITH_EXPR_SUBTRACT,
                                              SE_ARITH_EXPR_MULTIPLY, SE_ARITH_EXPR_DIVIDE,
                                              SE_ARITH_EXPR_NEGATE};
    // From 6 and 3: 6+3, 6-3, 6*3, 6/3 and -6. The division has no remainder, so integer, floating
    // and exact types agree, and each binary result is positive and small enough for the narrowest
    // type, signed or unsigned.
    const int expected[] = {9, 3, 18, 2, -6};
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType, in_isUnsigned);
    // The bound is the length of both arrays and has to change with them.
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(SEGetStringForArithmeticFn(operators[i]).GetAsUTF8());
        SharedPtr<ETValueExpr> left(new TypedValue<T>(T(6)));
        SharedPtr<ETValueExpr> right(new TypedValue<T>(T(3)));
        // An unsigned type has no negation, so the factory must refuse it, just as in the
        // "-SMALLINT, unsigned" row. For the exact numeric class is_unsigned is false, so it goes
        // on to be evaluated.
        if ((SE_ARITH_EXPR_NEGATE == operators[i]) && std::is_unsigned<T>::value)
        {
            EXPECT_EQ(
                kInvalidArgument,
                CatchETError([&] { ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, nullptr); })
                    .m_key);
            continue;
        }
        // Owns the node for one pass, so each node is destroyed before the next operator is tried.
        SharedPtr<ETValueExpr> node(
            SE_ARITH_EXPR_NEGATE == operators[i]
                ? ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, nullptr)
                : ETArithmeticExprFactory::MakeNewBinaryExpr(operators[i], type.Get(), left, right, nullptr));
        // Evaluates the node into a result of the operand type, which is also the result type for
        // all of these operators.
        Evaluation result(*node, type.Get());
        ASSERT_FALSE(result.IsNull());
        // The expected int is converted to T first, so the comparison takes place in the node's
        // own value type.
        EXPECT_TRUE(T(expected[i]) == result.Get<T>());
    }
}

TEST(ETArithmeticExprFactoryTest, EveryNumericNodeBuildsEvaluatesAndIsDestroyed)
{
    // Each entry is a SQL type and its sign; the integer widths appear twice, signed and unsigned.
    const struct
    {
        int16_t m_sqlType;
        bool m_isUnsigned;
    } kinds[] = {{SQL_TINYINT, false}, {SQL_TINYINT, true}, {SQL_SMALLINT, false}, {SQL_SMALLINT, true},
                 {SQL_INTEGER, false}, {SQL_INTEGER, true}, {SQL_BIGINT, false},   {SQL_BIGINT, true},
                 {SQL_REAL, false},    {SQL_DOUBLE, false}, {SQL_DECIMAL, false}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.m_sqlType);
        SCOPED_TRACE(kind.m_isUnsigned);
        // Lookup finds the value type for the SQL type and sign, and Dispatch passes it on as a
        // tag, which turns a runtime code into the template argument T. The second callable
        // reports a type with no entry.
        ETValueTypeTable::Dispatch(
            ETValueTypeTable::Lookup(kind.m_sqlType, kind.m_isUnsigned),
            [&](auto in_tag)
            {
                typedef typename decltype(in_tag)::Type T;
                // The lambda must compile for every tag Dispatch can pass, not only for numbers.
                // With if constexpr the branch not taken is discarded, so CheckEveryOperator is
                // not instantiated for other types.
                if constexpr (std::is_arithmetic<T>::value || std::is_same<T, Exact>::value)
                {
                    CheckEveryOperator<T>(kind.m_sqlType, kind.m_isUnsigned);
                }
                else
                {
                    // A kind that resolves to another type fails the test instead of passing
                    // without a check.
                    ADD_FAILURE() << "not a number";
                }
            },
            [] { ADD_FAILURE() << "no value type"; });
    }
}

// Concatenation: the left operand's width decides; a right operand of the other width is
// converted to it.
struct ConcatCase
{
    const char* m_name;
    int16_t m_leftType;
    int16_t m_rightType;
    // A null pointer means SQL NULL, which keeps NULL apart from an empty string.
    const std::string* m_left;
    const std::string* m_right;
    // Null when the result must be NULL, which the table expects as soon as either operand is
    // NULL.
    const std::string* m_expected;
};

// The explicit length keeps the trailing zero byte, which the constructor from a plain literal
// would drop. The expected "abcd" shows that this zero must not end up between the two parts.
const std::string kAbZero("ab\0", 3);
const std::string kCd("cd");
const std::string kAbcd("abcd");
// Two bytes per character, low byte first. The length is needed because the text holds zero bytes:
// 2 characters make 4 bytes.
const std::string kWideAb("a\0b\0", 4);
const std::string kWideCd("c\0d\0", 4);
// Eight bytes for four characters. In such literals a digit from 0 to 7 straight after \0 would be
// read as part of the octal escape.
const std::string kWideAbcd("a\0b\0c\0d\0", 8);

// The expected bytes show the width as well as the text: the same four letters are 4 bytes after a
// narrow left operand and 8 after a wide one. The last row sends a NULL through the conversion.
const ConcatCase kConcatCases[] = {
    {"CHAR + CHAR", SQL_CHAR, SQL_VARCHAR, &kAbZero, &kCd, &kAbcd},
    {"WCHAR + WCHAR", SQL_WCHAR, SQL_WVARCHAR, &kWideAb, &kWideCd, &kWideAbcd},
    {"CHAR + WCHAR converts the right operand", SQL_VARCHAR, SQL_WVARCHAR, &kAbZero, &kWideCd, &kAbcd},
    {"WCHAR + CHAR converts the right operand", SQL_WVARCHAR, SQL_VARCHAR, &kWideAb, &kCd, &kWideAbcd},
    {"NULL + CHAR", SQL_VARCHAR, SQL_VARCHAR, nullptr, &kCd, nullptr},
    {"CHAR + NULL", SQL_VARCHAR, SQL_VARCHAR, &kAbZero, nullptr, nullptr},
    {"WCHAR + NULL CHAR", SQL_WVARCHAR, SQL_VARCHAR, &kWideAb, nullptr, nullptr},
};

AutoPtr<SqlTypeMetadata> MakeCharType(int16_t in_sqlType)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    // The encoding must agree with the byte strings above: UTF-16 with the low byte first for wide
    // types, UTF-8 for the others. The conversion of the right operand depends on it.
    type->SetEncoding(type->IsWideCharacterType() ? Support::ENC_UTF16_LE : Support::ENC_UTF8);
    return type;
}

TEST(ETArithmeticExprFactoryTest, ConcatenationJoinsCharacterValuesInTheLeftOperandsWidth)
{
    // The conversions between encodings use the platform's converters.
    ScopedPlatform platform;
    for (const ConcatCase& c : kConcatCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> leftType = MakeCharType(c.m_leftType);
        AutoPtr<SqlTypeMetadata> rightType = MakeCharType(c.m_rightType);
        SharedPtr<ETValueExpr> left(new BytesValue(c.m_left));
        SharedPtr<ETValueExpr> right(new BytesValue(c.m_right));
        // The left type is passed twice, as the result type and as the left operand's type,
        // because the left operand sets the width of the result.
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_ADD, leftType.Get(), leftType.Get(), left, rightType.Get(), right, nullptr));
        // Only the width counts: CHAR with VARCHAR needs no conversion, while VARCHAR with
        // WVARCHAR does.
        const bool isConverted = leftType->IsWideCharacterType() != rightType->IsWideCharacterType();
        // Child 1 is the right operand. With equal widths it is the test's own value, which
        // reports itself as a column reference; otherwise a conversion node must stand in its
        // place.
        EXPECT_EQ(isConverted ? ET_NT_CONVERT : ET_NT_COLUMN_REF, node->GetChild(1)->GetNodeType());
        Evaluation result(*node, leftType.Get());
        // Stops the test on a mismatch, so the bytes are read only from a result that is not NULL.
        ASSERT_EQ(nullptr == c.m_expected, result.IsNull());
        if (nullptr != c.m_expected)
        {
            EXPECT_EQ(*c.m_expected, result.GetBytes());
        }
    }
}

// A data engine that offers one subtraction of INTEGER values and one negation, and counts
// how often it is asked.
class TestSubtraction : public DSIExtBinaryValueFunctor
{
public:
    // Adds 1000 to the true difference so that its result cannot be taken for the built-in one: 10
    // and 3 give 1007, not 7. Both operands are read from the base class's members as int32_t.
    bool RetrieveData(ETDataRequest& io_result) override
    {
        *static_cast<int32_t*>(io_result.GetSqlData()->GetBuffer()) =
            *static_cast<int32_t*>(m_leftData->GetSqlData()->GetBuffer()) -
            *static_cast<int32_t*>(m_rightData->GetSqlData()->GetBuffer()) + 1000;
        return false;
    }
};

// Subtracts from 1000 so that it differs from the built-in negation: 10 would give 990, not -10.
class TestNegation : public DSIExtUnaryValueFunctor
{
public:
    bool RetrieveData(ETDataRequest& io_result) override
    {
        *static_cast<int32_t*>(io_result.GetSqlData()->GetBuffer()) =
            1000 - *static_cast<int32_t*>(m_data->GetSqlData()->GetBuffer());
        return false;
    }
};

// Declines by returning an empty pointer. One flag turns both offers on or off, and one counter
// serves both kinds of request.
class TestFunctorFactory : public IFunctorFactory
{
public:
    AutoPtr<DSIExtBinaryValueFunctor> CreateBinaryArithmeticFunctor(SEArithmeticExprType in_operator,
                                                                    SqlTypeMetadata*) override
    {
        // Counted before the decision, so a declined request counts as well.
        ++m_asked;
        // Only subtraction is offered; the other operators get an empty pointer even while
        // m_offers is true. The type argument is ignored, which is how GUID operands get a
        // functor.
        return AutoPtr<DSIExtBinaryValueFunctor>(
            m_offers && (SE_ARITH_EXPR_SUBTRACT == in_operator) ? new TestSubtraction() : nullptr);
    }

    // Comparisons play no part in these tests, so this declines without counting.
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType, SqlTypeMetadata*,
                                                                const DSI::DSIColumnMetadata&) override
    {
        return AutoPtr<DSIExtBinaryBooleanFunctor>();
    }

    AutoPtr<DSIExtUnaryValueFunctor> CreateNegationFunctor(SqlTypeMetadata*) override
    {
        ++m_asked;
        return AutoPtr<DSIExtUnaryValueFunctor>(m_offers ? new TestNegation() : nullptr);
    }

    bool m_offers = true;
    // The tests expect 2 after one subtraction and one negation, that is, one question for each
    // node.
    int m_asked = 0;
};

TEST(ETArithmeticExprFactoryTest, TheDataEnginesFunctorsComeFirst)
{
    // Even GUID operands, which have no built-in arithmetic, go to the data engine's functor.
    for (int16_t sqlType : {SQL_INTEGER, SQL_GUID})
    {
        SCOPED_TRACE(sqlType);
        AutoPtr<SqlTypeMetadata> type = MakeType(sqlType);
        // Stays INTEGER when the operands are declared as GUID, because TestSubtraction writes an
        // int32_t.
        AutoPtr<SqlTypeMetadata> resultType = MakeType(SQL_INTEGER);
        // Created for each type, so the count starts again from 0.
        TestFunctorFactory functors;
        // Holds an int32_t whatever type is declared for it, which is what the functors read.
        SharedPtr<ETValueExpr> left(new TypedValue<int32_t>(10));
        SharedPtr<ETValueExpr> right(new TypedValue<int32_t>(3));
        SharedPtr<ETValueExpr> subtraction(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_SUBTRACT, resultType.Get(), type.Get(), left, type.Get(), right, &functors));
        const ETValueExpr* offeredSubtraction = subtraction.Get();
        // The plain class and not an ETBinaryArithmeticExprT instance: the node works through the
        // functor it was given.
        EXPECT_TRUE(typeid(ETBinaryArithmeticExpr) == typeid(*offeredSubtraction));
        // 10 - 3 + 1000: the value comes from the data engine's functor.
        EXPECT_EQ(1007, Evaluation(*subtraction, resultType.Get()).Get<int32_t>());
        // Shares the left operand with the subtraction. Here only the class is checked; the node
        // is not evaluated.
        SharedPtr<ETValueExpr> negation(
            ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, &functors));
        const ETValueExpr* offeredNegation = negation.Get();
        EXPECT_TRUE(typeid(ETUnaryArithmeticExpr) == typeid(*offeredNegation));
        EXPECT_EQ(2, functors.m_asked);
    }

    // Declined: the built-in node.
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    TestFunctorFactory functors;
    // Both requests now get an empty pointer, and the factory has to fall back on its own nodes.
    functors.m_offers = false;
    SharedPtr<ETValueExpr> left(new TypedValue<int>(10));
    SharedPtr<ETValueExpr> right(new TypedValue<int>(3));
    SharedPtr<ETValueExpr> subtraction(ETArithmeticExprFactory::MakeNewBinaryExpr(
        SE_ARITH_EXPR_SUBTRACT, type.Get(), left, right, &functors));
    const std::type_info* subtractionNode = Binary<ETSubtractFunctorT<int, int, int>>();
    const ETValueExpr* builtSubtraction = subtraction.Get();
    EXPECT_TRUE(*subtractionNode == typeid(*builtSubtraction));
    // Without the functor's extra 1000 the result is the plain difference of 10 and 3.
    EXPECT_EQ(7, Evaluation(*subtraction, type.Get()).Get<int32_t>());
    SharedPtr<ETValueExpr> negation(ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), left, &functors));
    const ETValueExpr* builtNegation = negation.Get();
    EXPECT_TRUE(*Negation<int>() == typeid(*builtNegation));
    EXPECT_EQ(-10, Evaluation(*negation, type.Get()).Get<int32_t>());
    // The data engine was still asked once for each node, although it offered nothing.
    EXPECT_EQ(2, functors.m_asked);
}

// A few date, timestamp and interval nodes evaluated through the factory: the operands reach
// the node on the sides it reads them from.
TEST(ETArithmeticExprFactoryTest, DateTimestampAndIntervalNodesComputeTheirValues)
{
    AutoPtr<SqlTypeMetadata> dateType = MakeType(SQL_TYPE_DATE);
    AutoPtr<SqlTypeMetadata> timestampType = MakeType(SQL_TYPE_TIMESTAMP);
    AutoPtr<SqlTypeMetadata> integerType = MakeType(SQL_INTEGER);
    AutoPtr<SqlTypeMetadata> doubleType = MakeType(SQL_DOUBLE);
    AutoPtr<SqlTypeMetadata> monthType = MakeType(SQL_INTERVAL_MONTH);
    AutoPtr<SqlTypeMetadata> dayType = MakeType(SQL_INTERVAL_DAY);
    // 2020 is a leap year, so one day after February 28th is February 29th and not March 1st.
    SharedPtr<ETValueExpr> date(new TypedValue<ZOVDate>(ZOVDate(2020, 2, 28)));
    SharedPtr<ETValueExpr> one(new TypedValue<int>(1));
    {
        SCOPED_TRACE("DATE + INTEGER");
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_ADD, dateType.Get(), dateType.Get(), date, integerType.Get(), one, nullptr));
        EXPECT_TRUE(ZOVDate(2020, 2, 29) == Evaluation(*node, dateType.Get()).Get<ZOVDate>());
    }
    {
        SCOPED_TRACE("INTEGER + DATE");
        // The operands are swapped, but the result must be the same. The node class takes the date
        // on its left, so the factory has to exchange them.
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_ADD, dateType.Get(), integerType.Get(), one, dateType.Get(), date, nullptr));
        EXPECT_TRUE(ZOVDate(2020, 2, 29) == Evaluation(*node, dateType.Get()).Get<ZOVDate>());
    }
    {
        SCOPED_TRACE("DATE - DATE");
        // From December 31st to February 28th there are 31 days to the end of January and 28 more,
        // 59 in all.
        SharedPtr<ETValueExpr> earlier(new TypedValue<ZOVDate>(ZOVDate(2019, 12, 31)));
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_SUBTRACT, doubleType.Get(), dateType.Get(), date, dateType.Get(), earlier, nullptr));
        EXPECT_EQ(59.0, Evaluation(*node, doubleType.Get()).Get<double>());
    }
    {
        // One month after January 31st is the last day of February.
        SCOPED_TRACE("INTERVAL MONTH + TIMESTAMP");
        // The interval is given as a magnitude and a sign flag: one month, not negative.
        SharedPtr<ETValueExpr> month(new TypedValue<ZOVSingleFieldInterval>(ZOVSingleFieldInterval(1, false)));
        // February 2020 has no 31st, so the day drops to 29 while the time of 10:30 stays.
        SharedPtr<ETValueExpr> timestamp(
            new TypedValue<ZOVTimestamp>(ZOVTimestamp(2020, 1, 31, 10, 30, 0, 0)));
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_ADD, timestampType.Get(), monthType.Get(), month, timestampType.Get(), timestamp,
            nullptr));
        EXPECT_TRUE(ZOVTimestamp(2020, 2, 29, 10, 30, 0, 0) ==
                    Evaluation(*node, timestampType.Get()).Get<ZOVTimestamp>());
    }
    {
        SCOPED_TRACE("INTEGER * INTERVAL DAY");
        SharedPtr<ETValueExpr> three(new TypedValue<int>(3));
        // Minus four days: the sign is in the flag, not in the number.
        SharedPtr<ETValueExpr> days(new TypedValue<ZOVSingleFieldInterval>(ZOVSingleFieldInterval(4, true)));
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewBinaryExpr(
            SE_ARITH_EXPR_MULTIPLY, dayType.Get(), integerType.Get(), three, dayType.Get(), days, nullptr));
        const ZOVSingleFieldInterval product = Evaluation(*node, dayType.Get()).Get<ZOVSingleFieldInterval>();
        // 3 times minus 4 days is a magnitude of 12 with the sign flag still set, so the two are
        // checked separately.
        EXPECT_EQ(12u, product.value);
        EXPECT_TRUE(product.isNegative);
    }
}

} // namespace ETArithmeticExprFactoryTestCases
} // namespace ETArithmeticTest
} // namespace Tests
} // namespace Varav
