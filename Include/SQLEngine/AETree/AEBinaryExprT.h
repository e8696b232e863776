// The shape of a node with two operands: child 0 the left, child 1 the right, each held by its
// own holder type (AutoPtr or SharedPtr). The node is the parent of both.
#ifndef VARAV_SQLENGINE_AEBINARYEXPRT_H
#define VARAV_SQLENGINE_AEBINARYEXPRT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class LeftT, class RightT, class LeftHolderT = Support::AutoPtr<LeftT>,
          class RightHolderT = Support::AutoPtr<RightT>>
class AEBinaryExprT : public BaseT
{
public:
    // Takes both operands; a null one throws SEInvalidArgumentException and both are released.
    // Further arguments go to the family base.
    template <class... BaseArgs>
    AEBinaryExprT(LeftHolderT in_left, RightHolderT in_right, BaseArgs&&... in_baseArgs)
        : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
        if (in_left.IsNull() || in_right.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        AENode::TakeHolder(m_left, in_left);
        AENode::TakeHolder(m_right, in_right);
        m_left->SetParent(this);
        m_right->SetParent(this);
    }

    // Clones the left operand, then the right, with the copy as their parent.
    AEBinaryExprT(const AEBinaryExprT& in_other) : BaseT(in_other)
    {
        AENode::CloneChild(m_left, in_other.m_left.Get(), this);
        AENode::CloneChild(m_right, in_other.m_right.Get(), this);
    }

    // The right operand goes first, then the left.
    ~AEBinaryExprT() override
    {
        AENode::ReleaseChild(m_right);
        AENode::ReleaseChild(m_left);
    }

    uint32_t GetChildCount() const override { return 2; }

    AENode* GetChild(uint32_t in_index) override
    {
        return const_cast<AENode*>(static_cast<const AEBinaryExprT*>(this)->GetChild(in_index));
    }

    const AENode* GetChild(uint32_t in_index) const override
    {
        switch (in_index)
        {
        case 0:
            return m_left.Get();
        case 1:
            return m_right.Get();
        default:
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
    }

    // The operands, still held by the node; null while a slot is empty.
    LeftT* GetLeftOperand() const { return m_left.Get(); }
    RightT* GetRightOperand() const { return m_right.Get(); }

    // Fill an empty slot: a null operand throws SEInvalidArgumentException, a full slot
    // SEInvalidOperationException; either way the offered holder is left as it was.
    void SetLeftOperand(LeftHolderT& io_operand) { Fill(m_left, io_operand, "SetLeftOperand"); }
    void SetLeftOperand(LeftHolderT&& io_operand) { Fill(m_left, io_operand, "SetLeftOperand"); }
    void SetRightOperand(RightHolderT& io_operand) { Fill(m_right, io_operand, "SetRightOperand"); }
    void SetRightOperand(RightHolderT&& io_operand) { Fill(m_right, io_operand, "SetRightOperand"); }

    // Hand an operand out and empty its slot; an empty slot throws SEInvalidOperationException.
    LeftHolderT TakeLeftOperand() { return Empty(m_left, "TakeLeftOperand"); }
    RightHolderT TakeRightOperand() { return Empty(m_right, "TakeRightOperand"); }

private:
    static constexpr const char* SOURCE_PATH = "Include/SQLEngine/AETree/AEBinaryExprT";

    template <class HolderT> void Fill(HolderT& io_slot, HolderT& io_operand, const char* in_operation)
    {
        if (io_operand.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        if (!io_slot.IsNull())
        {
            SETHROW_INVALID_OPR_IN(in_operation, SOURCE_PATH);
        }
        AENode::TakeHolder(io_slot, io_operand);
        io_slot->SetParent(this);
    }

    template <class HolderT> HolderT Empty(HolderT& io_slot, const char* in_operation)
    {
        if (io_slot.IsNull())
        {
            SETHROW_INVALID_OPR_IN(in_operation, SOURCE_PATH);
        }
        HolderT operand;
        AENode::TakeHolder(operand, io_slot);
        io_slot.Clear();
        return operand;
    }

    LeftHolderT m_left;
    RightHolderT m_right;
};

} // namespace SQLEngine
} // namespace Varav

#endif
