// COALESCE(e1, ..., en): the first argument that is not NULL, else NULL. Each argument is one
// subtree, read once per evaluation, so that COALESCE nested in its arguments grows with its
// text. The node is typed as the searched CASE it abbreviates (CASE WHEN e1 IS NOT NULL THEN e1
// ... END): the union of the arguments' types, NULL arguments aside, and nullable.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AECOALESCE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AECOALESCE_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ICoercionHandler;

class AECoalesce final : public AEUnaryExprT<AEValueExpr, AEValueList>
{
public:
    // Takes the arguments (a null or empty list throws SEInvalidArgumentException), then types
    // the node; arguments without a common type throw "IncompatibleCaseResultTypes". The
    // handler (not owned) may be null.
    AECoalesce(Support::AutoPtr<AEValueList> in_arguments, ICoercionHandler* in_handler);

    // Clones the arguments and keeps the source's type.
    AECoalesce(const AECoalesce& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AECoalesce(*this); }
    AENodeType GetNodeType() const override { return AE_NT_COALESCE; }
    Support::varav_wstring GetLogString() const override;

    AECoalesce* GetAsCoalesce() override { return this; }
    const AECoalesce* GetAsCoalesce() const override { return this; }

    // Child 0.
    AEValueList* GetArguments() const { return GetOperand(); }

    ICoercionHandler* GetCoercionHandler() const { return m_handler; }

    // Derives the type again from the arguments' current types (once parameter markers have
    // theirs); true.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    void InitializeMetadata();

    ICoercionHandler* m_handler;
};

} // namespace SQLEngine
} // namespace Varav

#endif
