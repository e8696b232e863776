#include "SQLEngine/Materializer/ETJoinMaterializer.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETRightOuterJoin.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"
#include "Support/AutoVector.h"

#include <algorithm>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETJoinMaterializerImpl
{

const char* const SOURCE_PATH = "Materializer/ETJoinMaterializer";

// The relations of both operands, from the sets already gathered for each.
std::set<AERelationalExpr*> RelationsOf(const std::set<AERelationalExpr*>& in_left,
                                        const std::set<AERelationalExpr*>& in_right)
{
    std::set<AERelationalExpr*> relations(in_left);
    relations.insert(in_right.begin(), in_right.end());
    return relations;
}

// Puts the filters that mention the inner operand first: scanning from the front, a filter
// that does not is swapped with the last not yet examined one that does.
void PartitionInnerFirst(std::vector<IPushDownFilter*>& io_filters, const std::set<AERelationalExpr*>& in_inner)
{
    size_t front = 0;
    size_t back = io_filters.size();
    while (front < back)
    {
        if (ETJoinMaterializer::RefersTo(io_filters[front]->GetFilter(), in_inner))
        {
            ++front;
            continue;
        }
        --back;
        while ((front < back) && !ETJoinMaterializer::RefersTo(io_filters[back]->GetFilter(), in_inner))
        {
            --back;
        }
        if (front < back)
        {
            std::swap(io_filters[front], io_filters[back]);
            ++front;
        }
    }
}

// Hands the own conjuncts of the join condition to the operands' containers.
void DistributeOwnFilters(AEJoinType in_joinType,
                          const std::vector<IPushDownFilter*>& in_filters,
                          const std::set<AERelationalExpr*>& in_innerRelations,
                          ETPushDownContainer& io_outer,
                          ETPushDownContainer& io_inner)
{
    switch (in_joinType)
    {
        case AE_INNER_JOIN:
        {
            for (IPushDownFilter* filter : in_filters)
            {
                if (ETJoinMaterializer::RefersTo(filter->GetFilter(), in_innerRelations))
                {
                    io_inner.AddFilter(filter);
                }
                else
                {
                    io_outer.AddFilter(filter);
                }
            }
            break;
        }
        case AE_LEFT_OUTER_JOIN:
        case AE_RIGHT_OUTER_JOIN:
        {
            for (IPushDownFilter* filter : in_filters)
            {
                if (ETJoinMaterializer::RefersTo(filter->GetFilter(), in_innerRelations))
                {
                    io_inner.AddFilter(filter);
                }
            }
            break;
        }
        case AE_FULL_OUTER_JOIN:
        {
            break;
        }
        default:
        {
            AETHROW_INVALID_AET_IN(SOURCE_PATH);
        }
    }
}

// Filters received from above the join: for an inner join those that do not mention the inner
// operand go to the outer operand and the others to the inner one; for an outer join only
// those that do not mention the null-supplying operand go to the preserved one; a full outer
// join offers none.
void DistributeInheritedFilters(AEJoinType in_joinType,
                                const std::vector<IPushDownFilter*>& in_filters,
                                const std::set<AERelationalExpr*>& in_innerRelations,
                                ETPushDownContainer& io_outer,
                                ETPushDownContainer& io_inner)
{
    if (AE_FULL_OUTER_JOIN == in_joinType)
    {
        return;
    }
    for (IPushDownFilter* filter : in_filters)
    {
        if (!ETJoinMaterializer::RefersTo(filter->GetFilter(), in_innerRelations))
        {
            io_outer.AddFilter(filter);
        }
        else if (AE_INNER_JOIN == in_joinType)
        {
            io_inner.AddFilter(filter);
        }
    }
}

AEStatement* GetStatement(ETMaterializer* in_materializer)
{
    AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
    if (nullptr == statement)
    {
        SETHROW_INVALID_OPR_IN("CacheBooleanExpr", SOURCE_PATH);
    }
    return statement;
}

} // namespace ETJoinMaterializerImpl

using namespace ETJoinMaterializerImpl;

ETJoinMaterializer::ETJoinMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN(SOURCE_PATH);
    }
}

ETJoinMaterializer::~ETJoinMaterializer() {}

bool ETJoinMaterializer::RefersTo(AEBooleanExpr* in_expr, const std::set<AERelationalExpr*>& in_relations)
{
    AETreeWalker walker(in_expr);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        AERelationalExpr* relation = nullptr;
        if (AE_NT_COLUMN == node->GetNodeType())
        {
            AENamedRelationalExpr* named = node->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr();
            relation = named;
        }
        else if (AE_NT_PROXY_COLUMN == node->GetNodeType())
        {
            relation = node->GetAsValueExpr()->GetAsProxyColumn()->GetRelationalExpr();
        }
        if ((nullptr != relation) && (in_relations.end() != in_relations.find(relation)))
        {
            return true;
        }
    }
    return false;
}

AutoPtr<AEBooleanExpr> ETJoinMaterializer::MaterializeJoinOperands(
    ETMaterializer* in_materializer,
    ETPushDownContainer* in_joinContainer,
    AEJoinType in_joinType,
    AERelationalExpr* in_outer,
    const std::set<AERelationalExpr*>& in_outerRelations,
    AutoPtr<ETRelationalExpr>& out_outerNode,
    AERelationalExpr* in_inner,
    const std::set<AERelationalExpr*>& in_innerRelations,
    AutoPtr<ETRelationalExpr>& out_innerNode,
    std::set<AERelationalExpr*>& out_innerDependencies,
    AEBooleanExpr* in_condition)
{
    AutoVector<IPushDownFilter> ownFilters;
    if (nullptr != in_condition)
    {
        ETMaterializerUtils::SplitFilterForPushDown(in_condition, ownFilters);
    }
    std::vector<IPushDownFilter*> own(ownFilters.begin(), ownFilters.end());
    std::vector<IPushDownFilter*> inherited(in_joinContainer->GetFilters());
    PartitionInnerFirst(own, in_innerRelations);
    PartitionInnerFirst(inherited, in_innerRelations);

    ETPushDownContainer innerContainer(in_joinContainer, in_innerRelations);
    ETPushDownContainer outerContainer(in_joinContainer, in_outerRelations);
    DistributeInheritedFilters(in_joinType, inherited, in_innerRelations, outerContainer, innerContainer);
    DistributeOwnFilters(in_joinType, own, in_innerRelations, outerContainer, innerContainer);

    out_outerNode = in_materializer->MaterializeRelationalExpr(in_outer, &outerContainer);
    out_innerNode = in_materializer->MaterializeRelationalExpr(in_inner, &innerContainer);

    const IPushDownContainer::RelationSet& dependencies = innerContainer.GetSubTreeDependencies();
    out_innerDependencies.insert(dependencies.begin(), dependencies.end());

    if (nullptr == in_condition)
    {
        return AutoPtr<AEBooleanExpr>();
    }
    std::set<AEBooleanExpr*> taken;
    for (IPushDownFilter* filter : own)
    {
        if (filter->WasPushedDown())
        {
            taken.insert(filter->GetFilter());
        }
    }
    return ETMaterializerUtils::RemovePushedDownFilters(in_condition, taken);
}

AutoPtr<ETRelationalExpr> ETJoinMaterializer::MaterializeCrossJoin(AECrossJoin* in_node, IPushDownContainer* in_container)
{
    AERelationalExpr* left = in_node->GetLeftOperand();
    AERelationalExpr* right = in_node->GetRightOperand();
    std::set<AERelationalExpr*> rightRelations(AETreeSearcher::GetAllRelationsInSubtree(right));
    std::set<AERelationalExpr*> leftRelations(AETreeSearcher::GetAllRelationsInSubtree(left));
    ETPushDownContainer joinContainer(in_container, RelationsOf(leftRelations, rightRelations));

    AutoPtr<ETRelationalExpr> leftNode;
    AutoPtr<ETRelationalExpr> rightNode;
    std::set<AERelationalExpr*> dependencies;
    MaterializeJoinOperands(m_materializer, &joinContainer, AE_INNER_JOIN, left, leftRelations, leftNode, right,
                            rightRelations, rightNode, dependencies, nullptr);

    AutoPtr<ETRelationalExpr> result(new ETCrossJoin(std::move(leftNode), std::move(rightNode)));
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

AutoPtr<ETRelationalExpr> ETJoinMaterializer::MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container)
{
    const AEJoinType joinType = in_node->GetJoinType();
    AERelationalExpr* left = in_node->GetLeftOperand();
    AERelationalExpr* right = in_node->GetRightOperand();
    const bool isRightOuter = (AE_RIGHT_OUTER_JOIN == joinType);
    AERelationalExpr* outer = isRightOuter ? right : left;
    AERelationalExpr* inner = isRightOuter ? left : right;

    std::set<AERelationalExpr*> outerRelations(AETreeSearcher::GetAllRelationsInSubtree(outer));
    std::set<AERelationalExpr*> innerRelations(AETreeSearcher::GetAllRelationsInSubtree(inner));
    ETPushDownContainer joinContainer(in_container, RelationsOf(outerRelations, innerRelations));

    AutoPtr<ETRelationalExpr> outerNode;
    AutoPtr<ETRelationalExpr> innerNode;
    std::set<AERelationalExpr*> dependencies;
    AutoPtr<AEBooleanExpr> remaining(MaterializeJoinOperands(m_materializer, &joinContainer, joinType, outer,
                                                             outerRelations, outerNode, inner, innerRelations,
                                                             innerNode, dependencies, in_node->GetJoinCond()));

    AutoPtr<ETRelationalExpr> result;
    if (remaining.IsNull())
    {
        if (AE_INNER_JOIN == joinType)
        {
            result = new ETCrossJoin(std::move(outerNode), std::move(innerNode));
            in_node->SetMaterializedExpr(result.Get());
            return result;
        }
        remaining = new AEBooleanTrue();
    }

    AutoPtr<ETBooleanExpr> condition(m_materializer->MaterializeBooleanExpr(remaining.Get()));
    GetStatement(m_materializer)->CacheBooleanExpr(std::move(remaining));

    switch (joinType)
    {
        case AE_INNER_JOIN:
        {
            result = new ETInnerJoin(std::move(outerNode), std::move(innerNode), std::move(condition));
            break;
        }
        case AE_LEFT_OUTER_JOIN:
        {
            result = new ETLeftOuterJoin(std::move(outerNode), std::move(innerNode), std::move(condition));
            break;
        }
        case AE_RIGHT_OUTER_JOIN:
        {
            result = new ETRightOuterJoin(std::move(innerNode), std::move(outerNode), std::move(condition));
            break;
        }
        case AE_FULL_OUTER_JOIN:
        {
            result = new ETFullOuterJoin(std::move(outerNode), std::move(innerNode), std::move(condition));
            break;
        }
        default:
        {
            AETHROW_INVALID_AET_IN(SOURCE_PATH);
        }
    }
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

} // namespace SQLEngine
} // namespace Varav
