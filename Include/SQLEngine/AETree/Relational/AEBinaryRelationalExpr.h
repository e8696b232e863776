// The base of the relational nodes with two relational operands: joins and set operations.
// Child 0 is the left operand, child 1 the right; the node owns both.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEBINARYRELATIONALEXPR_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEBINARYRELATIONALEXPR_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryRelationalExpr : public AEBinaryExprT<AERelationalExpr, AERelationalExpr, AERelationalExpr>
{
public:
    bool IsBinaryRelationalExpr() const override { return true; }
    AEBinaryRelationalExpr* GetAsBinaryRelationalExpr() override { return this; }
    const AEBinaryRelationalExpr* GetAsBinaryRelationalExpr() const override { return this; }

protected:
    // Takes both operands over; a null one throws SEInvalidArgumentException.
    AEBinaryRelationalExpr(Support::AutoPtr<AERelationalExpr> in_left,
                           Support::AutoPtr<AERelationalExpr> in_right)
        : AEBinaryExprT<AERelationalExpr, AERelationalExpr, AERelationalExpr>(std::move(in_left),
                                                                              std::move(in_right))
    {
    }

    AEBinaryRelationalExpr(const AEBinaryRelationalExpr& in_other)
        : AEBinaryExprT<AERelationalExpr, AERelationalExpr, AERelationalExpr>(in_other)
    {
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
