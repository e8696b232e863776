// value op ANY / ALL (sub-query), the quantifier Q a parameter, over a typed comparison functor F
// (ETEQFunctorT ... ETLEFunctorT of one value type). A NULL row answers UNKNOWN, any other row
// F's answer; the rows are quantified by ETQuantifiedComparison::QuantifyRows. A NULL value
// gives UNKNOWN when the sub-query has a row (after one move) and the answer over no row when it
// has none. ETAnyQuantifiedComparisonT and ETAllQuantifiedComparisonT are its two forms; its
// instances are made by ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class F, SEQuantifierType Q> class ETQuantifiedComparisonT : public ETQuantifiedComparison
{
public:
    // Takes the sub-query over.
    ETQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType, Support::SharedPtr<ETValueExpr> in_left,
                            Support::AutoPtr<ETRelationalExpr> in_subQuery)
        : ETQuantifiedComparison(Q, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData)
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        if (IsLeftNull())
        {
            return MoveToNextRow() ? ETBoolean(ET_UNKNOWN) : AnswerOverNoRow<Q>();
        }
        // A NULL row answers UNKNOWN, any other one the functor's answer.
        return QuantifyRows<Q>(
            [this]() -> ETBoolean
            { return IsRightNull() ? ETBoolean(ET_UNKNOWN) : ETBoolean(m_functor() ? ET_TRUE : ET_FALSE); });
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
