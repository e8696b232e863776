// A comparison with a built-in functor F over one fixed-size value type: NULL on the left
// gives UNKNOWN without reading the right operand, NULL on the right gives UNKNOWN, otherwise
// the functor decides. Its instances are made by ETComparisonFactory, the only unit that
// includes this header.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOMPARISONT_H

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class F> class ETComparisonT : public ETComparison
{
public:
    ETComparisonT(SEComparisonType in_type, Support::SqlTypeMetadata* in_operandType,
                  Support::SharedPtr<ETValueExpr> in_left, Support::SharedPtr<ETValueExpr> in_right)
        : ETComparison(in_type, in_operandType, in_left, in_right, nullptr),
          m_functor(m_leftData, m_rightData)
    {
    }

    ETBoolean Evaluate() override
    {
        // What ResetCache does, less the lengths: values of a fixed size keep theirs (SetLength
        // ignores them), so the two virtual calls per row are skipped.
        SECheckStackLeft();
        m_leftData.GetSqlData()->SetNull(false);
        m_rightData.GetSqlData()->SetNull(false);
        GetLeftOperand()->RetrieveData(m_leftData);
        if (m_leftData.GetSqlData()->IsNull())
        {
            return ET_UNKNOWN;
        }
        GetRightOperand()->RetrieveData(m_rightData);
        if (m_rightData.GetSqlData()->IsNull())
        {
            return ET_UNKNOWN;
        }
        return m_functor() ? ET_TRUE : ET_FALSE;
    }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
