// EXISTS over a sub-query, child 0. NOT EXISTS is an AENot over it.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEEXISTSPREDICATE_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEEXISTSPREDICATE_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

// Takes no data engine context and sets no compare type, unlike the IN and quantified predicates:
// EXISTS asks only whether the sub-query yields a row, so no values are compared.
class AEExistsPredicate final : public AEUnaryExprT<AEBooleanExpr, AERelationalExpr>
{
public:
    // Takes the sub-query over (a null one throws SEInvalidArgumentException).
    explicit AEExistsPredicate(Support::AutoPtr<AERelationalExpr> in_operand)
        : AEUnaryExprT<AEBooleanExpr, AERelationalExpr>(std::move(in_operand))
    {
    }

    // The class has no fields of its own, so the base copy is enough; a field added here must also
    // be copied here, since Clone relies on this constructor.
    AEExistsPredicate(const AEExistsPredicate& in_other)
        : AEUnaryExprT<AEBooleanExpr, AERelationalExpr>(in_other)
    {
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEExistsPredicate(*this); }
    AENodeType GetNodeType() const override { return AE_NT_EXISTS_PREDICATE; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AEExistsPredicate");
    }

    // True does not promise a compare type: this class sets none, so code handling predicates in
    // general must allow for null metadata.
    bool IsPredicate() const override { return true; }
    AEExistsPredicate* GetAsExistsPredicate() override { return this; }
    const AEExistsPredicate* GetAsExistsPredicate() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
