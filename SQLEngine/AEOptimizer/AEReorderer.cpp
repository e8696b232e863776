#include "SQLEngine/AEOptimizer/AEReorderer.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <algorithm>
#include <functional>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kReordererPath[] = "AEOptimizer/AEReorderer";

// The rank of the cross joins with two operands that are not cross joins start here; those of
// the cross joins above them start at kReordererUpperRank.
const uint32_t kReordererDeepRank = 0;
const uint32_t kReordererUpperRank = 100000;

// An operand place of a cross join of the chain that holds a named relation.
struct ReordererSlot
{
    AECrossJoin* m_join;
    bool m_isLeft;
    uint32_t m_rank;
};

// The relation that holds the place now.
AENamedRelationalExpr* ReordererSlotRelation(const ReordererSlot& in_slot)
{
    AERelationalExpr* operand = in_slot.m_isLeft ? in_slot.m_join->GetLeftOperand() : in_slot.m_join->GetRightOperand();
    return operand->GetAsNamedRelationalExpr();
}

// Orders pairs by how many comparisons link them: the most linked pairs first; a stable sort
// keeps equal counts in their order.
class CountSorter
{
public:
    bool operator()(const AEReorderer::ConditionCount& in_first,
                    const AEReorderer::ConditionCount& in_second) const
    {
        return in_first.m_count > in_second.m_count;
    }
};

// Orders operand places by rank: the lowest ranks first; a stable sort keeps equal ranks in
// their order.
class RankSorter
{
public:
    bool operator()(const ReordererSlot& in_first, const ReordererSlot& in_second) const
    {
        return in_first.m_rank < in_second.m_rank;
    }
};

// The column that is the first value of a row-value list, or null.
AEColumn* ReordererFirstColumn(AEValueList* in_list)
{
    if ((nullptr == in_list) || (0 == in_list->GetChildCount()))
    {
        return nullptr;
    }
    AENode* first = in_list->GetChild(0);
    return ((nullptr != first) && (AE_NT_COLUMN == first->GetNodeType())) ? static_cast<AEColumn*>(first) : nullptr;
}

// The place of a relation in the fixed order of pairs: its place in the chain, or after the
// chain by address.
bool ReordererComesFirst(AENamedRelationalExpr* in_first, AENamedRelationalExpr* in_second,
                         const std::vector<AENamedRelationalExpr*>& in_order)
{
    std::vector<AENamedRelationalExpr*>::const_iterator first = std::find(in_order.begin(), in_order.end(), in_first);
    std::vector<AENamedRelationalExpr*>::const_iterator second =
        std::find(in_order.begin(), in_order.end(), in_second);
    if ((in_order.end() != first) || (in_order.end() != second))
    {
        return first < second;
    }
    return std::less<AENamedRelationalExpr*>()(in_first, in_second);
}

bool ReordererContains(const std::vector<AENamedRelationalExpr*>& in_list, AENamedRelationalExpr* in_relation)
{
    return in_list.end() != std::find(in_list.begin(), in_list.end(), in_relation);
}

} // namespace

AEReorderer::AEReorderer(DSIExtDataEngineContext* in_context) : m_context(in_context) {}

AEReorderer::~AEReorderer() {}

void AEReorderer::Optimize(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    // The selections first, then the reordering: a swap moves relations, never selections, so
    // the list stays good.
    std::vector<AESelect*> selects;
    for (AETreeWalker walker(in_statement); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_SELECT == node->GetNodeType())
        {
            selects.push_back(static_cast<AESelect*>(node));
        }
    }
    for (AESelect* select : selects)
    {
        ReorderExpressions(select);
    }
}

void AEReorderer::ReorderExpressions(AESelect* in_select)
{
    if (nullptr == in_select)
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    AERelationalExpr* top = in_select->GetOperand();
    if ((nullptr == top) || (AE_NT_CROSS_JOIN != top->GetNodeType()))
    {
        return;
    }
    AECrossJoin* topJoin = static_cast<AECrossJoin*>(top);
    const bool isLeftChain = (nullptr != topJoin->GetLeftOperand()) &&
                             (AE_NT_CROSS_JOIN == topJoin->GetLeftOperand()->GetNodeType());
    const bool isRightChain = (nullptr != topJoin->GetRightOperand()) &&
                              (AE_NT_CROSS_JOIN == topJoin->GetRightOperand()->GetNodeType());
    if (!isLeftChain && !isRightChain)
    {
        return;
    }
    AEBooleanExpr* condition = in_select->GetSelectCond();
    if (nullptr == condition)
    {
        return;
    }
    const std::vector<AENamedRelationalExpr*> chain = GetChainRelations(top);
    std::vector<ConditionCount> counts;
    CountConditionsOnRelExpr(condition, chain, counts);
    std::vector<RelationPair> chosen;
    PruneConditionCounts(chain, counts, chosen);
    Reorder(top, chosen);
}

std::vector<AENamedRelationalExpr*> AEReorderer::GetChainRelations(AERelationalExpr* in_top)
{
    std::vector<AENamedRelationalExpr*> relations;
    if ((nullptr == in_top) || (AE_NT_CROSS_JOIN != in_top->GetNodeType()))
    {
        return relations;
    }
    // Pre-order on a work list of its own: cross joins are entered, named operands collected,
    // anything else (an explicit join, a selection) passed over whole.
    std::vector<AERelationalExpr*> pending(1, in_top);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        if (AE_NT_CROSS_JOIN == node->GetNodeType())
        {
            AECrossJoin* join = static_cast<AECrossJoin*>(node);
            // The right operand below the left one, so that the left comes out first.
            if (nullptr != join->GetRightOperand())
            {
                pending.push_back(join->GetRightOperand());
            }
            if (nullptr != join->GetLeftOperand())
            {
                pending.push_back(join->GetLeftOperand());
            }
        }
        else if (node->IsNamed())
        {
            relations.push_back(node->GetAsNamedRelationalExpr());
        }
    }
    return relations;
}

void AEReorderer::CountConditionsOnRelExpr(AEBooleanExpr* in_condition,
                                           const std::vector<AENamedRelationalExpr*>& in_order,
                                           std::vector<ConditionCount>& io_counts)
{
    if (nullptr == in_condition)
    {
        return;
    }
    for (AETreeWalker walker(in_condition); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (!node->IsBooleanExpr())
        {
            walker.SkipCurSubTree();
            continue;
        }
        if (AE_NT_COMPARISON != node->GetNodeType())
        {
            continue;
        }
        AEComparison* comparison = static_cast<AEComparison*>(node);
        AEColumn* left = ReordererFirstColumn(comparison->GetLeftOperand());
        AEColumn* right = ReordererFirstColumn(comparison->GetRightOperand());
        walker.SkipCurSubTree();
        if ((nullptr == left) || (nullptr == right))
        {
            continue;
        }
        AENamedRelationalExpr* first = left->GetNamedRelationalExpr();
        AENamedRelationalExpr* second = right->GetNamedRelationalExpr();
        if ((nullptr == first) || (nullptr == second) || (first == second))
        {
            continue;
        }
        if (!ReordererComesFirst(first, second, in_order))
        {
            std::swap(first, second);
        }
        const RelationPair pair(first, second);
        std::vector<ConditionCount>::iterator found =
            std::find_if(io_counts.begin(), io_counts.end(),
                         [&pair](const ConditionCount& in_entry) { return in_entry.m_pair == pair; });
        if (io_counts.end() != found)
        {
            if (found->m_count < UINT16_MAX)
            {
                ++found->m_count;
            }
        }
        else
        {
            io_counts.push_back(ConditionCount{pair, 1});
        }
    }
}

void AEReorderer::PruneConditionCounts(const std::vector<AENamedRelationalExpr*>& in_chain,
                                       const std::vector<ConditionCount>& in_counts,
                                       std::vector<RelationPair>& out_chosen)
{
    std::vector<ConditionCount> ranked;
    for (const ConditionCount& entry : in_counts)
    {
        if (ReordererContains(in_chain, entry.m_pair.first) && ReordererContains(in_chain, entry.m_pair.second))
        {
            ranked.push_back(entry);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), CountSorter());
    std::vector<AENamedRelationalExpr*> used;
    for (const ConditionCount& entry : ranked)
    {
        if (ReordererContains(used, entry.m_pair.first) || ReordererContains(used, entry.m_pair.second))
        {
            continue;
        }
        used.push_back(entry.m_pair.first);
        used.push_back(entry.m_pair.second);
        out_chosen.push_back(entry.m_pair);
    }
}

void AEReorderer::Reorder(AERelationalExpr* in_top, const std::vector<RelationPair>& in_chosen)
{
    if (in_chosen.empty() || (nullptr == in_top) || (AE_NT_CROSS_JOIN != in_top->GetNodeType()))
    {
        return;
    }
    uint32_t deepRank = kReordererDeepRank;
    uint32_t upperRank = kReordererUpperRank;
    std::vector<ReordererSlot> slots;
    // The chain's cross joins in pre-order, left before right.
    std::vector<AECrossJoin*> pending(1, static_cast<AECrossJoin*>(in_top));
    while (!pending.empty())
    {
        AECrossJoin* join = pending.back();
        pending.pop_back();
        AERelationalExpr* left = join->GetLeftOperand();
        AERelationalExpr* right = join->GetRightOperand();
        const bool isLeftJoin = (nullptr != left) && (AE_NT_CROSS_JOIN == left->GetNodeType());
        const bool isRightJoin = (nullptr != right) && (AE_NT_CROSS_JOIN == right->GetNodeType());
        uint32_t& counter = (isLeftJoin || isRightJoin) ? upperRank : deepRank;
        if ((nullptr != left) && left->IsNamed())
        {
            slots.push_back(ReordererSlot{join, true, counter});
        }
        if ((nullptr != right) && right->IsNamed())
        {
            slots.push_back(ReordererSlot{join, false, counter});
        }
        ++counter;
        if (isRightJoin)
        {
            pending.push_back(static_cast<AECrossJoin*>(right));
        }
        if (isLeftJoin)
        {
            pending.push_back(static_cast<AECrossJoin*>(left));
        }
    }
    std::stable_sort(slots.begin(), slots.end(), RankSorter());
    // Pair k goes into places 2k and 2k+1, whatever relation holds each place at that moment.
    // The pairs share no relation, so a later pair's relations lie at later places and never
    // move an earlier pair out of its places.
    for (size_t k = 0; (k < in_chosen.size()) && (2 * k + 1 < slots.size()); ++k)
    {
        Swap(ReordererSlotRelation(slots[2 * k]), in_chosen[k].first);
        Swap(ReordererSlotRelation(slots[2 * k + 1]), in_chosen[k].second);
    }
}

void AEReorderer::Swap(AENamedRelationalExpr* in_first, AENamedRelationalExpr* in_second)
{
    if ((nullptr == in_first) || (nullptr == in_second))
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    if (in_first == in_second)
    {
        return;
    }
    AENode* firstParent = in_first->GetParent();
    AENode* secondParent = in_second->GetParent();
    if ((nullptr == firstParent) || (nullptr == secondParent) ||
        (AE_NT_CROSS_JOIN != firstParent->GetNodeType()) || (AE_NT_CROSS_JOIN != secondParent->GetNodeType()))
    {
        SETHROW_INVALID_OPR_IN("Swap", kReordererPath);
    }
    AECrossJoin* first = static_cast<AECrossJoin*>(firstParent);
    AECrossJoin* second = static_cast<AECrossJoin*>(secondParent);
    const bool isFirstLeft = (first->GetLeftOperand() == in_first);
    const bool isSecondLeft = (second->GetLeftOperand() == in_second);
    AutoPtr<AERelationalExpr> firstRelation = isFirstLeft ? first->TakeLeftOperand() : first->TakeRightOperand();
    AutoPtr<AERelationalExpr> secondRelation =
        isSecondLeft ? second->TakeLeftOperand() : second->TakeRightOperand();
    if (isFirstLeft)
    {
        first->SetLeftOperand(secondRelation);
    }
    else
    {
        first->SetRightOperand(secondRelation);
    }
    if (isSecondLeft)
    {
        second->SetLeftOperand(firstRelation);
    }
    else
    {
        second->SetRightOperand(firstRelation);
    }
}

} // namespace SQLEngine
} // namespace Varav
