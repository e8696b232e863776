// A node of one operand: derives from BaseT and holds the operand in HolderT, either
// AutoPtr<OperandT> (owned alone, deleted with the node) or SharedPtr<ETValueExpr> (a shared
// value expression). A null operand is refused (InvalidArgument); the operand given is then
// released all the same. The destructor releases the operand without recursing.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETUNARYEXPRT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETUNARYEXPRT_H

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class OperandT, class HolderT> class ETUnaryExprT : public BaseT
{
public:
    ~ETUnaryExprT() override { ETNode::ReleaseChild(m_operand); }

    uint32_t GetChildCount() const override { return 1; }

    // Only index 0 (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override
    {
        if (0 != in_index)
        {
            SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETUnaryExprT");
        }
        return m_operand.Get();
    }

    OperandT* GetOperand() const { return m_operand.Get(); }

protected:
    // The remaining arguments go to the base's constructor.
    template <class... BaseArgs>
    explicit ETUnaryExprT(HolderT in_operand, BaseArgs&&... in_baseArgs)
        : BaseT(std::forward<BaseArgs>(in_baseArgs)...), m_operand(std::move(in_operand))
    {
        if (m_operand.IsNull())
        {
            SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETUnaryExprT");
        }
    }

    HolderT m_operand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
