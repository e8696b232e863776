// An alias for a value (a select-list item with AS). The type, size, nullability and collation
// are the operand's; the name and the label are the alias. Child 0 is the shared operand.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AERENAME_H
#define VARAV_SQLENGINE_AETREE_VALUE_AERENAME_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AERename final : public AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>>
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

    // "AERename: " and the alias.
    Support::varav_wstring GetLogString() const override;

    bool IsUnaryValueExpr() const override { return true; }
    AEValueExpr* GetAsUnaryValueExpr() override { return this; }
    const AEValueExpr* GetAsUnaryValueExpr() const override { return this; }

    // The alias as name and label, the column marked named; an empty alias throws
    // SEInvalidArgumentException and changes nothing.
    void SetName(const Support::varav_wstring& in_name);

    // Answered by the operand (SEInvalidOperationException while there is none). Names, label,
    // updatability and the unnamed and sortable flags are the node's own.
    int32_t GetSearchable() override;
    uint32_t GetColumnSize() override;
    bool IsAutoUnique() override;
    bool IsCaseSensitive() override;
    int32_t IsNullable() override;
    int32_t GetCollatingCoercibility() override;
    Support::SharedPtr<DSI::ICollation> GetCollation() override;
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

private:
    AERename& operator=(const AERename&) = delete;

    // The operand, or SEInvalidOperationException naming the operation.
    AEValueExpr* RequireOperand(const char* in_operation) const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
