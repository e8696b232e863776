// value IN (sub-query) over one fixed-size value type, equality tested in place by an equality
// functor over the two value buffers (ETEQFunctorT of the type). A NULL value gives UNKNOWN when
// the sub-query has a row (reading only that one) and FALSE when it has none; otherwise TRUE
// at the first equal row, else UNKNOWN when some row was NULL, else FALSE. A sub-query that does
// not depend on the outer rows is read once per Open into sorted distinct values that each value
// is then looked up in, with the same answers. Its instances are made by ETComparisonFactory, the
// only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINSQPREDICATET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINSQPREDICATET_H

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETSubQueryValuesT.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETInSQPredicateT : public ETInSQPredicate
{
public:
    // Takes the sub-query over; see ETInSQPredicate for the refusals.
    ETInSQPredicateT(Support::SqlTypeMetadata* in_operandType, Support::SharedPtr<ETValueExpr> in_left,
                     Support::AutoPtr<ETRelationalExpr> in_subQuery)
        : ETInSQPredicate(in_operandType, in_left, std::move(in_subQuery),
                          Support::AutoPtr<DSIExtBinaryBooleanFunctor>()),
          m_equal(m_leftData, m_rightData)
    {
    }

    ETBoolean Evaluate() override
    {
        CheckStackLeftPerRow();
        ResetCache();
        if (HasFixedRows())
        {
            return EvaluateInValues();
        }
        GetRightOperand()->Reset();
        GetLeftOperand()->RetrieveData(m_leftData);
        if (m_leftData.GetSqlData()->IsNull())
        {
            return FetchNextRow() ? ET_UNKNOWN : ET_FALSE;
        }
        bool sawNull = false;
        while (FetchNextRow())
        {
            if (m_rightData.GetSqlData()->IsNull())
            {
                sawNull = true;
            }
            else if (m_equal())
            {
                return ET_TRUE;
            }
        }
        return sawNull ? ET_UNKNOWN : ET_FALSE;
    }

protected:
    void ForgetRows() override { m_values.Clear(); }

private:
    typedef typename F::ValueType T;

    // Each value is looked up in the sub-query's values read once, with the answers of the
    // row-by-row test.
    ETBoolean EvaluateInValues()
    {
        if (!m_values.IsRead())
        {
            GetRightOperand()->Reset();
            m_values.Read([this]() { return FetchNextRow(); }, m_rightData.GetSqlData(),
                          GetFixedRowsColumns());
        }
        GetLeftOperand()->RetrieveData(m_leftData);
        if (m_leftData.GetSqlData()->IsNull())
        {
            return (0 < m_values.GetRowCount()) ? ET_UNKNOWN : ET_FALSE;
        }
        if (m_values.Contains(*static_cast<const T*>(m_leftData.GetSqlData()->GetBuffer())))
        {
            return ET_TRUE;
        }
        return m_values.HasNull() ? ET_UNKNOWN : ET_FALSE;
    }

    F m_equal;
    ETSubQueryValuesT<T> m_values;
};

} // namespace SQLEngine
} // namespace Varav

#endif
