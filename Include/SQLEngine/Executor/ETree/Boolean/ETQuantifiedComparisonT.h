// value op ANY / ALL (sub-query), the quantifier Q a parameter, over a typed comparison functor F
// (ETComparisonFunctorT of one value type, made with the node's operator). A NULL row answers
// UNKNOWN, any other row F's answer; the rows are quantified by
// ETQuantifiedComparison::QuantifyRows. A NULL value
// gives UNKNOWN when the sub-query has a row (after one move) and the answer over no row when it
// has none. A sub-query that does not depend on the outer rows is read once per Open into its
// values (ETSubQueryValuesT), which answer every later evaluation alike. ETAnyQuantifiedComparisonT
// and ETAllQuantifiedComparisonT are its two forms; its instances are made by ETComparisonFactory,
// the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"
#include "SQLEngine/Executor/ETree/Boolean/ETSubQueryValuesT.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class F, SEQuantifierType Q> class ETQuantifiedComparisonT : public ETQuantifiedComparison
{
public:
    // Takes the sub-query over; in_type is the comparison's operator.
    ETQuantifiedComparisonT(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                            Support::SharedPtr<ETValueExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_subQuery)
        : ETQuantifiedComparison(Q, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData, in_type)
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        if (HasFixedRows())
        {
            return EvaluateOverValues();
        }
        if (IsLeftNull())
        {
            return MoveToNextRow() ? ETBoolean(ET_UNKNOWN) : AnswerOverNoRow<Q>();
        }
        // A NULL row answers UNKNOWN, any other one the functor's answer.
        return QuantifyRows<Q>(
            [this]() -> ETBoolean
            { return IsRightNull() ? ETBoolean(ET_UNKNOWN) : ETBoolean(m_functor() ? ET_TRUE : ET_FALSE); });
    }

protected:
    void ForgetRows() override { m_values.Clear(); }

private:
    typedef typename F::ValueType T;

    // The comparison with one of the sub-query's values.
    bool Holds(const T& in_value)
    {
        *static_cast<T*>(m_rightData.GetSqlData()->GetBuffer()) = in_value;
        m_rightData.GetSqlData()->SetNull(false);
        return m_functor();
    }

    // Over the sub-query's values read once. Whatever the operator, some value answers TRUE (for
    // ANY) or FALSE (for ALL) exactly when the smallest, the largest or the value equal to the
    // tested one does: an order holds for some value when it holds for an end, = for the equal
    // value, and <> for an end unless every value is the tested one. A NaN row compares FALSE.
    ETBoolean EvaluateOverValues()
    {
        if (!m_values.IsRead())
        {
            m_values.Read([this]() { return FetchNextRow(); }, m_rightData.GetSqlData(),
                          GetFixedRowsColumns());
        }
        if (IsLeftNull())
        {
            return (0 < m_values.GetRowCount()) ? ETBoolean(ET_UNKNOWN) : AnswerOverNoRow<Q>();
        }
        const T left = *static_cast<const T*>(m_leftData.GetSqlData()->GetBuffer());
        const bool wanted = (SE_QUANT_ANY == Q);
        if ((SE_QUANT_ALL == Q) && m_values.HasUnordered())
        {
            return ET_FALSE;
        }
        if (m_values.HasValues())
        {
            // A value equal to the tested one compares as the tested one itself.
            const bool hasEqual = m_values.Contains(left);
            if ((Holds(m_values.GetSmallest()) == wanted) || (Holds(m_values.GetLargest()) == wanted) ||
                (hasEqual && (Holds(left) == wanted)))
            {
                return wanted ? ET_TRUE : ET_FALSE;
            }
        }
        return m_values.HasNull() ? ETBoolean(ET_UNKNOWN) : AnswerOverNoRow<Q>();
    }

    F m_functor;
    ETSubQueryValuesT<T> m_values;
};

} // namespace SQLEngine
} // namespace Varav

#endif
