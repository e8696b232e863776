// The base of the relational operators over two relational operands (the joins and UNION ALL):
// child 0 is the left operand, child 1 the right one, both owned; the right one is destroyed
// first.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBINARYRELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBINARYRELATIONALEXPR_H

#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBinaryRelationalExpr
    : public ETBinaryExprT<ETRelationalExpr, ETRelationalExpr, ETRelationalExpr,
                           Support::AutoPtr<ETRelationalExpr>, Support::AutoPtr<ETRelationalExpr>>
{
public:
    ~ETBinaryRelationalExpr() override;

protected:
    // A null operand is refused (InvalidArgument); both are released all the same.
    ETBinaryRelationalExpr(Support::AutoPtr<ETRelationalExpr> in_left,
                           Support::AutoPtr<ETRelationalExpr> in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
