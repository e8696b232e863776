/*
 * Searches a tree for a node type, an equivalent subtree or the relations it holds or references.
 * Each search steps an AETreeWalker from the given root and keeps no state between calls. Find and
 * test searches stop at the first hit, whereas collecting relations needs the full walk. Returned
 * pointers are the walker's own nodes, not copies.
 */
#include "SQLEngine/AEManipulator/AETreeSearcher.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"

namespace Varav
{
namespace SQLEngine
{

// Only column and proxy column nodes count as references, so meeting in_relation's own node is not
// a hit. Relations are compared by address; a separate but identical relation object does not
// match.
bool AETreeSearcher::IsRelationReferencedInSubTree(const AERelationalExpr* in_relation, AENode* in_root)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        const AENodeType type = node->GetNodeType();
        if (AE_NT_COLUMN == type)
        {
            const AERelationalExpr* relation = static_cast<AEColumn*>(node)->GetNamedRelationalExpr();
            if (relation == in_relation)
            {
                return true;
            }
        }
        else if (AE_NT_PROXY_COLUMN == type)
        {
            if (static_cast<AEProxyColumn*>(node)->GetRelationalExpr() == in_relation)
            {
                return true;
            }
        }
    }
    return false;
}

AENode* AETreeSearcher::FindSubTreeOfType(AENode* in_root, AENodeType in_type)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (in_type == node->GetNodeType())
        {
            return node;
        }
    }
    return nullptr;
}

bool AETreeSearcher::FindNodeTypeInTree(AENodeType in_type, AENode* in_root)
{
    return nullptr != FindSubTreeOfType(in_root, in_type);
}

AENode* AETreeSearcher::FindSubtree(AENode* in_root, const AENode* in_pattern)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        // The pattern must be non-null. IsEquivalent decides the match, so the result can be a
        // different object from in_pattern.
        if (in_pattern->IsEquivalent(node))
        {
            return node;
        }
    }
    return nullptr;
}

std::set<AERelationalExpr*> AETreeSearcher::GetAllRelationsInSubtree(AERelationalExpr* in_root)
{
    // Keyed by pointer, so iteration order follows addresses, not tree position.
    std::set<AERelationalExpr*> relations;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node->IsRelationalExpr())
        {
            relations.insert(node->GetAsRelationalExpr());
        }
    }
    return relations;
}

} // namespace SQLEngine
} // namespace Varav
