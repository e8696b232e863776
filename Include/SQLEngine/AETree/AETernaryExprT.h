// The shape of a node with three operands, children 0, 1 and 2 in the order of the operand types,
// each held by its own holder type (AutoPtr or SharedPtr). The node is the parent of all three.
#ifndef VARAV_SQLENGINE_AETERNARYEXPRT_H
#define VARAV_SQLENGINE_AETERNARYEXPRT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class FirstT, class SecondT, class ThirdT,
          class FirstHolderT = Support::AutoPtr<FirstT>, class SecondHolderT = Support::AutoPtr<SecondT>,
          class ThirdHolderT = Support::AutoPtr<ThirdT>>
class AETernaryExprT : public BaseT
{
public:
    // Takes the three operands; a null one throws SEInvalidArgumentException and all are
    // released. Further arguments go to the family base.
    template <class... BaseArgs>
    AETernaryExprT(FirstHolderT in_first, SecondHolderT in_second, ThirdHolderT in_third,
                   BaseArgs&&... in_baseArgs)
        : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
        if (in_first.IsNull() || in_second.IsNull() || in_third.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        AENode::TakeHolder(m_first, in_first);
        AENode::TakeHolder(m_second, in_second);
        AENode::TakeHolder(m_third, in_third);
        m_first->SetParent(this);
        m_second->SetParent(this);
        m_third->SetParent(this);
    }

    // Clones the operands in order, with the copy as their parent.
    AETernaryExprT(const AETernaryExprT& in_other) : BaseT(in_other)
    {
        AENode::CloneChild(m_first, in_other.m_first.Get(), this);
        AENode::CloneChild(m_second, in_other.m_second.Get(), this);
        AENode::CloneChild(m_third, in_other.m_third.Get(), this);
    }

    // The last operand goes first.
    ~AETernaryExprT() override
    {
        AENode::ReleaseChild(m_third);
        AENode::ReleaseChild(m_second);
        AENode::ReleaseChild(m_first);
    }

    uint32_t GetChildCount() const override { return 3; }

    AENode* GetChild(uint32_t in_index) override
    {
        return const_cast<AENode*>(static_cast<const AETernaryExprT*>(this)->GetChild(in_index));
    }

    const AENode* GetChild(uint32_t in_index) const override
    {
        switch (in_index)
        {
        case 0:
            return m_first.Get();
        case 1:
            return m_second.Get();
        case 2:
            return m_third.Get();
        default:
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
    }

    // The operands, still held by the node; null while a slot is empty.
    FirstT* GetOperand1() const { return m_first.Get(); }
    SecondT* GetOperand2() const { return m_second.Get(); }
    ThirdT* GetOperand3() const { return m_third.Get(); }

    // Fill an empty slot: a null operand throws SEInvalidArgumentException, a full slot
    // SEInvalidOperationException; either way the offered holder is left as it was.
    void SetOperand1(FirstHolderT& io_operand) { Fill(m_first, io_operand, "SetOperand1"); }
    void SetOperand1(FirstHolderT&& io_operand) { Fill(m_first, io_operand, "SetOperand1"); }
    void SetOperand2(SecondHolderT& io_operand) { Fill(m_second, io_operand, "SetOperand2"); }
    void SetOperand2(SecondHolderT&& io_operand) { Fill(m_second, io_operand, "SetOperand2"); }
    void SetOperand3(ThirdHolderT& io_operand) { Fill(m_third, io_operand, "SetOperand3"); }
    void SetOperand3(ThirdHolderT&& io_operand) { Fill(m_third, io_operand, "SetOperand3"); }

    // Hand an operand out and empty its slot; an empty slot throws SEInvalidOperationException.
    FirstHolderT TakeOperand1() { return Empty(m_first, "TakeOperand1"); }
    SecondHolderT TakeOperand2() { return Empty(m_second, "TakeOperand2"); }
    ThirdHolderT TakeOperand3() { return Empty(m_third, "TakeOperand3"); }

private:
    static constexpr const char* SOURCE_PATH = "Include/SQLEngine/AETree/AETernaryExprT";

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

    FirstHolderT m_first;
    SecondHolderT m_second;
    ThirdHolderT m_third;
};

} // namespace SQLEngine
} // namespace Varav

#endif
