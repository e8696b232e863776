/*
 * Finds the query a node belongs to, re-points column references when one relation takes another's
 * place, and reads or takes a binary expression's operands as tables. Both update functions first
 * collect candidate nodes from the enclosing query and then change those that refer to the
 * replaced relation, so in_replaced must still be attached to its parent when they run. The
 * operand functions share one check: an operand that is missing or not a table throws before
 * anything is detached.
 */
#include "SQLEngine/AEOptimizer/AEOptimizerUtils.h"

#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kOptimizerUtilsPath[] = "AEOptimizer/AEOptimizerUtils";

// The nodes of the given type in in_replaced's scope, outside in_replaced's own subtree, in walk
// order. Collected before anything changes, so that a rewrite never disturbs the walk.
std::vector<AENode*> OptimizerUtilsScopeNodes(AERelationalExpr* in_replaced, AENodeType in_type)
{
    if (nullptr == in_replaced)
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    std::vector<AENode*> found;
    AENode* parent = in_replaced->GetParent();
    // The search starts at the parent because in_replaced may itself be a sub-query node:
    // AEFindQueryRoot would stop there at once, and references in the enclosing query would be
    // missed.
    AENode* scope = AEFindQueryRoot((nullptr == parent) ? in_replaced : parent);
    for (AETreeWalker walker(scope); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node == in_replaced)
        {
            walker.SkipCurSubTree();
        }
        else if (in_type == node->GetNodeType())
        {
            found.push_back(node);
        }
    }
    return found;
}

AERelationalExpr* OptimizerUtilsOperand(AEBinaryRelationalExpr* in_expr, bool in_isLeft)
{
    if (nullptr == in_expr)
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    return in_isLeft ? in_expr->GetLeftOperand() : in_expr->GetRightOperand();
}

} // namespace

// The static_cast checks nothing itself, so the node type is tested first; null is refused like a
// wrong type.
AETable* AEGetAsTable(AENode* in_node)
{
    if ((nullptr == in_node) || (AE_NT_TABLE != in_node->GetNodeType()))
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    return static_cast<AETable*>(in_node);
}

// Climbs to the nearest sub-query, value sub-query or node without a parent. A sub-query node
// passed in is its own result, so pass its parent to get the query around it.
AENode* AEFindQueryRoot(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    AENode* node = in_node;
    while ((nullptr != node->GetParent()) && (AE_NT_SUB_QUERY != node->GetNodeType()) &&
           (AE_NT_VALUE_SUB_QUERY != node->GetNodeType()))
    {
        node = node->GetParent();
    }
    return node;
}

void AEUpdateProxyColumns(AERelationalExpr* in_replaced, AENamedRelationalExpr* in_replacement)
{
    if (nullptr == in_replacement)
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    for (AENode* node : OptimizerUtilsScopeNodes(in_replaced, AE_NT_PROXY_COLUMN))
    {
        AEProxyColumn* proxy = static_cast<AEProxyColumn*>(node);
        if (proxy->GetRelationalExpr() != in_replaced)
        {
            continue;
        }
        // The column number is carried over unchanged, so in_replacement must number its columns
        // as in_replaced did: proxy column 2 becomes column 2 of the replacement.
        SharedPtr<AEValueExpr> column(new AEColumn(in_replacement, proxy->GetColumnNumber()));
        // The proxy goes when the tree lets go of it, unless something else still shares it.
        AETreeManipulator::ReplaceValueExpr(proxy, column);
    }
}

void AEUpdateColumns(AENamedRelationalExpr* in_replaced, AENamedRelationalExpr* in_replacement)
{
    if (nullptr == in_replacement)
    {
        SETHROW_INVALID_ARG_IN(kOptimizerUtilsPath);
    }
    for (AENode* node : OptimizerUtilsScopeNodes(in_replaced, AE_NT_COLUMN))
    {
        AEColumn* column = static_cast<AEColumn*>(node);
        if (column->GetNamedRelationalExpr() == in_replaced)
        {
            // Changed in place: the node keeps its column number, so here too both relations must
            // number their columns alike.
            column->SetNamedRelationalExpr(in_replacement);
        }
    }
}

AETable* AEGetLeftOperandAsTable(AEBinaryRelationalExpr* in_expr)
{
    return AEGetAsTable(OptimizerUtilsOperand(in_expr, true));
}

AETable* AEGetRightOperandAsTable(AEBinaryRelationalExpr* in_expr)
{
    return AEGetAsTable(OptimizerUtilsOperand(in_expr, false));
}

// The type check comes before the take, so a throw leaves in_expr complete. Detach then gives up
// the ownership held by the taken pointer, and the returned one takes it over as an AETable.
AutoPtr<AETable> AETakeLeftTableOperand(AEBinaryRelationalExpr* in_expr)
{
    AETable* table = AEGetLeftOperandAsTable(in_expr);
    in_expr->TakeLeftOperand().Detach();
    return AutoPtr<AETable>(table);
}

AutoPtr<AETable> AETakeRightTableOperand(AEBinaryRelationalExpr* in_expr)
{
    AETable* table = AEGetRightOperandAsTable(in_expr);
    in_expr->TakeRightOperand().Detach();
    return AutoPtr<AETable>(table);
}

SharedPtr<DSIExtResultSet> AEGetLeftTableOperand(AEBinaryRelationalExpr* in_expr)
{
    return AEGetLeftOperandAsTable(in_expr)->GetTable();
}

SharedPtr<DSIExtResultSet> AEGetRightTableOperand(AEBinaryRelationalExpr* in_expr)
{
    return AEGetRightOperandAsTable(in_expr)->GetTable();
}

} // namespace SQLEngine
} // namespace Varav
