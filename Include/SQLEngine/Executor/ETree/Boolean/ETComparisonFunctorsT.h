// The six comparison rules over one fixed-size value type T (the integers, float, double and
// the exact numeric, date, time, timestamp, GUID and interval types): the left value's
// relation to the right one. Integers compare in their own width and sign; the value types by
// their own operators. float and double compare exactly as IEEE numbers: -0.0 equals 0.0,
// nearby values differ however close they are, and a NaN makes every relation false, so that
// <> is the negation of = for every pair without a NaN. Each functor reads the two operand
// values in place, through pointers taken once from the node's requests.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFUNCTORST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONFUNCTORST_H

#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

// Not equal: for floating-point values ordered and not equal, so a NaN gives false.
template <class T> inline bool ETCompareNotEqual(const T& in_left, const T& in_right)
{
    return in_left != in_right;
}

template <> inline bool ETCompareNotEqual<float>(const float& in_left, const float& in_right)
{
    return (in_left < in_right) || (in_left > in_right);
}

template <> inline bool ETCompareNotEqual<double>(const double& in_left, const double& in_right)
{
    return (in_left < in_right) || (in_left > in_right);
}

// What the six functors share: the two value addresses, fixed for the node's life.
template <class T> class ETComparisonFunctorBaseT
{
public:
    typedef T ValueType;

    ETComparisonFunctorBaseT(ETDataRequest& in_left, ETDataRequest& in_right)
        : m_left(static_cast<const T*>(in_left.GetSqlData()->GetBuffer())),
          m_right(static_cast<const T*>(in_right.GetSqlData()->GetBuffer()))
    {
    }

protected:
    const T* m_left;
    const T* m_right;
};

#define ETCOMPARISON_FUNCTOR(in_name, in_expression)                                                         \
    template <class T> class in_name : public ETComparisonFunctorBaseT<T>                                    \
    {                                                                                                        \
    public:                                                                                                  \
        in_name(ETDataRequest& in_left, ETDataRequest& in_right)                                             \
            : ETComparisonFunctorBaseT<T>(in_left, in_right)                                                 \
        {                                                                                                    \
        }                                                                                                    \
        bool operator()() const                                                                              \
        {                                                                                                    \
            const T& L = *this->m_left;                                                                      \
            const T& R = *this->m_right;                                                                     \
            return in_expression;                                                                            \
        }                                                                                                    \
    };

ETCOMPARISON_FUNCTOR(ETEQFunctorT, L == R)
ETCOMPARISON_FUNCTOR(ETNEFunctorT, ETCompareNotEqual<T>(L, R))
ETCOMPARISON_FUNCTOR(ETGTFunctorT, L > R)
ETCOMPARISON_FUNCTOR(ETGEFunctorT, L >= R)
ETCOMPARISON_FUNCTOR(ETLTFunctorT, L < R)
ETCOMPARISON_FUNCTOR(ETLEFunctorT, L <= R)

#undef ETCOMPARISON_FUNCTOR

// The six rules in one functor, the operator chosen when the node is made (one of the six; the
// factory refuses any other). The quantified comparisons take it: each of their rows costs far
// more than the choice, and each value type then makes one node class per quantifier, not six.
template <class T> class ETComparisonFunctorT : public ETComparisonFunctorBaseT<T>
{
public:
    ETComparisonFunctorT(ETDataRequest& in_left, ETDataRequest& in_right, SEComparisonType in_type)
        : ETComparisonFunctorBaseT<T>(in_left, in_right), m_type(in_type)
    {
    }

    bool operator()() const
    {
        const T& L = *this->m_left;
        const T& R = *this->m_right;
        switch (m_type)
        {
        case SE_COMP_EQUAL:
            return L == R;
        case SE_COMP_NOT_EQUAL:
            return ETCompareNotEqual<T>(L, R);
        case SE_COMP_GT:
            return L > R;
        case SE_COMP_GE:
            return L >= R;
        case SE_COMP_LT:
            return L < R;
        case SE_COMP_LE:
            return L <= R;
        }
        return false;
    }

private:
    SEComparisonType m_type;
};

} // namespace SQLEngine
} // namespace Varav

#endif
