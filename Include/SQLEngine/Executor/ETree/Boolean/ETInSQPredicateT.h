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
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
        SECheckStackLeft();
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
    void ForgetRows() override
    {
        m_isRead = false;
        m_rowCount = 0;
        m_hasNull = false;
        std::vector<T>().swap(m_values);
    }

private:
    typedef typename F::ValueType T;

    // A floating-point NaN equals nothing, itself included.
    static bool IsUnordered(const T& in_value) { return !(in_value == in_value); }

    // The sub-query's rows are read once into sorted distinct values; each value is then found
    // by a binary search, with the same answers as the row-by-row test.
    ETBoolean EvaluateInValues()
    {
        if (!m_isRead)
        {
            ReadValues();
        }
        GetLeftOperand()->RetrieveData(m_leftData);
        if (m_leftData.GetSqlData()->IsNull())
        {
            return (0 < m_rowCount) ? ET_UNKNOWN : ET_FALSE;
        }
        const T& value = *static_cast<const T*>(m_leftData.GetSqlData()->GetBuffer());
        if (!IsUnordered(value) && std::binary_search(m_values.begin(), m_values.end(), value))
        {
            return ET_TRUE;
        }
        return m_hasNull ? ET_UNKNOWN : ET_FALSE;
    }

    void ReadValues()
    {
        ForgetRows();
        GetRightOperand()->Reset();
        while (FetchNextRow())
        {
            ++m_rowCount;
            Support::SqlData* data = m_rightData.GetSqlData();
            if (data->IsNull())
            {
                m_hasNull = true;
                continue;
            }
            const T& value = *static_cast<const T*>(data->GetBuffer());
            if (!IsUnordered(value))
            {
                m_values.push_back(value);
            }
        }
        std::sort(m_values.begin(), m_values.end());
        m_values.erase(std::unique(m_values.begin(), m_values.end(),
                                   [](const T& in_left, const T& in_right)
                                   { return !(in_left < in_right) && !(in_right < in_left); }),
                       m_values.end());
        m_isRead = true;
    }

    F m_equal;
    std::vector<T> m_values;
    uint64_t m_rowCount = 0;
    bool m_hasNull = false;
    bool m_isRead = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
