// The shape of a node with one operand, child 0, held by HolderT: AutoPtr (sole owner) or
// SharedPtr (shared). The node is the operand's parent.
#ifndef VARAV_SQLENGINE_AEUNARYEXPRT_H
#define VARAV_SQLENGINE_AEUNARYEXPRT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class OperandT, class HolderT = Support::AutoPtr<OperandT>>
class AEUnaryExprT : public BaseT
{
public:
    // Takes the operand (a null one throws SEInvalidArgumentException and releases nothing but
    // the empty holder); further arguments go to the family base.
    template <class... BaseArgs>
    explicit AEUnaryExprT(HolderT in_operand, BaseArgs&&... in_baseArgs)
        : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
        if (in_operand.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        AENode::TakeHolder(m_operand, in_operand);
        m_operand->SetParent(this);
    }

    // Clones the operand, with the copy as its parent.
    AEUnaryExprT(const AEUnaryExprT& in_other) : BaseT(in_other)
    {
        AENode::CloneChild(m_operand, in_other.m_operand.Get(), this);
    }

    ~AEUnaryExprT() override { AENode::ReleaseChild(m_operand); }

    uint32_t GetChildCount() const override { return 1; }

    AENode* GetChild(uint32_t in_index) override
    {
        if (0 != in_index)
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        return m_operand.Get();
    }

    const AENode* GetChild(uint32_t in_index) const override
    {
        if (0 != in_index)
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        return m_operand.Get();
    }

    // The operand, still held by the node; null while the slot is empty.
    OperandT* GetOperand() const { return m_operand.Get(); }

    // Fills an empty slot: a null operand throws SEInvalidArgumentException, a full slot
    // SEInvalidOperationException; either way the offered holder is left as it was.
    void SetOperand(HolderT& io_operand)
    {
        if (io_operand.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        if (!m_operand.IsNull())
        {
            SETHROW_INVALID_OPR_IN("SetOperand", SOURCE_PATH);
        }
        AENode::TakeHolder(m_operand, io_operand);
        m_operand->SetParent(this);
    }

    void SetOperand(HolderT&& io_operand) { SetOperand(io_operand); }

    // Hands the operand out and empties the slot; its parent link stays until the next holder
    // sets it. An empty slot throws SEInvalidOperationException.
    HolderT TakeOperand()
    {
        if (m_operand.IsNull())
        {
            SETHROW_INVALID_OPR_IN("TakeOperand", SOURCE_PATH);
        }
        HolderT operand;
        AENode::TakeHolder(operand, m_operand);
        m_operand.Clear();
        return operand;
    }

protected:
    // An empty slot, for families whose nodes may stand without an operand; the slot can be
    // filled later with SetOperand.
    AEUnaryExprT() {}

private:
    static constexpr const char* SOURCE_PATH = "Include/SQLEngine/AETree/AEUnaryExprT";

    HolderT m_operand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
