// NULLIF(e1, e2): NULL when e1 equals e2, else e1. The node holds the comparison e1 = e2 and
// gives its first operand, so e1 is one subtree, read once per evaluation, and NULLIF nested in
// its first argument grows with its text. The node is typed as the searched CASE it abbreviates
// (CASE WHEN e1 = e2 THEN NULL ELSE e1 END): e1's type, nullable.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AENULLIF_H
#define VARAV_SQLENGINE_AETREE_VALUE_AENULLIF_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ICoercionHandler;

class AENullIf final : public AEUnaryExprT<AEValueExpr, AEComparison>
{
public:
    // Takes the equality of the two arguments (a null one throws SEInvalidArgumentException),
    // then types the node from its first operand. The handler (not owned) may be null.
    AENullIf(Support::AutoPtr<AEComparison> in_equal, ICoercionHandler* in_handler);

    // Clones the comparison and keeps the source's type.
    AENullIf(const AENullIf& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AENullIf(*this); }
    AENodeType GetNodeType() const override { return AE_NT_NULLIF; }
    Support::varav_wstring GetLogString() const override;

    AENullIf* GetAsNullIf() override { return this; }
    const AENullIf* GetAsNullIf() const override { return this; }

    // Child 0.
    AEComparison* GetComparison() const { return GetOperand(); }

    // The first argument, the comparison's left operand: the value given when the two differ.
    AEValueExpr* GetValue() const;

    ICoercionHandler* GetCoercionHandler() const { return m_handler; }

    // Derives the type again from the first argument's current type (once parameter markers
    // have theirs); true.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    void InitializeMetadata();

    ICoercionHandler* m_handler;
};

} // namespace SQLEngine
} // namespace Varav

#endif
