// value op ANY (sub-query) over a typed comparison functor F (ETEQFunctorT ... ETLEFunctorT of
// one value type): TRUE at the first non-NULL row for which F holds (later rows are not read);
// otherwise UNKNOWN when a NULL row was seen and FALSE when none was, FALSE for an empty
// sub-query. A NULL value gives FALSE over an empty sub-query and UNKNOWN otherwise, after one
// move. Its instances are made by ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYQUANTIFIEDCOMPARISONT_H

#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAnyQuantifiedComparisonT : public ETQuantifiedComparison
{
public:
    ETAnyQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType,
                               Support::SharedPtr<ETValueExpr> in_left,
                               Support::AutoPtr<ETRelationalExpr> in_subQuery)
        : ETQuantifiedComparison(SE_QUANT_ANY, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData)
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        if (IsLeftNull())
        {
            return MoveToNextRow() ? ET_UNKNOWN : ET_FALSE;
        }
        bool isNullSeen = false;
        while (FetchNextRow())
        {
            if (IsRightNull())
            {
                isNullSeen = true;
            }
            else if (m_functor())
            {
                return ET_TRUE;
            }
        }
        return isNullSeen ? ET_UNKNOWN : ET_FALSE;
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
