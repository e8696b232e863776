// value op ALL (sub-query) over character values, with a character functor F
// (ETQuantifiedCharFunctorT) that owns the collator: FALSE at the first row for which F gives
// FALSE (later rows are not read); otherwise UNKNOWN when some row gave UNKNOWN (a NULL, or an
// empty value where empty strings are NULL) and TRUE when none did, TRUE for an empty
// sub-query. Every row is read, also when the value is NULL. Its instances are made by
// ETComparisonFactory, the only unit that includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLCHARQUANTIFIEDCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETALLCHARQUANTIFIEDCOMPARISONT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparison.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETAllCharQuantifiedComparisonT : public ETCharQuantifiedComparison
{
public:
    // Takes the sub-query and the collator over.
    ETAllCharQuantifiedComparisonT(Support::SqlTypeMetadata* in_operandType,
                                   Support::SharedPtr<ETValueExpr> in_left,
                                   Support::AutoPtr<ETRelationalExpr> in_subQuery,
                                   Support::AutoPtr<DSI::ICollator> in_collator)
        : ETCharQuantifiedComparison(SE_QUANT_ALL, in_operandType, in_left, std::move(in_subQuery)),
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
            if (answer.IsFalse())
            {
                return ET_FALSE;
            }
            isUnknownSeen = isUnknownSeen || answer.IsUnknown();
        }
        return isUnknownSeen ? ET_UNKNOWN : ET_TRUE;
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
