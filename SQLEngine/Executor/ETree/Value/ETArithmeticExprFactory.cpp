/*
 * Builds the expression node for addition, subtraction, multiplication, division and negation. The
 * public functions check their arguments and first offer the operation to the caller's functor
 * factory; if that supplies nothing, MakeNewExpr picks a built-in node. It looks at a date or
 * timestamp result first, then at the left operand's SQL type, or at the result's for a product
 * that is an interval. From there control goes to the datetime functions, a concatenation, or a
 * compile-time dispatch into numeric and interval nodes. Unsupported combinations end in an
 * exception, and new nodes are returned as raw pointers.
 */
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"

#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETDatetimeArithmeticDispatch.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalArithmeticDispatch.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmeticInstances.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <type_traits>
#include <vector>

using namespace Varav::Support;

// Source name reported by the exceptions thrown here; it is undefined again at the end.
#define ETARITHMETICEXPRFACTORY_SOURCE "ETree/Value/ETArithmeticExprFactory"

namespace Varav
{
namespace SQLEngine
{

namespace ETArithmeticExprFactoryDetail
{

typedef SharedPtr<ETValueExpr> Operand;

// The refusal of an operator for the dispatch type: a binary one names both operand types,
// negation the SQL type.
[[noreturn]] void ThrowOperandType(SEArithmeticExprType in_operator, int16_t in_sqlType,
                                   SqlTypeMetadata* in_leftType, SqlTypeMetadata* in_rightType)
{
    // Negation has no right operand and its right type is null, so it must not reach the message
    // that names two types.
    if (SE_ARITH_EXPR_NEGATE != in_operator)
    {
        ETNumericArithmetic::ThrowOperandTypes(in_operator, in_leftType, in_rightType);
    }
    ETNumericArithmetic::ThrowNegationOperandType(in_sqlType);
}

// The parameters are positional: type name, source, line. The line is passed in because __LINE__
// expanded here would be the same for each caller.
[[noreturn]] void ThrowInvalidSqlDataType(int16_t in_sqlType, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(varav_wstring(ETARITHMETICEXPRFACTORY_SOURCE));
    params.push_back(varav_wstring(std::to_string(in_line)));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

// The exact numeric is a class, which std::is_arithmetic does not cover, so it is added by name.
template <class T> constexpr bool IsNumber()
{
    return std::is_arithmetic<T>::value || std::is_same<T, ZOVExactNumericType>::value;
}

// Selects the types sent to MakeNewIntervalSecondsExpression. That template is explicitly
// instantiated in another source, so a type added here without an instantiation there compiles but
// does not link.
template <class T> constexpr bool IsSecondsInterval()
{
    return std::is_same<T, ZOVSecondInterval>::value || std::is_same<T, ZOVDaySecondInterval>::value ||
           std::is_same<T, ZOVHourSecondInterval>::value || std::is_same<T, ZOVMinuteSecondInterval>::value;
}

// Selects the types sent to MakeNewIntervalExpression, under the same rule. The two interval lists
// must not overlap, since the dispatch tests the seconds list first and would never reach this
// one.
template <class T> constexpr bool IsPlainInterval()
{
    return std::is_same<T, ZOVSingleFieldInterval>::value || std::is_same<T, ZOVYearMonthInterval>::value ||
           std::is_same<T, ZOVDayHourInterval>::value || std::is_same<T, ZOVDayMinuteInterval>::value ||
           std::is_same<T, ZOVHourMinuteInterval>::value;
}

// The numeric node of value type T; both operands hold T (checked by the caller).
template <class T>
ETValueExpr* MakeNumeric(SEArithmeticExprType in_operator, SqlTypeMetadata* in_leftType,
                         const Operand& in_left, SqlTypeMetadata* in_rightType, const Operand& in_right)
{
    // Each arithmetic functor takes T throughout, so no wider type is chosen here: a product of
    // two int operands is built with int functors.
    switch (in_operator)
    {
    case SE_ARITH_EXPR_ADD:
        return new ETBinaryArithmeticExprT<ETAddFunctorT<T, T, T>>(in_operator, in_leftType, in_left,
                                                                   in_rightType, in_right);
    case SE_ARITH_EXPR_SUBTRACT:
        return new ETBinaryArithmeticExprT<ETSubtractFunctorT<T, T, T>>(in_operator, in_leftType, in_left,
                                                                        in_rightType, in_right);
    case SE_ARITH_EXPR_MULTIPLY:
        return new ETBinaryArithmeticExprT<ETMultiplyFunctorT<T, T, T>>(in_operator, in_leftType, in_left,
                                                                        in_rightType, in_right);
    case SE_ARITH_EXPR_DIVIDE:
        // Division is the one binary operator that needs a functor per family of types. The
        // constexpr tests keep the unsuitable ones from being instantiated for T.
        if constexpr (std::is_integral<T>::value)
        {
            return new ETBinaryArithmeticExprT<ETDivideFunctorT<T, T, T>>(in_operator, in_leftType, in_left,
                                                                          in_rightType, in_right);
        }
        else if constexpr (std::is_floating_point<T>::value)
        {
            return new ETBinaryArithmeticExprT<ETDivideFloatFunctorT<T>>(in_operator, in_leftType, in_left,
                                                                         in_rightType, in_right);
        }
        else
        {
            // Neither integral nor floating leaves only the exact numeric among the types IsNumber
            // accepts, so this functor needs no type argument.
            return new ETBinaryArithmeticExprT<ETDivideExactNumericFunctor>(in_operator, in_leftType, in_left,
                                                                            in_rightType, in_right);
        }
    case SE_ARITH_EXPR_NEGATE:
        if constexpr (std::is_unsigned<T>::value)
        {
            // The unsigned integers have no negation.
            SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
        }
        else
        {
            // Only the left type and operand are used; for a negation the right ones are null.
            return new ETUnaryArithmeticExprT<ETNegateFunctorT<T>>(in_leftType, in_left);
        }
    }
    // Reached only for an operator outside the five cases, as each case returns or throws.
    SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
}

// Takes the warnings of the conversion a concatenation puts in front of its right operand. The
// converted value goes into a value that grows to any length, so no conversion truncates;
// failures are thrown, not posted.
class ConcatenationWarnings : public IWarningListener
{
public:
    std::string GetLocale() override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void PostError(DiagState, int, const varav_wstring&, const std::vector<varav_wstring>&, int, int) override
    {
    }
    void PostError(DiagState, int, const varav_wstring&, int, int) override {}
    void PostError(const SQLState&, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                   int) override
    {
    }
    void PostError(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostError(ErrorException&) override {}
    void PostPreformattedError(DiagState, int, const varav_wstring&, int, int) override {}
    void PostPreformattedError(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostPreformattedWarning(DiagState, int, const varav_wstring&, int, int) override {}
    void PostPreformattedWarning(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostWarning(DiagState, int, const varav_wstring&, int, int) override {}
    void PostWarning(const SQLState&, int, const varav_wstring&, int, int) override {}
    void PostWarning(DiagState, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
    }
    void PostWarning(const SQLState&, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
    }
    void PostWarning(ErrorException&, DiagState) override {}
    void PostWarning(ErrorException&, const SQLState&) override {}

private:
    // Kept only so that GetLocale returns what SetLocale last stored; the posting methods do not
    // read it.
    std::string m_locale = "en-US";
};

// The concatenation of two character values of the left operand's width. A right operand of the
// other width or encoding is converted to the left operand's type first; anything else is
// refused.
template <class F>
ETValueExpr* MakeConcatenation(SEArithmeticExprType in_operator, int16_t in_sqlType,
                               SqlTypeMetadata* in_leftType, const Operand& in_left,
                               SqlTypeMetadata* in_rightType, const Operand& in_right)
{
    // This test must come first: a negation arrives with a null right type, which the checks below
    // would dereference. ThrowOperandType does not return.
    if (SE_ARITH_EXPR_ADD != in_operator)
    {
        ThrowOperandType(in_operator, in_sqlType, in_leftType, in_rightType);
    }
    if (!in_rightType->IsAnyCharacterType())
    {
        ETNumericArithmetic::ThrowOperandTypes(in_operator, in_leftType, in_rightType);
    }
    // Both width and encoding must agree, because the functors copy bytes without converting them:
    // two wide values in different encodings would give a mix of both.
    if ((in_rightType->IsWideCharacterType() == in_leftType->IsWideCharacterType()) &&
        (in_rightType->GetEncoding() == in_leftType->GetEncoding()))
    {
        return new ETBinaryArithmeticExprT<F>(in_operator, in_leftType, in_left, in_rightType, in_right);
    }
    // Static, so the address handed to the conversion stays valid after this function returns.
    // Each instantiation of the template has its own listener.
    static ConcatenationWarnings s_warnings;
    Operand converted(ETConvertFactory::MakeNewConvertNode(in_rightType, in_right, &s_warnings).Detach());
    return new ETBinaryArithmeticExprT<F>(in_operator, in_leftType, in_left, in_leftType, converted);
}

} // namespace ETArithmeticExprFactoryDetail

ETValueExpr*
ETArithmeticExprFactory::MakeNewBinaryExpr(SEArithmeticExprType in_operator, SqlTypeMetadata* in_resultType,
                                           SqlTypeMetadata* in_leftType, SharedPtr<ETValueExpr> in_left,
                                           SqlTypeMetadata* in_rightType, SharedPtr<ETValueExpr> in_right,
                                           IFunctorFactory* in_functorFactory)
{
    if (in_left.IsNull() || in_right.IsNull() || (nullptr == in_resultType) || (nullptr == in_leftType) ||
        (nullptr == in_rightType))
    {
        SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
    }
    // The operands are passed as copies and not moved, because they are still needed below when no
    // custom node is made.
    ETValueExpr* custom = MakeNewCustomBinaryExpr(in_functorFactory, in_operator, in_resultType, in_leftType,
                                                  in_left, in_rightType, in_right);
    if (nullptr != custom)
    {
        return custom;
    }
    // Last use of the operands, so they can be moved now.
    return MakeNewExpr(in_operator, in_resultType, in_leftType, std::move(in_left), in_rightType,
                       std::move(in_right));
}

ETValueExpr* ETArithmeticExprFactory::MakeNewBinaryExpr(SEArithmeticExprType in_operator,
                                                        SqlTypeMetadata* in_type,
                                                        SharedPtr<ETValueExpr> in_left,
                                                        SharedPtr<ETValueExpr> in_right,
                                                        IFunctorFactory* in_functorFactory)
{
    // Checked here although the full overload checks again, so that a null is refused before
    // anything is passed on.
    if (in_left.IsNull() || in_right.IsNull() || (nullptr == in_type))
    {
        SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
    }
    // One type stands for the result and both operands, so this overload suits only operands that
    // already share the result's type.
    return MakeNewBinaryExpr(in_operator, in_type, in_type, std::move(in_left), in_type, std::move(in_right),
                             in_functorFactory);
}

ETValueExpr* ETArithmeticExprFactory::MakeNewUnaryExpr(SqlTypeMetadata* in_type,
                                                       SharedPtr<ETValueExpr> in_operand,
                                                       IFunctorFactory* in_functorFactory)
{
    if (in_operand.IsNull() || (nullptr == in_type))
    {
        SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
    }
    // The operand is copied here for the same reason as in the binary case: a null return leaves
    // it to the built-in path.
    ETValueExpr* custom = MakeNewCustomUnaryExpr(in_functorFactory, in_type, in_operand);
    if (nullptr != custom)
    {
        return custom;
    }
    // The single type is both result and operand type. The null right type and empty right operand
    // are accepted by MakeNewExpr only together with the negation operator.
    return MakeNewExpr(SE_ARITH_EXPR_NEGATE, in_type, in_type, std::move(in_operand), nullptr,
                       SharedPtr<ETValueExpr>());
}

// Returns null both when there is no functor factory and when the factory supplies no functor;
// callers take null to mean that the built-in node is wanted, not as a failure.
ETBinaryArithmeticExpr* ETArithmeticExprFactory::MakeNewCustomBinaryExpr(
    IFunctorFactory* in_functorFactory, SEArithmeticExprType in_operator, SqlTypeMetadata* in_resultType,
    SqlTypeMetadata* in_leftType, SharedPtr<ETValueExpr> in_left, SqlTypeMetadata* in_rightType,
    SharedPtr<ETValueExpr> in_right)
{
    if (nullptr == in_functorFactory)
    {
        return nullptr;
    }
    // The result type is used only to ask for the functor; the node below is built from the
    // operand types alone.
    AutoPtr<DSIExtBinaryValueFunctor> functor =
        in_functorFactory->CreateBinaryArithmeticFunctor(in_operator, in_resultType);
    if (functor.IsNull())
    {
        return nullptr;
    }
    // The node takes the functor over, also when it throws.
    return new ETBinaryArithmeticExpr(in_operator, in_leftType, std::move(in_left), in_rightType,
                                      std::move(in_right), functor.Detach());
}

// The counterpart for negation, with the same meaning of null. The factory is asked with the one
// type that serves as operand and result.
ETUnaryArithmeticExpr* ETArithmeticExprFactory::MakeNewCustomUnaryExpr(IFunctorFactory* in_functorFactory,
                                                                       SqlTypeMetadata* in_type,
                                                                       SharedPtr<ETValueExpr> in_operand)
{
    if (nullptr == in_functorFactory)
    {
        return nullptr;
    }
    AutoPtr<DSIExtUnaryValueFunctor> functor = in_functorFactory->CreateNegationFunctor(in_type);
    if (functor.IsNull())
    {
        return nullptr;
    }
    // Detach gives up the AutoPtr's ownership, so the functor is not deleted when this function
    // ends and belongs to the new node.
    return new ETUnaryArithmeticExpr(in_type, std::move(in_operand), functor.Detach());
}

// The order of the tests matters: arguments, then datetime results, then refused SQL types, then
// the kinds with their own builders, and last the dispatch by value type.
ETValueExpr*
ETArithmeticExprFactory::MakeNewExpr(SEArithmeticExprType in_operator, SqlTypeMetadata* in_resultType,
                                     SqlTypeMetadata* in_leftType, SharedPtr<ETValueExpr> in_left,
                                     SqlTypeMetadata* in_rightType, SharedPtr<ETValueExpr> in_right)
{
    using namespace ETArithmeticExprFactoryDetail;
    const bool isNegation = (SE_ARITH_EXPR_NEGATE == in_operator);
    // The unsigned cast turns a negative operator value into a large one, so a single comparison
    // rejects both ends of the range. It counts on negation having the highest value. A missing
    // right side is allowed for negation only.
    if ((static_cast<uint32_t>(in_operator) > static_cast<uint32_t>(SE_ARITH_EXPR_NEGATE)) ||
        (nullptr == in_resultType) || (nullptr == in_leftType) || in_left.IsNull() ||
        (!isNegation && ((nullptr == in_rightType) || in_right.IsNull())))
    {
        SETHROW_INVALID_ARG_IN(ETARITHMETICEXPRFACTORY_SOURCE);
    }

    // A date or timestamp result is computed by its own branch, whatever the operands are.
    if (ZOV_SQL_TYPE_TIMESTAMP == in_resultType->GetZOVType())
    {
        // The operator is passed on unchecked, negation included, where the right type is null and
        // the right operand empty; the datetime functions must expect that.
        return ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(
            in_operator, in_resultType, in_leftType, std::move(in_left), in_rightType, std::move(in_right));
    }
    if (ZOV_SQL_TYPE_DATE == in_resultType->GetZOVType())
    {
        return ETDatetimeArithmeticDispatch::MakeNewDateExpr(
            in_operator, in_resultType, in_leftType, std::move(in_left), in_rightType, std::move(in_right));
    }

    // A number times an interval goes to the interval's branch whichever side the interval is on.
    const int16_t sqlType = ((SE_ARITH_EXPR_MULTIPLY == in_operator) && in_resultType->IsIntervalType())
                                ? in_resultType->GetSqlType()
                                : in_leftType->GetSqlType();
    // Bit and binary operands are refused before the table is consulted, so they get the operand
    // type error whatever kind the table gives them.
    if ((SQL_BIT == sqlType) || (SQL_BINARY == sqlType) || (SQL_VARBINARY == sqlType) ||
        (SQL_LONGVARBINARY == sqlType))
    {
        ThrowOperandType(in_operator, sqlType, in_leftType, in_rightType);
    }
    const bool isUnsigned = in_resultType->IsUnsigned();
    const ETValueTypeTable::Kind kind = ETValueTypeTable::Lookup(sqlType, isUnsigned);
    // Kinds that need more than a value type are settled here; the others leave the switch and are
    // resolved to a C++ type below.
    switch (kind)
    {
    case ETValueTypeTable::KIND_CHAR:
        // The left operand alone decides between the narrow and the wide functor;
        // MakeConcatenation then deals with a right operand that differs.
        return MakeConcatenation<ETAddCharFunctor>(in_operator, sqlType, in_leftType, in_left, in_rightType,
                                                   in_right);
    case ETValueTypeTable::KIND_WCHAR:
        return MakeConcatenation<ETAddWCharFunctor>(in_operator, sqlType, in_leftType, in_left, in_rightType,
                                                    in_right);
    case ETValueTypeTable::KIND_DATE:
        // A date result has already returned above, so this is a date on the left with another
        // kind of result, for instance the difference of two dates given as an interval.
        return ETDatetimeArithmeticDispatch::MakeNewDateExpr(
            in_operator, in_resultType, in_leftType, std::move(in_left), in_rightType, std::move(in_right));
    case ETValueTypeTable::KIND_TIMESTAMP:
        return ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(
            in_operator, in_resultType, in_leftType, std::move(in_left), in_rightType, std::move(in_right));
    case ETValueTypeTable::KIND_TIME:
        // Does not return, so control cannot fall into the default case.
        ThrowOperandType(in_operator, sqlType, in_leftType, in_rightType);
    default:
        break;
    }

    // Turns the runtime kind into a compile-time type: the first lambda is generic and receives a
    // tag carrying the type, while the second one, which takes no tag, only throws.
    return ETValueTypeTable::Dispatch(
        kind,
        [&](auto in_tag) -> ETValueExpr*
        {
            // The body is compiled for each type the table can pass, so the tests on T must be
            // constexpr: MakeNumeric, for one, is then not instantiated for an interval.
            typedef typename decltype(in_tag)::Type T;
            if constexpr (IsNumber<T>())
            {
                // The node reads both operands as T: the right one must hold T as well.
                if (!isNegation && (ETValueTypeTable::Lookup(in_leftType->GetSqlType(), isUnsigned) != kind ||
                                    ETValueTypeTable::Lookup(in_rightType->GetSqlType(), isUnsigned) != kind))
                {
                    // Operands whose SQL types look up to different kinds are refused and not
                    // converted here, so any conversion to a common type must come before this
                    // call. Negation skips the test because its right type is null.
                    ETNumericArithmetic::ThrowOperandTypes(in_operator, in_leftType, in_rightType);
                }
                return MakeNumeric<T>(in_operator, in_leftType, in_left, in_rightType, in_right);
            }
            else if constexpr (IsSecondsInterval<T>())
            {
                // The operands keep their written order. For a product the interval may be on the
                // right, so the called function has to find out from the two types which side it
                // is.
                return MakeNewIntervalSecondsExpression<T>(in_operator, in_leftType, in_left, in_rightType,
                                                           in_right);
            }
            else if constexpr (IsPlainInterval<T>())
            {
                // T comes from the result type for a product and from the left operand otherwise,
                // so an interval that is only on the right of another operator does not lead here.
                return MakeNewIntervalExpression<T>(in_operator, in_leftType, in_left, in_rightType,
                                                    in_right);
            }
            else
            {
                // Still needed for types such as the character ones, which the switch has already
                // handled at run time but which the lambda must compile for.
                ThrowInvalidSqlDataType(sqlType, __LINE__);
            }
        },
        [&]() -> ETValueExpr* { ThrowInvalidSqlDataType(sqlType, __LINE__); });
}

} // namespace SQLEngine
} // namespace Varav

#undef ETARITHMETICEXPRFACTORY_SOURCE
