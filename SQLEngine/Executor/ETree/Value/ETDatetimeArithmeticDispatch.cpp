/*
 * Chooses and builds the node for arithmetic on dates and timestamps. The two public entry points
 * differ only in the value type and kind they pass to MakeExpr, which deals with negation first
 * and then sorts addition and subtraction by the kinds of the operands. MakeMoved builds a node
 * that shifts a value by an amount, and MakeDifference one that subtracts two dates or timestamps.
 * Unsupported combinations are refused by an exception, so a returned pointer is a newly allocated
 * node for the caller to take over.
 */
#include "SQLEngine/Executor/ETree/Value/ETDatetimeArithmeticDispatch.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETDatetimeFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <type_traits>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

// Every node instance of date and timestamp arithmetic is built here.
#define VARAV_ET_DATETIME_INSTANTIATE_BINARY(F, R, L, Rt) template class ETBinaryArithmeticExprT<F<R, L, Rt>>;
// Expands the instance list into explicit instantiations. The macro names three of the functor's
// four template parameters and leaves the last to its default.
VARAV_ET_DATETIME_BINARY_INSTANCES(VARAV_ET_DATETIME_INSTANTIATE_BINARY)
#undef VARAV_ET_DATETIME_INSTANTIATE_BINARY

template class ETUnaryArithmeticExprT<ETNegateFunctorT<Support::ZOVDate>>;
template class ETUnaryArithmeticExprT<ETNegateFunctorT<Support::ZOVTimestamp>>;

namespace ETDatetimeArithmeticDispatchDetail
{

using Support::SharedPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

// The SQL type together with its signedness is the key for the type choices below, BIT excepted.
// The pointer is dereferenced at once, so callers test for null first.
ETValueTypeTable::Kind KindOf(const SqlTypeMetadata* in_type)
{
    return ETValueTypeTable::Lookup(in_type->GetSqlType(), in_type->IsUnsigned());
}

// The operands as the query wrote them, for the refusal's message.
struct Operands
{
    // Holds the operands in written order, which MakeMoved's own value and amount parameters do
    // not keep when an addition is swapped.
    SEArithmeticExprType m_operator;
    SqlTypeMetadata* m_leftType;
    SqlTypeMetadata* m_rightType;
};

// Being noreturn, this may end a switch case or a lambda that has to yield a pointer, with no
// return statement after it.
[[noreturn]] void RefuseBinary(const Operands& in_operands)
{
    ETNumericArithmetic::ThrowOperandTypes(in_operands.m_operator, in_operands.m_leftType,
                                           in_operands.m_rightType);
}

[[noreturn]] void RefuseNegation(const SqlTypeMetadata* in_type)
{
    ETNumericArithmetic::ThrowNegationOperandType(in_type->GetSqlType());
}

// The value's node over F<V, V, amount type> for a day count or (timestamps only) an interval;
// the moved value is always the node's left operand.
template <template <class, class, class, class> class F, class V>
ETValueExpr* MakeMoved(const Operands& in_operands, SqlTypeMetadata* in_valueType,
                       SharedPtr<ETValueExpr> in_value, SqlTypeMetadata* in_amountType,
                       SharedPtr<ETValueExpr> in_amount)
{
    // BIT reads as an unsigned TINYINT, but it is no number of days.
    if (SQL_BIT == in_amountType->GetSqlType())
    {
        RefuseBinary(in_operands);
    }
    // Turns the run-time kind into a compile-time type: the generic lambda reads the C++ type from
    // its tag, and the second lambda, which gets no tag, refuses the operands.
    return ETValueTypeTable::Dispatch(
        KindOf(in_amountType),
        [&](auto in_tag) -> ETValueExpr*
        {
            typedef typename decltype(in_tag)::Type Amount;
            // This has to be if constexpr, which discards the new-expression for amounts that do
            // not qualify, so no node is instantiated for them. An interval passes when V is
            // ZOVTimestamp and is refused when V is ZOVDate.
            if constexpr (ETIsDayCountT<Amount>::value || (std::is_same<V, Support::ZOVTimestamp>::value &&
                                                           ETIsIntervalValueT<Amount>::value))
            {
                // The trailing void fills the functor's fourth parameter. It must be spelled out
                // because F is a template template parameter, which does not bring along the
                // default arguments of the template passed in.
                return new ETBinaryArithmeticExprT<F<V, V, Amount, void>>(
                    in_operands.m_operator, in_valueType, in_value, in_amountType, in_amount);
            }
            else
            {
                RefuseBinary(in_operands);
            }
        },
        [&]() -> ETValueExpr* { RefuseBinary(in_operands); });
}

// V - (DATE or TIMESTAMP): the days between them, a DOUBLE; each side is read as its own type.
template <class V>
ETValueExpr* MakeDifference(const Operands& in_operands, SqlTypeMetadata* in_resultType,
                            SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right)
{
    // The difference is written as a DOUBLE; a date or timestamp result could not hold it.
    if (nullptr != in_resultType)
    {
        // Reached only when a result type was given; a null one is accepted without this check.
        const ETValueTypeTable::Kind resultKind = KindOf(in_resultType);
        if ((ETValueTypeTable::KIND_DATE == resultKind) || (ETValueTypeTable::KIND_TIMESTAMP == resultKind))
        {
            RefuseBinary(in_operands);
        }
    }
    // MakeExpr calls this only when the right side is a DATE or a TIMESTAMP, so whatever is not a
    // DATE here is a timestamp.
    if (ETValueTypeTable::KIND_DATE == KindOf(in_operands.m_rightType))
    {
        return new ETBinaryArithmeticExprT<ETSubtractFunctorT<double, V, Support::ZOVDate>>(
            in_operands.m_operator, in_operands.m_leftType, in_left, in_operands.m_rightType, in_right);
    }
    return new ETBinaryArithmeticExprT<ETSubtractFunctorT<double, V, Support::ZOVTimestamp>>(
        in_operands.m_operator, in_operands.m_leftType, in_left, in_operands.m_rightType, in_right);
}

// The date or the timestamp branch; V is ZOVDate or ZOVTimestamp, t_kind its kind.
template <class V, ETValueTypeTable::Kind t_kind>
ETValueExpr* MakeExpr(SEArithmeticExprType in_operator, SqlTypeMetadata* in_resultType,
                      SqlTypeMetadata* in_leftType, SharedPtr<ETValueExpr> in_left,
                      SqlTypeMetadata* in_rightType, SharedPtr<ETValueExpr> in_right)
{
    // Every operator needs the left type, but only the binary ones need the right type, so that
    // one is tested after negation has been dealt with.
    if (nullptr == in_leftType)
    {
        SETHROW_INVALID_ARG();
    }
    if (SE_ARITH_EXPR_NEGATE == in_operator)
    {
        // The operand must be of this branch's own kind, because the node reads it as V: a
        // TIMESTAMP sent to the date branch is refused instead of being read as a ZOVDate.
        if (t_kind != KindOf(in_leftType))
        {
            RefuseNegation(in_leftType);
        }
        // Negation uses neither the right operand nor the result type, so both may be null.
        return new ETUnaryArithmeticExprT<ETNegateFunctorT<V>>(in_leftType, in_left);
    }
    if (nullptr == in_rightType)
    {
        SETHROW_INVALID_ARG();
    }
    const Operands operands = {in_operator, in_leftType, in_rightType};
    const ETValueTypeTable::Kind leftKind = KindOf(in_leftType);
    const ETValueTypeTable::Kind rightKind = KindOf(in_rightType);
    switch (in_operator)
    {
    case SE_ARITH_EXPR_ADD:
        // The left side is tried first, so when both operands are of this branch's kind the right
        // one is treated as the amount.
        if (t_kind == leftKind)
        {
            return MakeMoved<ETAddFunctorT, V>(operands, in_leftType, in_left, in_rightType, in_right);
        }
        // A count (or interval) written first: the same node, with the value as its left operand.
        if (t_kind == rightKind)
        {
            // For INTEGER + DATE the DATE goes in as the value and the INTEGER as the amount,
            // while operands still lists INTEGER as the left type for a refusal.
            return MakeMoved<ETAddFunctorT, V>(operands, in_rightType, in_right, in_leftType, in_left);
        }
        // Neither operand is of this branch's kind. The call does not return, so control cannot
        // run on into the subtraction case.
        RefuseBinary(operands);
    case SE_ARITH_EXPR_SUBTRACT:
        // Subtraction has no swapped form: DATE - INTEGER goes on, while INTEGER - DATE is refused
        // here.
        if (t_kind != leftKind)
        {
            RefuseBinary(operands);
        }
        // The right operand decides what the subtraction means. DATE - DATE and DATE - TIMESTAMP
        // give a difference, whereas DATE - INTEGER moves the date and keeps the left type.
        if ((ETValueTypeTable::KIND_DATE == rightKind) || (ETValueTypeTable::KIND_TIMESTAMP == rightKind))
        {
            return MakeDifference<V>(operands, in_resultType, in_left, in_right);
        }
        return MakeMoved<ETSubtractFunctorT, V>(operands, in_leftType, in_left, in_rightType, in_right);
    default:
        // Multiplication and division; an unknown operator fails in the name lookup.
        RefuseBinary(operands);
    }
}

} // namespace ETDatetimeArithmeticDispatchDetail

ETValueExpr* ETDatetimeArithmeticDispatch::MakeNewDateExpr(SEArithmeticExprType in_operator,
                                                           Support::SqlTypeMetadata* in_resultType,
                                                           Support::SqlTypeMetadata* in_leftType,
                                                           Support::SharedPtr<ETValueExpr> in_left,
                                                           Support::SqlTypeMetadata* in_rightType,
                                                           Support::SharedPtr<ETValueExpr> in_right)
{
    // The value type and the kind are separate template arguments and have to describe the same
    // type, since MakeExpr tests the kind and then reads the operand as the value type.
    return ETDatetimeArithmeticDispatchDetail::MakeExpr<Support::ZOVDate, ETValueTypeTable::KIND_DATE>(
        in_operator, in_resultType, in_leftType, in_left, in_rightType, in_right);
}

ETValueExpr* ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(SEArithmeticExprType in_operator,
                                                                Support::SqlTypeMetadata* in_resultType,
                                                                Support::SqlTypeMetadata* in_leftType,
                                                                Support::SharedPtr<ETValueExpr> in_left,
                                                                Support::SqlTypeMetadata* in_rightType,
                                                                Support::SharedPtr<ETValueExpr> in_right)
{
    // Unlike the date branch, this one also takes interval amounts, through the extra condition in
    // MakeMoved.
    return ETDatetimeArithmeticDispatchDetail::MakeExpr<Support::ZOVTimestamp,
                                                        ETValueTypeTable::KIND_TIMESTAMP>(
        in_operator, in_resultType, in_leftType, in_left, in_rightType, in_right);
}

} // namespace SQLEngine
} // namespace Varav
