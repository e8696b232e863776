#include "SQLEngine/AETree/AETypeDerivation.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

#include <iterator>
#include <set>
#include <utility>

namespace Varav
{
namespace SQLEngine
{

void AETypeDerivation::DeriveAbove(const std::vector<AENode*>& in_changed, AENode* in_root,
                                   DSIExtDataEngineContext* in_context)
{
    std::set<std::pair<size_t, AENode*>> pending;
    const auto schedule = [&pending](AENode* in_node)
    {
        AENode* node = in_node;
        while ((nullptr != node) && (AE_NT_VALUE_LIST == node->GetNodeType()))
        {
            node = node->GetParent();
        }
        if (nullptr == node)
        {
            return;
        }
        size_t depth = 0;
        for (AENode* above = node->GetParent(); nullptr != above; above = above->GetParent())
        {
            ++depth;
        }
        pending.insert(std::make_pair(depth, node));
    };
    for (AENode* changed : in_changed)
    {
        schedule(changed->GetParent());
    }
    if (pending.empty())
    {
        return;
    }
    // A value that reads an output column of a relation elsewhere in the statement follows the
    // column's type, and the nodes above it derive theirs again: an aggregate under COALESCE or
    // in arithmetic (a proxy of the aggregation's output), a column of a derived table.
    std::vector<AEProxyColumn*> proxies;
    std::vector<AEColumn*> columns;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_PROXY_COLUMN == node->GetNodeType())
        {
            proxies.push_back(node->GetAsValueExpr()->GetAsProxyColumn());
        }
        else if (AE_NT_COLUMN == node->GetNodeType())
        {
            columns.push_back(node->GetAsValueExpr()->GetAsColumn());
        }
    }
    std::set<AENode*> reached;
    while (!pending.empty())
    {
        const std::set<std::pair<size_t, AENode*>>::iterator deepest = std::prev(pending.end());
        AENode* node = deepest->second;
        pending.erase(deepest);
        if (node->IsRelationalExpr())
        {
            // Once each: a proxy may stand in a list of the node it reads (a grouping).
            if (!reached.insert(node).second)
            {
                continue;
            }
            for (AEProxyColumn* proxy : proxies)
            {
                if (node == proxy->GetRelationalExpr())
                {
                    schedule(proxy->GetParent());
                }
            }
            for (AEColumn* column : columns)
            {
                if (node == column->GetNamedRelationalExpr())
                {
                    schedule(column->GetParent());
                }
            }
            // What shows the node's columns as its own: a selection, sort, TOP or DISTINCT over
            // it, a derived table or the sub-query of IN, ANY or ALL (whose predicate compares
            // with its column), a scalar sub-query, and a UNION, whose columns unite its
            // operands' types.
            AENode* parent = node->GetParent();
            if (nullptr == parent)
            {
                continue;
            }
            switch (parent->GetNodeType())
            {
            case AE_NT_UNION:
                if (parent->GetAsRelationalExpr()->GetAsUnion()->UpdateMetadata())
                {
                    schedule(parent);
                }
                break;
            case AE_NT_SELECT:
            case AE_NT_SORT:
            case AE_NT_TOP:
            case AE_NT_TOP_N_SORT:
            case AE_NT_DISTINCT:
            case AE_NT_SUB_QUERY:
            case AE_NT_VALUE_SUB_QUERY:
                schedule(parent);
                break;
            default:
                if (parent->IsBooleanExpr())
                {
                    schedule(parent);
                }
                break;
            }
            continue;
        }
        if (node->IsBooleanExpr())
        {
            // The predicate compares in a type that holds the value as bound; its own
            // type (a truth value) changes nothing above it, but for a NULLIF, which gives the
            // comparison's first operand.
            node->GetAsBooleanExpr()->UpdateMetadata();
            AENode* holder = node->GetParent();
            if ((nullptr != holder) && (AE_NT_NULLIF == holder->GetNodeType()))
            {
                schedule(holder);
            }
            continue;
        }
        if (node->IsValueExpr() && node->GetAsValueExpr()->UpdateMetadata(in_context))
        {
            schedule(node->GetParent());
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
