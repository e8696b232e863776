// Read-only searches over an algebra subtree. Each walks the subtree in pre-order, the start node
// first, with a walker of its own (no recursion, so any depth is searched) and stops at the first
// hit.
#ifndef VARAV_SQLENGINE_AEMANIPULATOR_AETREESEARCHER_H
#define VARAV_SQLENGINE_AEMANIPULATOR_AETREESEARCHER_H

#include "SQLEngine/AETree/AENodeType.h"

#include <set>

namespace Varav
{
namespace SQLEngine
{

class AENode;
class AERelationalExpr;

class AETreeSearcher
{
public:
    // Whether some column of the subtree belongs to in_relation (by node identity), or some proxy
    // column of the subtree stands for an output of in_relation. Outer-reference flags do not
    // matter: a column inside a sub-query that names in_relation counts.
    static bool IsRelationReferencedInSubTree(const AERelationalExpr* in_relation, AENode* in_root);

    // The first node of the type in walk order, in_root included; null when there is none.
    static AENode* FindSubTreeOfType(AENode* in_root, AENodeType in_type);

    // Whether the subtree, in_root included, holds a node of the type.
    static bool FindNodeTypeInTree(AENodeType in_type, AENode* in_root);

    // The first node of the subtree that is equivalent to in_pattern (IsEquivalent, not
    // identity); null when there is none.
    static AENode* FindSubtree(AENode* in_root, const AENode* in_pattern);

    // Every relational node of the subtree, in_root included, ordered by address.
    static std::set<AERelationalExpr*> GetAllRelationsInSubtree(AERelationalExpr* in_root);

private:
    AETreeSearcher() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
