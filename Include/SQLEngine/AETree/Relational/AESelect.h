// The filter: keeps the rows of its input for which its condition holds (WHERE, HAVING). Child 0
// is the input, child 1 the condition; the output columns are the input's.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AESELECT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AESELECT_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AESelect final : public AEUnaryRelationalExpr
{
public:
    // Takes the input and then the condition over; a null one of either throws
    // SEInvalidArgumentException and whatever was taken is released.
    AESelect(Support::AutoPtr<AERelationalExpr> in_input, Support::AutoPtr<AEBooleanExpr> in_condition);

    // Clones the input and the condition, with the copy as their parent.
    AESelect(const AESelect& in_other);

    ~AESelect() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESelect(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SELECT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESelect"); }

    // Two children, even while the condition is taken out (child 1 is then null).
    uint32_t GetChildCount() const override { return 2; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    AESelect* GetAsSelect() override { return this; }
    const AESelect* GetAsSelect() const override { return this; }

    // The input's columns; without an input AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    // The input's indexes; without an input AEInvalidAetException.
    IIndexMetadataList* GetIndexes() const override;

    // The condition, still the node's; null while it is taken out.
    AEBooleanExpr* GetSelectCond() const { return m_condition.Get(); }

    // Installs a condition in the empty slot: a null one throws SEInvalidArgumentException, a
    // slot still holding one SEInvalidOperationException (the offered one stays with the caller).
    void SetSelectCond(Support::AutoPtr<AEBooleanExpr> in_condition);

    // Hands the condition out and leaves the slot empty; an empty slot throws
    // SEInvalidOperationException.
    Support::AutoPtr<AEBooleanExpr> TakeSelectCond();

private:
    AESelect& operator=(const AESelect&) = delete;

    Support::AutoPtr<AEBooleanExpr> m_condition;
};

} // namespace SQLEngine
} // namespace Varav

#endif
