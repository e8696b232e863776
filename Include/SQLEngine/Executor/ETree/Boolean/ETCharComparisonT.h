// A comparison of two character values (narrow or wide) whose order comes from a collator the
// node owns, by the rules of ETCollatedCompareT (NULL and, with the empty-is-NULL mark, an empty
// value give UNKNOWN). Both values are always read. Its instances are made by
// ETComparisonFactory.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARCOMPARISONT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCollatedCompareT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class R, bool EmptyIsNull> class ETCharComparisonT : public ETComparison
{
public:
    // Takes the collator over (null: InvalidArgument, checked by the factory).
    ETCharComparisonT(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                      Support::SharedPtr<ETValueExpr> in_left, Support::SharedPtr<ETValueExpr> in_right,
                      Support::AutoPtr<DSI::ICollator> in_collator)
        : ETComparison(in_type, in_operandType, in_left, in_right, nullptr),
          m_collator(std::move(in_collator))
    {
    }

    ETBoolean Evaluate() override
    {
        ResetCache();
        GetLeftOperand()->RetrieveData(m_leftData);
        GetRightOperand()->RetrieveData(m_rightData);
        return ETCollatedCompareT<R, EmptyIsNull>::Apply(*m_collator, m_leftData.GetSqlData(),
                                                         m_rightData.GetSqlData());
    }

private:
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
