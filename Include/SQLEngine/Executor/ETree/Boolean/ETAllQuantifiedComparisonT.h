// value op ALL (sub-query) over a typed comparison functor F (ETEQFunctorT ... ETLEFunctorT of
// one value type): FALSE at the first non-NULL row for which F fails (later rows are not read);
// otherwise UNKNOWN when a NULL row was seen and TRUE when none was, TRUE for an empty
// sub-query. A NULL value gives TRUE over an empty sub-query and UNKNOWN otherwise, after one
// move. Its instances are made by ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAllQuantifiedComparisonT : public ETQuantifiedComparison
{
public:
    ETAllQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType,
                               Support::SharedPtr<ETValueExpr> in_left,
                               Support::AutoPtr<ETRelationalExpr> in_subQuery)
        : ETQuantifiedComparison(SE_QUANT_ALL, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData)
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        if (IsLeftNull())
        {
            return MoveToNextRow() ? ET_UNKNOWN : ET_TRUE;
        }
        bool isNullSeen = false;
        while (FetchNextRow())
        {
            if (IsRightNull())
            {
                isNullSeen = true;
            }
            else if (!m_functor())
            {
                return ET_FALSE;
            }
        }
        return isNullSeen ? ET_UNKNOWN : ET_TRUE;
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
