// The arithmetic functors of numbers: +, -, *, / and unary minus over one native type T (the
// eight integers, float, double) or over exact numerics, result and operands all of that type.
// Integer results that do not fit T, and floating-point results of finite operands that are
// not finite, raise "NumericValueOutOfRange" instead of wrapping; only a zero divisor raises
// "DivisionByZero". Exact numeric products are rounded and quotients truncated to the scale of
// the result's type; sums and differences keep the exponent the value type gives them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFUNCTORST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFUNCTORST_H

#include "SQLEngine/Executor/ETree/Value/ETArithmeticFunctorT.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <limits>
#include <type_traits>

namespace Varav
{
namespace SQLEngine
{

template <class T> using ETIfNativeNumberT = std::enable_if_t<std::is_arithmetic<T>::value>;

template <class T> class ETAddFunctorT<T, T, T, ETIfNativeNumberT<T>> : public ETBinaryFunctorBaseT<T, T>
{
public:
    ETAddFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<T, T>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const T left = *this->m_left;
        const T right = *this->m_right;
        T sum;
        if constexpr (std::is_integral<T>::value)
        {
            if (__builtin_add_overflow(left, right, &sum))
            {
                ETNumericArithmetic::ThrowOutOfRange("+");
            }
        }
        else
        {
            sum = left + right;
            ETNumericArithmetic::CheckFinite(left, right, sum, "+");
        }
        *this->template ResultOf<T>(io_result) = sum;
        return false;
    }
};

template <class T> class ETSubtractFunctorT<T, T, T, ETIfNativeNumberT<T>> : public ETBinaryFunctorBaseT<T, T>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<T, T>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const T left = *this->m_left;
        const T right = *this->m_right;
        T difference;
        if constexpr (std::is_integral<T>::value)
        {
            if (__builtin_sub_overflow(left, right, &difference))
            {
                ETNumericArithmetic::ThrowOutOfRange("-");
            }
        }
        else
        {
            difference = left - right;
            ETNumericArithmetic::CheckFinite(left, right, difference, "-");
        }
        *this->template ResultOf<T>(io_result) = difference;
        return false;
    }
};

template <class T> class ETMultiplyFunctorT<T, T, T, ETIfNativeNumberT<T>> : public ETBinaryFunctorBaseT<T, T>
{
public:
    ETMultiplyFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<T, T>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const T left = *this->m_left;
        const T right = *this->m_right;
        T product;
        if constexpr (std::is_integral<T>::value)
        {
            if (__builtin_mul_overflow(left, right, &product))
            {
                ETNumericArithmetic::ThrowOutOfRange("*");
            }
        }
        else
        {
            product = left * right;
            ETNumericArithmetic::CheckFinite(left, right, product, "*");
        }
        *this->template ResultOf<T>(io_result) = product;
        return false;
    }
};

// Integer division, truncated toward zero. The one quotient that does not fit, the smallest
// signed value divided by -1, is refused before the machine division could trap on it.
template <class T>
class ETDivideFunctorT<T, T, T, std::enable_if_t<std::is_integral<T>::value>>
    : public ETBinaryFunctorBaseT<T, T>
{
public:
    ETDivideFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<T, T>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const T left = *this->m_left;
        const T right = *this->m_right;
        if (0 == right)
        {
            ETNumericArithmetic::ThrowDivisionByZero();
        }
        if constexpr (std::is_signed<T>::value)
        {
            if (static_cast<T>(-1) == right)
            {
                if (std::numeric_limits<T>::min() == left)
                {
                    ETNumericArithmetic::ThrowOutOfRange("/");
                }
                *this->template ResultOf<T>(io_result) = static_cast<T>(-left);
                return false;
            }
        }
        *this->template ResultOf<T>(io_result) = static_cast<T>(left / right);
        return false;
    }
};

// REAL and DOUBLE division: only a zero divisor (of either sign) is a division by zero; tiny
// divisors give their large quotient, which must still be finite.
template <class T> class ETDivideFloatFunctorT : public ETBinaryFunctorBaseT<T, T>
{
    static_assert(std::is_floating_point<T>::value, "REAL and DOUBLE only");

public:
    ETDivideFloatFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<T, T>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const T left = *this->m_left;
        const T right = *this->m_right;
        if (static_cast<T>(0) == right)
        {
            ETNumericArithmetic::ThrowDivisionByZero();
        }
        const T quotient = left / right;
        ETNumericArithmetic::CheckFinite(left, right, quotient, "/");
        *this->template ResultOf<T>(io_result) = quotient;
        return false;
    }
};

// Negation of the signed integers (the smallest value has no negation: 22003), REAL and
// DOUBLE (the sign flips, NaN stays NaN).
template <class T>
class ETNegateFunctorT<T, std::enable_if_t<std::is_arithmetic<T>::value && std::is_signed<T>::value>>
    : public ETUnaryFunctorBaseT<T>
{
public:
    explicit ETNegateFunctorT(ETDataRequest& in_operand) : ETUnaryFunctorBaseT<T>(in_operand) {}

    bool operator()(ETDataRequest& io_result)
    {
        const T value = *this->m_operand;
        T negated;
        if constexpr (std::is_integral<T>::value)
        {
            if (__builtin_sub_overflow(static_cast<T>(0), value, &negated))
            {
                ETNumericArithmetic::ThrowOutOfRange("-(unary)");
            }
        }
        else
        {
            negated = -value;
        }
        *static_cast<T*>(io_result.GetSqlData()->GetBuffer()) = negated;
        return false;
    }
};

// Exact numerics: the value type computes and raises its own errors.
template <>
class ETAddFunctorT<Support::ZOVExactNumericType, Support::ZOVExactNumericType, Support::ZOVExactNumericType>
    : public ETBinaryFunctorBaseT<Support::ZOVExactNumericType, Support::ZOVExactNumericType>
{
public:
    ETAddFunctorT(ETDataRequest& in_left, ETDataRequest& in_right) : ETBinaryFunctorBaseT(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        Support::ZOVExactNumericType* result = ResultOf<Support::ZOVExactNumericType>(io_result);
        *result = *m_left + *m_right;
        ETNumericArithmetic::CheckExactFits(*result, io_result.GetSqlData()->GetMetadata(), "+");
        return false;
    }
};

template <>
class ETSubtractFunctorT<Support::ZOVExactNumericType, Support::ZOVExactNumericType,
                         Support::ZOVExactNumericType>
    : public ETBinaryFunctorBaseT<Support::ZOVExactNumericType, Support::ZOVExactNumericType>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        Support::ZOVExactNumericType* result = ResultOf<Support::ZOVExactNumericType>(io_result);
        *result = *m_left - *m_right;
        ETNumericArithmetic::CheckExactFits(*result, io_result.GetSqlData()->GetMetadata(), "-");
        return false;
    }
};

// The product rounded to the result's scale when it has more decimal places.
template <>
class ETMultiplyFunctorT<Support::ZOVExactNumericType, Support::ZOVExactNumericType,
                         Support::ZOVExactNumericType>
    : public ETBinaryFunctorBaseT<Support::ZOVExactNumericType, Support::ZOVExactNumericType>
{
public:
    ETMultiplyFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        ETNumericArithmetic::MultiplyExact(*m_left, *m_right, io_result.GetSqlData()->GetMetadata(),
                                           *ResultOf<Support::ZOVExactNumericType>(io_result));
        return false;
    }
};

// The quotient truncated to the result's scale when it has more decimal places; a divisor
// equal to zero, whatever its exponent, is a division by zero.
class ETDivideExactNumericFunctor
    : public ETBinaryFunctorBaseT<Support::ZOVExactNumericType, Support::ZOVExactNumericType>
{
public:
    ETDivideExactNumericFunctor(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        if (*m_right == 0)
        {
            ETNumericArithmetic::ThrowDivisionByZero();
        }
        Support::ZOVExactNumericType* result = ResultOf<Support::ZOVExactNumericType>(io_result);
        *result = *m_left / *m_right;
        const int16_t scale = io_result.GetSqlData()->GetMetadata()->GetScale();
        if (-static_cast<int32_t>(result->m_exponent) > scale)
        {
            result->Truncate(scale);
        }
        ETNumericArithmetic::CheckExactFits(*result, io_result.GetSqlData()->GetMetadata(), "/");
        return false;
    }
};

// The digits are negated in the operand's buffer, the exponent kept, and the value copied whole.
template <>
class ETNegateFunctorT<Support::ZOVExactNumericType>
    : public ETUnaryFunctorBaseT<Support::ZOVExactNumericType>
{
public:
    explicit ETNegateFunctorT(ETDataRequest& in_operand) : ETUnaryFunctorBaseT(in_operand) {}

    bool operator()(ETDataRequest& io_result)
    {
        m_operand->operator-();
        *static_cast<Support::ZOVExactNumericType*>(io_result.GetSqlData()->GetBuffer()) = *m_operand;
        return false;
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
