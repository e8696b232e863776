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
          m_functor(m_leftData, m_rightData), m_isRightConstant(false)
    {
    }

    // A literal on the right answers the same on every read: it is read once here, and no
    // more per row.
    void Open() override
    {
        m_isRightConstant = false;
        ETComparison::Open();
        if (ET_NT_LITERAL == GetRightOperand()->GetNodeType())
        {
            m_rightData.GetSqlData()->SetNull(false);
            GetRightOperand()->RetrieveData(m_rightData);
            m_isRightConstant = true;
        }
    }

    ETBoolean Evaluate() override
    {
        // What ResetCache does, less the lengths: values of a fixed size keep theirs (SetLength
        // ignores them), so the two virtual calls per row are skipped.
        CheckStackLeftPerRow();
        m_leftData.GetSqlData()->SetNull(false);
        GetLeftOperand()->RetrieveData(m_leftData);
        if (m_leftData.GetSqlData()->IsNull())
        {
            return ET_UNKNOWN;
        }
        if (!m_isRightConstant)
        {
            m_rightData.GetSqlData()->SetNull(false);
            GetRightOperand()->RetrieveData(m_rightData);
        }
        if (m_rightData.GetSqlData()->IsNull())
        {
            return ET_UNKNOWN;
        }
        return m_functor() ? ET_TRUE : ET_FALSE;
    }

private:
    F m_functor;
    // The right operand is a literal, read at Open.
    bool m_isRightConstant;
};

} // namespace SQLEngine
} // namespace Varav

#endif
