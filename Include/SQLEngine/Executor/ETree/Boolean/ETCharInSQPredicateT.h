// value IN (sub-query) over character values (narrow or wide), equality decided by a collator
// the node owns through ETCollatedCompareT (R is ETCharEQ). The NULL rules are those of the
// typed form; with the empty-is-NULL mark (for data engines that store empty strings as NULL) an empty value
// counts as NULL on either side, so the answer can be UNKNOWN in that mode too. Its instances are made by
// ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARINSQPREDICATET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARINSQPREDICATET_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCollatedCompareT.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicate.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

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
        SECheckStackLeft();
        ResetCache();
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

private:
    typedef ETCollatedCompareT<R, EmptyIsNull> Compare;

    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
