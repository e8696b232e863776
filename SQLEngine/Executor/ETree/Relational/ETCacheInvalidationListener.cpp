#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The relational expressions inside the subtree: those of the sub-queries it holds.
std::set<AERelationalExpr*> InnerRelations(AENode* in_node)
{
    std::set<AERelationalExpr*> inner;
    if (nullptr == in_node)
    {
        return inner;
    }
    for (AETreeWalker walker(in_node); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node->IsRelationalExpr())
        {
            inner.insert(node->GetAsRelationalExpr());
        }
    }
    return inner;
}

} // namespace

ETCacheInvalidationListener::~ETCacheInvalidationListener() {}

void ETCacheInvalidationListener::RegisterDependencies(AENode* in_node, AERelationalExpr* in_exclude)
{
    std::set<AERelationalExpr*> relations;
    std::set<AEParameter*> parameters;
    ExtractDependencies(in_node, in_exclude, relations, parameters);
    // A sub-query's own relations move only while it runs, and its value changes only with what
    // it names outside itself; they may not even be materialized yet when a cache over the
    // sub-query registers.
    const std::set<AERelationalExpr*> inner = InnerRelations(in_node);
    for (AERelationalExpr* relation : relations)
    {
        if (0 != inner.count(relation))
        {
            continue;
        }
        ETRelationalExpr* materialized = relation->GetMaterializedExpr();
        if (nullptr == materialized)
        {
            // A cache that missed a dependency would answer from stale rows.
            SETHROW_INVALID_OPR_IN("RegisterDependencies", "ETree/Relational/ETCacheInvalidationListener");
        }
        materialized->RegisterCacheInvalidationListener(this);
    }
    // The parameters' execution nodes are registered by whoever maps the algebra parameters to
    // them (ExtractDependencies gives the set).
}

void ETCacheInvalidationListener::ExtractDependencies(AENode* in_node, AERelationalExpr* in_exclude,
                                                      std::set<AERelationalExpr*>& io_relations,
                                                      std::set<AEParameter*>& io_parameters)
{
    if (nullptr == in_node)
    {
        return;
    }
    AETreeWalker walker(in_node);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        AERelationalExpr* relation = nullptr;
        switch (node->GetNodeType())
        {
        case AE_NT_PARAMETER:
            io_parameters.insert(static_cast<AEParameter*>(node));
            break;
        case AE_NT_PROXY_COLUMN:
            relation = static_cast<AEProxyColumn*>(node)->GetRelationalExpr();
            break;
        case AE_NT_COLUMN:
            relation = static_cast<AEColumn*>(node)->GetNamedRelationalExpr();
            break;
        default:
            break;
        }
        if ((nullptr != relation) && (in_exclude != relation))
        {
            io_relations.insert(relation);
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
