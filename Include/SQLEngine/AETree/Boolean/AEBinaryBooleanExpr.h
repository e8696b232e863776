// The base of the two logical connectives: child 0 the left condition, child 1 the right, each
// owned by the node.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEBINARYBOOLEANEXPR_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEBINARYBOOLEANEXPR_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryBooleanExpr : public AEBinaryExprT<AEBooleanExpr, AEBooleanExpr, AEBooleanExpr>
{
public:
    // Takes both conditions (a null one throws SEInvalidArgumentException and both are freed).
    AEBinaryBooleanExpr(Support::AutoPtr<AEBooleanExpr> in_left, Support::AutoPtr<AEBooleanExpr> in_right);

    AEBinaryBooleanExpr(const AEBinaryBooleanExpr& in_other);

    bool IsBinaryBooleanExpr() const override { return true; }
    AEBinaryBooleanExpr* GetAsBinaryBooleanExpr() override { return this; }
    const AEBinaryBooleanExpr* GetAsBinaryBooleanExpr() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
