// The interval branch of the arithmetic factory. Every interval node instance is made here, so
// the interval functor families are compiled once.

#include "SQLEngine/Executor/ETree/Value/ETIntervalArithmeticDispatch.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExprT.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace ETIntervalArithmeticDispatch
{

using Support::SharedPtr;
using Support::SqlTypeMetadata;

const char* const SOURCE = "ETree/Value/ETIntervalArithmeticDispatch";

// Combines the SQL type with its signedness into the table's kind, which the checks below compare
// with Traits::KIND. The pointer is used unchecked, so MakeNode tests the types for null before it
// calls this.
ETValueTypeTable::Kind KindOf(const SqlTypeMetadata* in_type)
{
    return ETValueTypeTable::Lookup(in_type->GetSqlType(), in_type->IsUnsigned());
}

// Decides what may serve as the factor or divisor of an interval. Another interval is not among
// these kinds, so interval times interval and interval divided by interval end in an error.
bool IsNumber(ETValueTypeTable::Kind in_kind)
{
    return ETValueTypeTable::IsInteger(in_kind) || (ETValueTypeTable::KIND_REAL == in_kind) ||
           (ETValueTypeTable::KIND_DOUBLE == in_kind) || (ETValueTypeTable::KIND_EXACT_NUMERIC == in_kind);
}

// Error 53 with the interval operand's type name, the other operand's and the operator's name
// (an operator code out of range fails in the name lookup instead).
[[noreturn]] void Refuse(SEArithmeticExprType in_operator, const SqlTypeMetadata* in_intervalType,
                         const SqlTypeMetadata* in_otherType)
{
    ETNumericArithmetic::ThrowOperandTypes(in_operator, in_intervalType, in_otherType);
}

// The node of an interval and a number, the number's type choosing N; in_make(tag) builds it.
template <class Make>
ETValueExpr* MakeWithNumber(SEArithmeticExprType in_operator, SqlTypeMetadata* in_intervalType,
                            SqlTypeMetadata* in_numberType, Make&& in_make)
{
    // The kind is tested ahead of the dispatch because the type test inside it sees only the C++
    // type N, not the SQL type that N stands for.
    const ETValueTypeTable::Kind kind = KindOf(in_numberType);
    if (!IsNumber(kind))
    {
        Refuse(in_operator, in_intervalType, in_numberType);
    }
    // Dispatch turns the run-time kind into a compile-time type: the first lambda receives a tag
    // whose Type is N, and the second one is the fallback, which also throws.
    return ETValueTypeTable::Dispatch(
        kind,
        [&](auto in_tag) -> ETValueExpr* {
            typedef typename decltype(in_tag)::Type N;
            // The generic lambda is compiled for each type it may be handed, so this has to be
            // decided at compile time. With an ordinary if, in_make would be instantiated for
            // types that are not numbers too. The other branch needs no return value, because
            // Refuse does not return.
            if constexpr (std::is_arithmetic<N>::value ||
                          std::is_same<N, Support::ZOVExactNumericType>::value)
            {
                return in_make(in_tag);
            }
            else
            {
                Refuse(in_operator, in_intervalType, in_numberType);
            }
        },
        [&]() -> ETValueExpr* { Refuse(in_operator, in_intervalType, in_numberType); });
}

template <class I>
ETValueExpr* MakeNode(SEArithmeticExprType in_operator, SqlTypeMetadata* in_leftType,
                      SharedPtr<ETValueExpr> in_left, SqlTypeMetadata* in_rightType,
                      SharedPtr<ETValueExpr> in_right)
{
    typedef ETIntervalKindTraitsT<I> Traits;
    if (nullptr == in_leftType)
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    // Negation is handled before the right type is tested for null, since it has one operand and
    // the right side may be absent.
    if (SE_ARITH_EXPR_NEGATE == in_operator)
    {
        if (Traits::KIND != KindOf(in_leftType))
        {
            ETNumericArithmetic::ThrowNegationOperandType(in_leftType->GetSqlType());
        }
        return new ETUnaryArithmeticExprT<ETNegateFunctorT<I>>(in_leftType, in_left);
    }
    if (nullptr == in_rightType)
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    switch (in_operator)
    {
    // The left kind is compared with I, and the right SQL type with the left one. Comparing kinds
    // alone would let two different SQL types through wherever they share a kind.
    case SE_ARITH_EXPR_ADD:
    case SE_ARITH_EXPR_SUBTRACT:
    {
        // Both values are read as I: both operands must be of the interval type at hand.
        if ((Traits::KIND != KindOf(in_leftType)) ||
            (in_leftType->GetSqlType() != in_rightType->GetSqlType()))
        {
            Refuse(in_operator, in_leftType, in_rightType);
        }
        const bool isAdd = (SE_ARITH_EXPR_ADD == in_operator);
        if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
        {
            if (isAdd)
            {
                return new ETBinaryArithmeticExprT<ETAddIntervalSecondFunctorT<I, I, I>>(
                    in_operator, in_leftType, in_left, in_rightType, in_right);
            }
            return new ETBinaryArithmeticExprT<ETSubtractIntervalSecondFunctorT<I, I, I>>(
                in_operator, in_leftType, in_left, in_rightType, in_right);
        }
        else
        {
            if (isAdd)
            {
                return new ETBinaryArithmeticExprT<ETAddFunctorT<I, I, I>>(in_operator, in_leftType, in_left,
                                                                          in_rightType, in_right);
            }
            return new ETBinaryArithmeticExprT<ETSubtractFunctorT<I, I, I>>(in_operator, in_leftType, in_left,
                                                                           in_rightType, in_right);
        }
    }
    case SE_ARITH_EXPR_MULTIPLY:
    {
        // The interval is always the node's left operand.
        const bool isIntervalLeft = in_leftType->IsIntervalType();
        // For 3 * interval the left type is a number, so the sides are swapped: the interval
        // becomes the left operand and 3 the right one. If both operands are intervals, the left
        // one is taken as the interval and the right one is refused as a number. If neither is,
        // the right one is taken as the interval and fails the kind test.
        SqlTypeMetadata* intervalType = isIntervalLeft ? in_leftType : in_rightType;
        SqlTypeMetadata* numberType = isIntervalLeft ? in_rightType : in_leftType;
        SharedPtr<ETValueExpr> interval = isIntervalLeft ? in_left : in_right;
        SharedPtr<ETValueExpr> number = isIntervalLeft ? in_right : in_left;
        if (Traits::KIND != KindOf(intervalType))
        {
            Refuse(in_operator, intervalType, numberType);
        }
        // The lambda refers to the locals above by reference. That holds because it runs before
        // MakeWithNumber returns, and the node is given the values themselves.
        return MakeWithNumber(in_operator, intervalType, numberType, [&](auto in_tag) -> ETValueExpr* {
            typedef typename decltype(in_tag)::Type N;
            if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
            {
                return new ETBinaryArithmeticExprT<ETMultiplyIntervalSecondFunctorT<I, I, N>>(
                    in_operator, intervalType, interval, numberType, number);
            }
            else
            {
                return new ETBinaryArithmeticExprT<ETMultiplyIntervalFunctorT<I, I, N>>(
                    in_operator, intervalType, interval, numberType, number);
            }
        });
    }
    case SE_ARITH_EXPR_DIVIDE:
    {
        // A number cannot be divided by an interval.
        if (Traits::KIND != KindOf(in_leftType))
        {
            Refuse(in_operator, in_leftType, in_rightType);
        }
        // The operands keep their order here, unlike in multiplication. The left side is already
        // known to be of kind I, and MakeWithNumber refuses a divisor that is not a number.
        return MakeWithNumber(in_operator, in_leftType, in_rightType, [&](auto in_tag) -> ETValueExpr* {
            typedef typename decltype(in_tag)::Type N;
            if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
            {
                return new ETBinaryArithmeticExprT<ETDivideIntervalSecondFunctorT<I, I, N>>(
                    in_operator, in_leftType, in_left, in_rightType, in_right);
            }
            else
            {
                return new ETBinaryArithmeticExprT<ETDivideFunctorT<I, I, N>>(
                    in_operator, in_leftType, in_left, in_rightType, in_right);
            }
        });
    }
    // Operators other than the five handled above end here. Refuse does not return, so no return
    // statement is needed after the switch.
    default:
        Refuse(in_operator, in_leftType, in_rightType);
    }
}

} // namespace ETIntervalArithmeticDispatch

// Entry point for the interval types without a seconds field. It shares MakeNode with the function
// below, and the assertion turns a type of the wrong group into a compile error.
template <class I>
ETValueExpr* MakeNewIntervalExpression(SEArithmeticExprType in_operator,
                                       Support::SqlTypeMetadata* in_leftType,
                                       Support::SharedPtr<ETValueExpr> in_left,
                                       Support::SqlTypeMetadata* in_rightType,
                                       Support::SharedPtr<ETValueExpr> in_right)
{
    static_assert(!ETIntervalKindTraitsT<I>::HAS_SECONDS, "the kinds with seconds have their own dispatcher");
    return ETIntervalArithmeticDispatch::MakeNode<I>(in_operator, in_leftType, in_left, in_rightType,
                                                     in_right);
}

template <class I>
ETValueExpr* MakeNewIntervalSecondsExpression(SEArithmeticExprType in_operator,
                                              Support::SqlTypeMetadata* in_leftType,
                                              Support::SharedPtr<ETValueExpr> in_left,
                                              Support::SqlTypeMetadata* in_rightType,
                                              Support::SharedPtr<ETValueExpr> in_right)
{
    static_assert(ETIntervalKindTraitsT<I>::HAS_SECONDS,
                  "the kinds without seconds have their own dispatcher");
    return ETIntervalArithmeticDispatch::MakeNode<I>(in_operator, in_leftType, in_left, in_rightType,
                                                     in_right);
}

// The template bodies live in this source, so other sources can link only against the types
// instantiated here; a further interval type needs its own line below. The macro supplies the
// closing semicolon, which is why its uses have none.
#define ETINTERVALARITHMETICDISPATCH_DEFINE(in_function, in_kind)                                   \
    template ETValueExpr* in_function<Support::in_kind>(                                            \
        SEArithmeticExprType, Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>,          \
        Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>);

// The first five types have no seconds and the last four do. Moving one to the other function
// would fail that function's static_assert.
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalExpression, ZOVSingleFieldInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalExpression, ZOVYearMonthInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalExpression, ZOVDayHourInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalExpression, ZOVDayMinuteInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalExpression, ZOVHourMinuteInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalSecondsExpression, ZOVSecondInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalSecondsExpression, ZOVDaySecondInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalSecondsExpression, ZOVHourSecondInterval)
ETINTERVALARITHMETICDISPATCH_DEFINE(MakeNewIntervalSecondsExpression, ZOVMinuteSecondInterval)

#undef ETINTERVALARITHMETICDISPATCH_DEFINE

} // namespace SQLEngine
} // namespace Varav
