// value IN (sub-query) over character values (narrow or wide), equality decided by a collator
// the node owns through ETCollatedCompareT (R is ETCharEQ). The NULL rules are those of the
// typed form; with the empty-is-NULL mark (for data engines that store empty strings as NULL) an empty value
// counts as NULL on either side, so the answer can be UNKNOWN in that mode too. A sub-query that does
// not depend on the outer rows is read once per Open into its values sorted by the collator, where each
// value is found by a binary search. Its instances are made by ETComparisonFactory, the only unit that
// includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARINSQPREDICATET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARINSQPREDICATET_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCollatedCompareT.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicate.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class R, bool EmptyIsNull> class ETCharInSQPredicateT : public ETInSQPredicate
{
public:
    // Takes the sub-query and the collator over (null collator: InvalidArgument, checked by the
    // factory); see ETInSQPredicate for the other refusals.
    ETCharInSQPredicateT(Support::SqlTypeMetadata* in_operandType, Support::SharedPtr<ETValueExpr> in_left,
                         Support::AutoPtr<ETRelationalExpr> in_subQuery,
                         Support::AutoPtr<DSI::ICollator> in_collator)
        : ETInSQPredicate(in_operandType, in_left, std::move(in_subQuery),
                          Support::AutoPtr<DSIExtBinaryBooleanFunctor>()),
          m_collator(std::move(in_collator))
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
        Support::SqlData* left = m_leftData.GetSqlData();
        Support::SqlData* right = m_rightData.GetSqlData();
        if (Compare::IsAbsent(left))
        {
            return FetchNextRow() ? ET_UNKNOWN : ET_FALSE;
        }
        bool sawNull = false;
        while (FetchNextRow())
        {
            const ETBoolean answer = Compare::Apply(*m_collator, left, right);
            if (answer.IsTrue())
            {
                return ET_TRUE;
            }
            sawNull = sawNull || answer.IsUnknown();
        }
        return sawNull ? ET_UNKNOWN : ET_FALSE;
    }

protected:
    void ForgetRows() override
    {
        m_isRead = false;
        m_rowCount = 0;
        m_hasAbsent = false;
        std::vector<std::string>().swap(m_values);
    }

private:
    typedef ETCollatedCompareT<R, EmptyIsNull> Compare;

    // The collator's order of two values' bytes.
    int32_t Order(const std::string& in_left, const void* in_right, uint32_t in_rightLength) const
    {
        return m_collator->Compare(in_left.data(), static_cast<uint32_t>(in_left.size()), in_right, in_rightLength);
    }

    // The sub-query's values are read once, sorted by the collator, and each value is then found
    // by a binary search, with the answers of the row-by-row test: a value equal under the
    // collation gives TRUE, else a NULL (or, in the empty-is-NULL mode, empty) row UNKNOWN.
    ETBoolean EvaluateInValues()
    {
        if (!m_isRead)
        {
            ReadValues();
        }
        GetLeftOperand()->RetrieveData(m_leftData);
        Support::SqlData* left = m_leftData.GetSqlData();
        if (Compare::IsAbsent(left))
        {
            return (0 < m_rowCount) ? ET_UNKNOWN : ET_FALSE;
        }
        const uint32_t length = left->GetLength();
        const void* bytes = left->GetBuffer();
        // A value without storage compares FALSE with every row.
        if ((0 == length) || (nullptr != bytes))
        {
            std::vector<std::string>::const_iterator it = std::lower_bound(
                m_values.begin(), m_values.end(), 0,
                [this, bytes, length](const std::string& in_value, int)
                { return Order(in_value, bytes, length) < 0; });
            if ((m_values.end() != it) && (0 == Order(*it, bytes, length)))
            {
                return ET_TRUE;
            }
        }
        return m_hasAbsent ? ET_UNKNOWN : ET_FALSE;
    }

    void ReadValues()
    {
        ForgetRows();
        GetRightOperand()->Reset();
        Support::SqlData* right = m_rightData.GetSqlData();
        while (FetchNextRow())
        {
            ++m_rowCount;
            if (Compare::IsAbsent(right))
            {
                m_hasAbsent = true;
                continue;
            }
            const uint32_t length = right->GetLength();
            const char* bytes = static_cast<const char*>(right->GetBuffer());
            if ((0 != length) && (nullptr == bytes))
            {
                // Compares FALSE with every value.
                continue;
            }
            m_values.push_back((0 == length) ? std::string() : std::string(bytes, length));
        }
        std::sort(m_values.begin(), m_values.end(),
                  [this](const std::string& in_left, const std::string& in_right)
                  { return Order(in_left, in_right.data(), static_cast<uint32_t>(in_right.size())) < 0; });
        m_isRead = true;
    }

    Support::AutoPtr<DSI::ICollator> m_collator;
    std::vector<std::string> m_values;
    uint64_t m_rowCount = 0;
    bool m_hasAbsent = false;
    bool m_isRead = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
