// A comparison of two character values (narrow or wide) whose order comes from a collator the
// node owns. NULL on either side gives UNKNOWN; with the empty-is-NULL mark (for data engines
// that store empty strings as NULL) an empty value does too, so that two NULLs never compare
// equal in either mode. Both values are always read. Its instances are made by
// ETComparisonFactory; the relations (ETCharEQ ...) serve the character IN predicate too.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARCOMPARISONT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCHARCOMPARISONT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

// The relation of a collator's answer (negative, 0, positive) for each operator.
struct ETCharEQ
{
    static bool Holds(int32_t in_order) { return 0 == in_order; }
};
struct ETCharNE
{
    static bool Holds(int32_t in_order) { return 0 != in_order; }
};
struct ETCharGT
{
    static bool Holds(int32_t in_order) { return 0 < in_order; }
};
struct ETCharGE
{
    static bool Holds(int32_t in_order) { return 0 <= in_order; }
};
struct ETCharLT
{
    static bool Holds(int32_t in_order) { return 0 > in_order; }
};
struct ETCharLE
{
    static bool Holds(int32_t in_order) { return 0 >= in_order; }
};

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
        Support::SqlData* left = m_leftData.GetSqlData();
        Support::SqlData* right = m_rightData.GetSqlData();
        if (left->IsNull() || right->IsNull())
        {
            return ET_UNKNOWN;
        }
        if (EmptyIsNull && ((0 == left->GetLength()) || (0 == right->GetLength())))
        {
            return ET_UNKNOWN;
        }
        const int32_t order =
            m_collator->Compare(left->GetBuffer(), left->GetLength(), right->GetBuffer(), right->GetLength());
        return R::Holds(order) ? ET_TRUE : ET_FALSE;
    }

private:
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
