// value op ANY / ALL (sub-query) over character values, the quantifier Q a parameter, with a
// character functor F (ETQuantifiedCharFunctorT) that owns the collator and answers each row
// (UNKNOWN for a NULL, or an empty value where empty strings are NULL); the rows are quantified
// by ETQuantifiedComparison::QuantifyRows. Every row is read, also when the value is NULL.
// ETAnyCharQuantifiedComparisonT and ETAllCharQuantifiedComparisonT are its two forms; its
// instances are made by ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARQUANTIFIEDCOMPARISONT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparison.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class F, SEQuantifierType Q> class ETCharQuantifiedComparisonT : public ETCharQuantifiedComparison
{
public:
    // Takes the sub-query and the collator over.
    ETCharQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType,
                                Support::SharedPtr<ETValueExpr> in_left,
                                Support::AutoPtr<ETRelationalExpr> in_subQuery,
                                Support::AutoPtr<DSI::ICollator> in_collator)
        : ETCharQuantifiedComparison(Q, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData, std::move(in_collator))
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        return QuantifyRows<Q>(m_functor);
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
