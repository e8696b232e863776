// The arithmetic functor families shared by numbers, dates, timestamps and intervals. Each
// family is one class template over the result, left and right value types (negation: the
// operand's type); the families for each kind of value are specialisations, written once per
// kind in their own headers:
//   ETNumericFunctorsT.h   integers, REAL, DOUBLE and exact numerics
//   ETDatetimeFunctorsT.h  dates and timestamps moved by days or intervals, day differences
//   ETIntervalFunctorsT.h  intervals with intervals and with numbers
// The last template parameter only selects a specialisation; code names the families with
// their value types alone (ETAddFunctorT<int, int, int>).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICFUNCTORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICFUNCTORT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class R, class L, class Rt, class Select = void>
class ETAddFunctorT;
template <class R, class L, class Rt, class Select = void>
class ETSubtractFunctorT;
template <class R, class L, class Rt, class Select = void>
class ETMultiplyFunctorT;
template <class R, class L, class Rt, class Select = void>
class ETDivideFunctorT;
template <class T, class Select = void>
class ETNegateFunctorT;

// What every typed binary functor holds: the node's two operand requests and the addresses of
// their value buffers, taken once when the node is built (the buffers never move).
template <class L, class Rt>
class ETBinaryFunctorBaseT
{
protected:
    ETBinaryFunctorBaseT(ETDataRequest& in_left, ETDataRequest& in_right)
        : m_leftRequest(&in_left),
          m_rightRequest(&in_right),
          m_left(static_cast<L*>(in_left.GetSqlData()->GetBuffer())),
          m_right(static_cast<Rt*>(in_right.GetSqlData()->GetBuffer()))
    {
    }

    // The result buffer of the caller's request, of the functor's result type.
    template <class R>
    static R* ResultOf(ETDataRequest& io_result)
    {
        return static_cast<R*>(io_result.GetSqlData()->GetBuffer());
    }

    ETDataRequest* m_leftRequest;
    ETDataRequest* m_rightRequest;
    L* m_left;
    Rt* m_right;
};

// What every negation functor holds: the operand request and the address of its value buffer.
template <class T>
class ETUnaryFunctorBaseT
{
protected:
    explicit ETUnaryFunctorBaseT(ETDataRequest& in_operand)
        : m_operandRequest(&in_operand), m_operand(static_cast<T*>(in_operand.GetSqlData()->GetBuffer()))
    {
    }

    ETDataRequest* m_operandRequest;
    T* m_operand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
