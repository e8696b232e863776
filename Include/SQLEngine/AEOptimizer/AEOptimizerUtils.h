// Helpers of the optimizer passes: the scope a column reference can occur in, re-pointing column
// and proxy references after the data engine took over a relation, and the table operands of a
// binary relational node.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEOPTIMIZERUTILS_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEOPTIMIZERUTILS_H

#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryRelationalExpr;
class AENamedRelationalExpr;
class AENode;
class AERelationalExpr;
class AETable;
class DSIExtResultSet;

// The node viewed as a table; anything else throws SEInvalidArgumentException.
AETable* AEGetAsTable(AENode* in_node);

// The node itself when it is a sub-query (AESubQuery, AEValueSubQuery) or has no parent; else
// its nearest enclosing sub-query, or the root of the tree.
AENode* AEFindQueryRoot(AENode* in_node);

// Puts a column of in_replacement (same column number) in the place of every proxy column of
// in_replaced's scope that stands for an output of in_replaced, outside in_replaced's own subtree.
void AEUpdateProxyColumns(AERelationalExpr* in_replaced, AENamedRelationalExpr* in_replacement);

// Re-points every column of in_replaced's scope that names in_replaced, outside in_replaced's own
// subtree, to in_replacement (same column number).
void AEUpdateColumns(AENamedRelationalExpr* in_replaced, AENamedRelationalExpr* in_replacement);

// The operand viewed as a table (borrowed); one that is not a table throws
// SEInvalidArgumentException and changes nothing.
AETable* AEGetLeftOperandAsTable(AEBinaryRelationalExpr* in_expr);
AETable* AEGetRightOperandAsTable(AEBinaryRelationalExpr* in_expr);

// The same, taken out of the node (its slot becomes empty) and handed over.
Support::AutoPtr<AETable> AETakeLeftTableOperand(AEBinaryRelationalExpr* in_expr);
Support::AutoPtr<AETable> AETakeRightTableOperand(AEBinaryRelationalExpr* in_expr);

// The operand table's result set.
Support::SharedPtr<DSIExtResultSet> AEGetLeftTableOperand(AEBinaryRelationalExpr* in_expr);
Support::SharedPtr<DSIExtResultSet> AEGetRightTableOperand(AEBinaryRelationalExpr* in_expr);

} // namespace SQLEngine
} // namespace Varav

#endif
