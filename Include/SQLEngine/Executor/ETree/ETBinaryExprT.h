// A node of two operands: derives from BaseT and holds the left operand in LeftHolderT and the
// right one in RightHolderT, each either AutoPtr<...> (owned alone) or SharedPtr<ETValueExpr>
// (a shared value expression). A null operand is refused (InvalidArgument); the operands given
// are then released all the same. The destructor releases the right operand, then the left,
// without recursing.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETBINARYEXPRT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETBINARYEXPRT_H

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class LeftT, class RightT, class LeftHolderT, class RightHolderT>
class ETBinaryExprT : public BaseT
{
public:
    ~ETBinaryExprT() override
    {
        ETNode::ReleaseChild(m_rightOperand);
        ETNode::ReleaseChild(m_leftOperand);
    }

    uint32_t GetChildCount() const override { return 2; }

    // Index 0 is the left operand, 1 the right one (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override
    {
        if (0 == in_index)
        {
            return m_leftOperand.Get();
        }
        if (1 == in_index)
        {
            return m_rightOperand.Get();
        }
        SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETBinaryExprT");
    }

    LeftT* GetLeftOperand() const { return m_leftOperand.Get(); }
    RightT* GetRightOperand() const { return m_rightOperand.Get(); }

protected:
    // The remaining arguments go to the base's constructor.
    template <class... BaseArgs>
    ETBinaryExprT(LeftHolderT in_left, RightHolderT in_right, BaseArgs&&... in_baseArgs)
        : BaseT(std::forward<BaseArgs>(in_baseArgs)...), m_leftOperand(std::move(in_left)),
          m_rightOperand(std::move(in_right))
    {
        if (m_leftOperand.IsNull() || m_rightOperand.IsNull())
        {
            SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETBinaryExprT");
        }
    }

    LeftHolderT m_leftOperand;
    RightHolderT m_rightOperand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
