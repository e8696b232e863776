// An alias for a value (a select-list item with AS). The type, size, nullability and collation
// are the operand's (the unary base answers them); the name, the label, updatability and the
// unnamed and sortable flags are the node's own. Child 0 is the shared operand.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AERENAME_H
#define VARAV_SQLENGINE_AETREE_VALUE_AERENAME_H

#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AERename final : public AEUnaryValueExpr
{
public:
    // Shares the operand and names the node; a null operand or an empty alias throws
    // SEInvalidArgumentException.
    AERename(Support::SharedPtr<AEValueExpr> in_operand, const Support::varav_wstring& in_name);

    // Clones the operand; the alias comes with the copied column description.
    AERename(const AERename& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AERename(*this); }
    AENodeType GetNodeType() const override { return AE_NT_RENAME; }

    // The type is the operand's: true, so that the nodes above derive theirs again when the
    // operand's type has changed.
    bool UpdateMetadata(DSIExtDataEngineContext*) override { return true; }

    // "AERename: " and the alias.
    Support::varav_wstring GetLogString() const override;

    // The alias as name and label, the column marked named; an empty alias throws
    // SEInvalidArgumentException and changes nothing.
    void SetName(const Support::varav_wstring& in_name);

private:
    AERename& operator=(const AERename&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
