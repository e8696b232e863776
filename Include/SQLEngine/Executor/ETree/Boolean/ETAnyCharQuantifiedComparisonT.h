// value op ANY (sub-query) over character values, with a character functor F
// (ETQuantifiedCharFunctorT) that owns the collator: TRUE at the first row for which F gives
// TRUE (later rows are not read); otherwise UNKNOWN when some row gave UNKNOWN (a NULL, or an
// empty value where empty strings are NULL) and FALSE when none did, FALSE for an empty
// sub-query. Every row is read, also when the value is NULL. Its instances are made by
// ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYCHARQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETANYCHARQUANTIFIEDCOMPARISONT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparison.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAnyCharQuantifiedComparisonT : public ETCharQuantifiedComparison
{
public:
    // Takes the sub-query and the collator over.
    ETAnyCharQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType,
                                   Support::SharedPtr<ETValueExpr> in_left,
                                   Support::AutoPtr<ETRelationalExpr> in_subQuery,
                                   Support::AutoPtr<DSI::ICollator> in_collator)
        : ETCharQuantifiedComparison(SE_QUANT_ANY, in_operandType, in_left, std::move(in_subQuery)),
          m_functor(m_leftData, m_rightData, std::move(in_collator))
    {
    }

    ETBoolean Evaluate() override
    {
        StartEvaluation();
        bool isUnknownSeen = false;
        while (FetchNextRow())
        {
            const ETBoolean answer = m_functor();
            if (answer.IsTrue())
            {
                return ET_TRUE;
            }
            isUnknownSeen = isUnknownSeen || answer.IsUnknown();
        }
        return isUnknownSeen ? ET_UNKNOWN : ET_FALSE;
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
