// The base of the value nodes over one shared operand (negation, set functions, renames). Its
// column is the operand's: the column queries answer with the operand's unless a class has a
// type of its own.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEUNARYVALUEEXPR_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEUNARYVALUEEXPR_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEUnaryValueExpr : public AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    typedef AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>> ShapeT;

    ~AEUnaryValueExpr() override;

    bool IsUnaryValueExpr() const override { return true; }
    AEUnaryValueExpr* GetAsUnaryValueExpr() override { return this; }
    const AEUnaryValueExpr* GetAsUnaryValueExpr() const override { return this; }

    // The operand's answers; without an operand they throw SEInvalidOperationException.
    int32_t GetSearchable() override;
    uint32_t GetColumnSize() override;
    bool IsAutoUnique() override;
    bool IsCaseSensitive() override;
    int32_t IsNullable() override;
    int32_t GetCollatingCoercibility() override;
    Support::SharedPtr<DSI::ICollation> GetCollation() override;
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

protected:
    // No operand yet.
    AEUnaryValueExpr();

    // Shares the operand and becomes its parent; a null operand throws
    // SEInvalidArgumentException.
    explicit AEUnaryValueExpr(Support::SharedPtr<AEValueExpr> in_operand);

    // Clones the operand.
    AEUnaryValueExpr(const AEUnaryValueExpr& in_other);

private:
    // The operand, or a thrown SEInvalidOperationException naming the operation.
    AEValueExpr* OperandFor(const char* in_operation) const;

    // The node that answers for the operand's type: as OperandFor, but the innermost negation of
    // a chain over an unsigned integer, which types itself.
    AEValueExpr* TypedOperandFor(const char* in_operation) const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
