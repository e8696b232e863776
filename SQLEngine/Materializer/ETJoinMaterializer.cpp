/*
 * Builds executable join nodes from the join nodes of the algebraic tree. Filters received from
 * above and the conjuncts of the join's own condition are sorted by the operand they mention,
 * offered to that operand's container, and may be taken while the operands are built, outer one
 * first. Own conjuncts that were not taken become the condition of the join, which runs as an
 * index join when the inner operand can be read once and probed, and as a plain join otherwise.
 * Outer means the driving side: a right outer join swaps its operands on entry and gets its SQL
 * order back when the node is constructed.
 */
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
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedRightOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETRightOuterJoin.h"
#include "SQLEngine/Materializer/ETIndexUtils.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"
#include "Support/AttributeData.h"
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
    // A relation found on both sides appears once, since the sets hold relation pointers and not
    // names.
    std::set<AERelationalExpr*> relations(in_left);
    relations.insert(in_right.begin(), in_right.end());
    return relations;
}

// Puts the filters that mention the inner operand first: scanning from the front, a filter
// that does not is swapped with the last not yet examined one that does.
void PartitionInnerFirst(std::vector<IPushDownFilter*>& io_filters, const std::set<AERelationalExpr*>& in_inner)
{
    // Filters before front mention the inner operand and filters from back onwards do not; the
    // loop ends when the two meet. With o for outer and i for inner, [o1, i1, o2, i2] first swaps
    // o1 with i2, then steps over i1 and stops at o2, giving [i2, i1, o2, o1]. The order inside
    // each group is therefore not kept.
    size_t front = 0;
    size_t back = io_filters.size();
    while (front < back)
    {
        if (ETJoinMaterializer::RefersTo(io_filters[front]->GetFilter(), in_inner))
        {
            ++front;
            continue;
        }
        // back is one past the unexamined part, so it moves down before it is read. It cannot wrap
        // below zero, because front < back means it is at least 1.
        --back;
        while ((front < back) && !ETJoinMaterializer::RefersTo(io_filters[back]->GetFilter(), in_inner))
        {
            --back;
        }
        // If the two have met, no filter that mentions the inner operand is left behind front, and
        // the loop ends without a swap.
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
    // What may be filtered before the join depends on which operand must keep its unmatched rows.
    // A conjunct that mentions both operands counts as an inner one, because a single inner column
    // is enough for RefersTo. One that mentions no column at all counts as an outer one.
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
            // Conjuncts without an inner column are held back on purpose. In A LEFT JOIN B ON A.x
            // = 1 AND B.y = 2, a row of A with x = 5 must still come out with nulls for B, so A.x
            // = 1 may not remove it beforehand, while B.y = 2 may thin out B.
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
            // Both operands keep their unmatched rows here, so removing a row early from either
            // would lose its null-extended result. The whole condition stays with the join.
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
    // A filter from above judges rows after null extension. Under a full outer join either side
    // can be the one filled with nulls, so neither operand can be filtered early.
    if (AE_FULL_OUTER_JOIN == in_joinType)
    {
        return;
    }
    for (IPushDownFilter* filter : in_filters)
    {
        // For an outer join a filter on the inner operand has to wait until after the join. Take
        // B.y IS NULL above A LEFT JOIN B, and a row of A whose match has y = 5: filtering B first
        // would drop the match, null-extend the row of A and let it wrongly pass.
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

// Gives the statement that receives the join condition once it has been materialized. Having no
// current statement is an error here, since the condition would have nowhere to go.
AEStatement* GetStatement(ETMaterializer* in_materializer)
{
    AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
    if (nullptr == statement)
    {
        SETHROW_INVALID_OPR_IN("CacheBooleanExpr", SOURCE_PATH);
    }
    return statement;
}

// Data-engine property 1: index joins are tried only when it is exactly "Y". A data engine
// without the property is told by the context.
bool AreJoinIndexesOn(ETMaterializer* in_materializer)
{
    // The type is tested before the text is read. A null value, a value of another type and a
    // different text all leave index joins off.
    AttributeData* value =
        in_materializer->GetExecutorContext()->GetDataEngineContext()->GetProperty(DSIEXT_DE_USE_JOIN_INDEXES);
    return (nullptr != value) && (ATTR_WSTRING == value->GetType()) &&
           (varav_wstring(L"Y") == value->GetWStringValue());
}

// The indexed join of the join type over the outer node and the indexed inner node, its SQL left
// operand first; its probe stops at the end of the key range of the seek.
AutoPtr<ETRelationalExpr> MakeIndexedJoin(ETMaterializer* in_materializer,
                                          AEJoinType in_joinType,
                                          AutoPtr<ETRelationalExpr> in_outerNode,
                                          AutoPtr<ETRelationalExpr> in_innerNode,
                                          AutoPtr<ETBooleanExpr> in_condition,
                                          const std::vector<AEValueExpr*>& in_outerValues,
                                          const std::vector<AEValueExpr*>& in_innerValues,
                                          DSIExtSeekType in_seekType)
{
    // The cast only borrows the node: in_innerNode still owns it until it is moved into the join
    // below. The caller must pass the node that CreateIndex returned with its indexed flag set;
    // another kind of node is rejected.
    ETIndexedResult* indexed = dynamic_cast<ETIndexedResult*>(in_innerNode.Get());
    if (nullptr == indexed)
    {
        SETHROW_INVALID_OPR_IN("MaterializeJoin", SOURCE_PATH);
    }
    ETIndexUtils::SetIndex(indexed, in_innerValues);
    if (DSIEXT_SEEK_EQUAL == in_seekType)
    {
        // Every probe seeks the whole key for equality: a hash index answers each at the same
        // cost whatever the size of the inner operand.
        indexed->SetEqualitySeeksOnly();
    }

    // The outer values supply what a probe seeks with, and the inner values are the key
    // expressions that bound the seek range. The two lists have to stay in the same key order,
    // because the equality count below is applied to both.
    std::vector<ETValueExpr*> outerExprs;
    std::vector<SqlTypeMetadata*> outerTypes;
    std::vector<DSI::DSIColumnMetadata*> outerColumns;
    ETIndexUtils::GetValueExprsAndMetadata(in_outerValues, outerExprs, outerTypes, outerColumns);
    std::vector<ETValueExpr*> innerExprs;
    std::vector<SqlTypeMetadata*> innerTypes;
    std::vector<DSI::DSIColumnMetadata*> innerColumns;
    ETIndexUtils::GetValueExprsAndMetadata(in_innerValues, innerExprs, innerTypes, innerColumns);
    // Equalities come first in the key; an ordering comparison, when there is one, is last and
    // has set a seek type other than equal.
    const size_t rangeCount = (DSIEXT_SEEK_EQUAL == in_seekType) ? 0 : 1;
    // For a key of two equalities and one greater-than, three expressions less one range give 2;
    // for three equalities the count is 3. The size test keeps an empty list with a range seek at
    // 0 instead of letting the unsigned subtraction wrap.
    const uint16_t equalityCount =
        static_cast<uint16_t>((outerExprs.size() > rangeCount) ? (outerExprs.size() - rangeCount) : 0);
    DSIExtCustomBehaviorProvider* provider =
        in_materializer->GetExecutorContext()->GetDataEngineContext()->GetCustomBehaviorProvider();

    // A full outer join would end in the default branch and throw. MaterializeJoin does not bring
    // one here, because it leaves that type out when it tries an index.
    switch (in_joinType)
    {
        case AE_INNER_JOIN:
        {
            AutoPtr<ETIndexedInnerJoin> join(new ETIndexedInnerJoin(std::move(in_outerNode), std::move(in_innerNode),
                                                                    std::move(in_condition), outerExprs, outerTypes,
                                                                    in_seekType));
            // The seek range is set while the concrete type is still at hand, since the caller
            // gets a pointer to the base class. Until Detach the local pointer owns the join, so
            // it is freed if this call throws.
            join->GetProbe().SetSeekRange(innerExprs, equalityCount, outerColumns, provider);
            return AutoPtr<ETRelationalExpr>(join.Detach());
        }
        case AE_LEFT_OUTER_JOIN:
        {
            AutoPtr<ETIndexedLeftOuterJoin> join(
                new ETIndexedLeftOuterJoin(std::move(in_outerNode), std::move(in_innerNode), std::move(in_condition),
                                           outerExprs, outerTypes, in_seekType));
            join->GetProbe().SetSeekRange(innerExprs, equalityCount, outerColumns, provider);
            return AutoPtr<ETRelationalExpr>(join.Detach());
        }
        case AE_RIGHT_OUTER_JOIN:
        {
            // The inner, indexed node is the SQL left operand here and therefore goes first. The
            // probe values still come from the outer node, which is the SQL right operand.
            AutoPtr<ETIndexedRightOuterJoin> join(
                new ETIndexedRightOuterJoin(std::move(in_innerNode), std::move(in_outerNode), std::move(in_condition),
                                            outerExprs, outerTypes, in_seekType));
            join->GetProbe().SetSeekRange(innerExprs, equalityCount, outerColumns, provider);
            return AutoPtr<ETRelationalExpr>(join.Detach());
        }
        default:
        {
            AETHROW_INVALID_AET_IN(SOURCE_PATH);
        }
    }
}

} // namespace ETJoinMaterializerImpl

using namespace ETJoinMaterializerImpl;

ETJoinMaterializer::ETJoinMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    // Checked once at construction, so the other methods use m_materializer without testing it.
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN(SOURCE_PATH);
    }
}

ETJoinMaterializer::~ETJoinMaterializer() {}

// Tells whether an expression has a column of one of the given relations, by walking its nodes and
// comparing relation pointers. Two uses of the same table under different relation nodes are thus
// kept apart. An expression without columns, such as a comparison of two literals, gives false and
// is treated by the callers as not belonging to the inner operand.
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
        // One matching column settles the answer, so the rest of the tree is not walked. Other
        // node types leave relation null and are passed over.
        if ((nullptr != relation) && (in_relations.end() != in_relations.find(relation)))
        {
            return true;
        }
    }
    return false;
}

// Builds both operands and returns the part of the condition that the join must still test, or
// null when there was no condition. The caller decides the roles: for an outer join in_outer has
// to be the operand whose unmatched rows are kept, as the filter rules depend on it.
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
    // Owns the split conjuncts. It is declared before the two containers, which hold plain
    // pointers to them, so it is destroyed after them.
    AutoVector<IPushDownFilter> ownFilters;
    if (nullptr != in_condition)
    {
        ETMaterializerUtils::SplitFilterForPushDown(in_condition, ownFilters);
    }
    std::vector<IPushDownFilter*> own(ownFilters.begin(), ownFilters.end());
    // This is a copy, so the reordering below does not disturb the list of the container above.
    std::vector<IPushDownFilter*> inherited(in_joinContainer->GetFilters());
    PartitionInnerFirst(own, in_innerRelations);
    PartitionInnerFirst(inherited, in_innerRelations);

    ETPushDownContainer innerContainer(in_joinContainer, in_innerRelations);
    ETPushDownContainer outerContainer(in_joinContainer, in_outerRelations);
    DistributeInheritedFilters(in_joinType, inherited, in_innerRelations, outerContainer, innerContainer);
    DistributeOwnFilters(in_joinType, own, in_innerRelations, outerContainer, innerContainer);

    // The filters have to be in the containers before this point, because an operand can take them
    // only while it is being built. In the same way, WasPushedDown gives a final answer only after
    // both calls.
    out_outerNode = in_materializer->MaterializeRelationalExpr(in_outer, &outerContainer);
    out_innerNode = in_materializer->MaterializeRelationalExpr(in_inner, &innerContainer);

    // These are collected for the inner operand alone, because MaterializeJoin uses them to decide
    // whether that operand can be read once. If its rows depend on another relation, one indexed
    // copy could not serve different outer rows.
    const IPushDownContainer::RelationSet& dependencies = innerContainer.GetSubTreeDependencies();
    out_innerDependencies.insert(dependencies.begin(), dependencies.end());

    if (nullptr == in_condition)
    {
        return AutoPtr<AEBooleanExpr>();
    }
    // Being offered is not the same as being taken. If A.x = B.y AND B.z = 5 is split and the
    // inner operand takes B.z = 5, then A.x = B.y is what remains. A conjunct that was refused
    // stays in the condition, so it is still tested by the join.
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

// Rewrites a comparison for exchanged operands: 5 < x becomes x > 5. This is mirroring and not
// negation, so GT turns into LT and not into LE. Equality and inequality read the same both ways
// and are left alone.
void ETJoinMaterializer::FlipOperator(SEComparisonType& io_operator)
{
    switch (io_operator)
    {
        case SE_COMP_GT:
        {
            io_operator = SE_COMP_LT;
            break;
        }
        case SE_COMP_GE:
        {
            io_operator = SE_COMP_LE;
            break;
        }
        case SE_COMP_LT:
        {
            io_operator = SE_COMP_GT;
            break;
        }
        case SE_COMP_LE:
        {
            io_operator = SE_COMP_GE;
            break;
        }
        default:
        {
            break;
        }
    }
}

// Chooses where a seek in the index starts for one comparison, and returns false when the operator
// cannot use an index. With B indexed, A.x < B.y has the index on the right, so LT gives
// DSIEXT_SEEK_GREATER and starts at the first key above A.x. For A.x > B.y the matches lie at the
// low end, so the seek starts at the first key that is not null; nulls can be skipped because such
// a comparison is not true for them.
bool ETJoinMaterializer::SetSeekType(SEComparisonType in_operator, bool in_indexedOnLeft, DSIExtSeekType& io_seekType)
{
    switch (in_operator)
    {
        case SE_COMP_NOT_EQUAL:
        {
            return false;
        }
        case SE_COMP_GT:
        {
            io_seekType = in_indexedOnLeft ? DSIEXT_SEEK_GREATER : DSIEXT_SEEK_FIRST_NOT_NULL;
            return true;
        }
        case SE_COMP_GE:
        {
            io_seekType = in_indexedOnLeft ? DSIEXT_SEEK_GREATER_OR_EQUAL : DSIEXT_SEEK_FIRST_NOT_NULL;
            return true;
        }
        case SE_COMP_LT:
        {
            io_seekType = in_indexedOnLeft ? DSIEXT_SEEK_FIRST_NOT_NULL : DSIEXT_SEEK_GREATER;
            return true;
        }
        case SE_COMP_LE:
        {
            io_seekType = in_indexedOnLeft ? DSIEXT_SEEK_FIRST_NOT_NULL : DSIEXT_SEEK_GREATER_OR_EQUAL;
            return true;
        }
        default:
        {
            // Equality arrives here and leaves io_seekType as it was, so a range seek chosen for
            // another comparison survives. The caller must therefore set a starting value.
            return true;
        }
    }
}

// Treated as an inner join without a condition, so filters from above may go to either operand.
// The left operand takes the outer role. The dependencies are not needed, because no index is
// tried here, and the returned condition is null.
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
    // The algebraic node gets a plain pointer while ownership goes to the caller through result.
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

AutoPtr<ETRelationalExpr> ETJoinMaterializer::MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container)
{
    const AEJoinType joinType = in_node->GetJoinType();
    AERelationalExpr* left = in_node->GetLeftOperand();
    AERelationalExpr* right = in_node->GetRightOperand();
    // In A RIGHT OUTER JOIN B the rows of B are kept, so B becomes outer and A inner. From here on
    // the code can treat left and right outer joins alike until the node is constructed.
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
    // With nothing left to test, an inner join is just the product of its operands. An outer join
    // still needs its own node to add null-extended rows: if B.y = 5 was pushed into B and leaves
    // it empty, each row of A must still come out. It gets a condition that is true for every
    // pair.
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

    // An index join reads the inner operand once into an indexed result and probes it with
    // values of each outer row.
    const bool joinIndexesOn = AreJoinIndexesOn(m_materializer);
    // Equal is the starting value because SetSeekType does not touch it for an equality and
    // replaces it for an ordering comparison.
    DSIExtSeekType seekType = DSIEXT_SEEK_EQUAL;
    bool indexed = false;
    std::vector<AEValueExpr*> outerValues;
    std::vector<AEValueExpr*> innerValues;
    if (dependencies.empty() && joinIndexesOn && (AE_FULL_OUTER_JOIN != joinType))
    {
        DSIExtCustomBehaviorProvider* provider =
            m_materializer->GetExecutorContext()->GetDataEngineContext()->GetCustomBehaviorProvider();
        // The inner node is given away and the returned one takes its place, whether or not an
        // index was made. The plain joins below rely on this when indexed stays false.
        innerNode = ETIndexUtils::CreateIndex(in_node, remaining.Get(), std::move(innerNode), outer, inner, provider,
                                              outerValues, innerValues, seekType, indexed);
    }

    // The condition is built while remaining still owns the expression. The next step hands that
    // expression to the statement, so that it outlives this call, and leaves remaining empty; it
    // must not be read after that.
    AutoPtr<ETBooleanExpr> condition(m_materializer->MaterializeBooleanExpr(remaining.Get()));
    GetStatement(m_materializer)->CacheBooleanExpr(std::move(remaining));

    if (indexed)
    {
        // The join gets the condition built from the whole of remaining besides the seek values,
        // so finding a key does not replace the test of the other conjuncts.
        result = MakeIndexedJoin(m_materializer, joinType, std::move(outerNode), std::move(innerNode),
                                 std::move(condition), outerValues, innerValues, seekType);
        in_node->SetMaterializedExpr(result.Get());
        return result;
    }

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
            // The swap made on entry is undone here: the inner node is the SQL left operand and
            // goes first.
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
