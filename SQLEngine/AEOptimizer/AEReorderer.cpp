#include "SQLEngine/AEOptimizer/AEReorderer.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBinaryBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <algorithm>
#include <map>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kReordererPath[] = "AEOptimizer/AEReorderer";

// A conjunct of the selection's condition, by the chain operands it reads.
struct ReordererConjunct
{
    // The operands the conjunct reads, each once, ascending.
    std::vector<size_t> m_operands;
    // For an equality comparison of single values: the operands each side reads.
    std::vector<size_t> m_left;
    std::vector<size_t> m_right;
    bool m_isEquality;
};

// How well an operand fits as the next one of the order; a larger key fits better.
struct ReordererFit
{
    // Linked by an equality of a value of its own with values of the operands already taken.
    bool m_hasEqualityLink;
    // Linked by any conjunct.
    bool m_hasLink;
    // Linked to any other operand at all: an operand that no conjunct links is crossed last.
    bool m_isLinked;
    // Restricted by a conjunct of its own: an equality with a constant counts twice.
    uint32_t m_ownFilter;
    // The conjuncts it makes whole.
    size_t m_links;

    bool IsBetterThan(const ReordererFit& in_other) const
    {
        if (m_hasEqualityLink != in_other.m_hasEqualityLink)
        {
            return m_hasEqualityLink;
        }
        if (m_hasLink != in_other.m_hasLink)
        {
            return m_hasLink;
        }
        if (m_isLinked != in_other.m_isLinked)
        {
            return m_isLinked;
        }
        if (m_ownFilter != in_other.m_ownFilter)
        {
            return m_ownFilter > in_other.m_ownFilter;
        }
        return m_links > in_other.m_links;
    }
};

// Finds the chain operand a named relation belongs to (itself, or the explicit join or derived
// table holding it), remembering each answer.
class ReordererOperandMap
{
public:
    explicit ReordererOperandMap(const std::vector<AERelationalExpr*>& in_operands)
    {
        for (size_t i = 0; i < in_operands.size(); ++i)
        {
            m_operands[in_operands[i]] = i;
        }
    }

    // The operand's position, or kNone for a relation outside the chain (an enclosing query's).
    size_t Find(AENamedRelationalExpr* in_relation)
    {
        if (nullptr == in_relation)
        {
            return kNone;
        }
        std::map<AENamedRelationalExpr*, size_t>::const_iterator known = m_relations.find(in_relation);
        if (m_relations.end() != known)
        {
            return known->second;
        }
        size_t found = kNone;
        for (AENode* up = in_relation; nullptr != up; up = up->GetParent())
        {
            std::map<AENode*, size_t>::const_iterator operand = m_operands.find(up);
            if (m_operands.end() != operand)
            {
                found = operand->second;
                break;
            }
        }
        m_relations[in_relation] = found;
        return found;
    }

    // The operands the columns of a subtree read, each once, ascending.
    std::vector<size_t> Read(AENode* in_root)
    {
        std::vector<size_t> read;
        if (nullptr == in_root)
        {
            return read;
        }
        for (AETreeWalker walker(in_root); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_COLUMN == node->GetNodeType())
            {
                const size_t operand = Find(static_cast<AEColumn*>(node)->GetNamedRelationalExpr());
                if (kNone != operand)
                {
                    read.push_back(operand);
                }
            }
        }
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
        return read;
    }

    static const size_t kNone = static_cast<size_t>(-1);

private:
    std::map<AENode*, size_t> m_operands;
    std::map<AENamedRelationalExpr*, size_t> m_relations;
};

// The conjuncts of a condition: the operands of its top AND nodes, in walk order.
std::vector<AEBooleanExpr*> ReordererConjuncts(AEBooleanExpr* in_condition)
{
    std::vector<AEBooleanExpr*> conjuncts;
    std::vector<AEBooleanExpr*> pending;
    if (nullptr != in_condition)
    {
        pending.push_back(in_condition);
    }
    while (!pending.empty())
    {
        AEBooleanExpr* node = pending.back();
        pending.pop_back();
        if (AE_NT_AND == node->GetNodeType())
        {
            AEBinaryBooleanExpr* conjunction = node->GetAsBinaryBooleanExpr();
            if (nullptr != conjunction->GetRightOperand())
            {
                pending.push_back(conjunction->GetRightOperand());
            }
            if (nullptr != conjunction->GetLeftOperand())
            {
                pending.push_back(conjunction->GetLeftOperand());
            }
            continue;
        }
        conjuncts.push_back(node);
    }
    return conjuncts;
}

// Whether every operand of the list but in_except is taken.
bool ReordererAllTaken(const std::vector<size_t>& in_operands, const std::vector<bool>& in_taken, size_t in_except)
{
    for (size_t operand : in_operands)
    {
        if ((operand != in_except) && !in_taken[operand])
        {
            return false;
        }
    }
    return true;
}

// The number of rows of a table whose data engine knows it.
bool ReordererTableRows(AERelationalExpr* in_relation, uint64_t& out_rows)
{
    if ((nullptr == in_relation) || (AE_NT_TABLE != in_relation->GetNodeType()))
    {
        return false;
    }
    const SharedPtr<DSIExtResultSet> table = static_cast<AETable*>(in_relation)->GetTable();
    if (table.IsNull() || !table->HasRowCount())
    {
        return false;
    }
    out_rows = table->GetRowCount();
    return true;
}

// Whether both are tables of known sizes and the first has more rows.
bool ReordererIsLargerTable(AERelationalExpr* in_first, AERelationalExpr* in_second)
{
    uint64_t firstRows = 0;
    uint64_t secondRows = 0;
    return ReordererTableRows(in_first, firstRows) && ReordererTableRows(in_second, secondRows) &&
           (firstRows > secondRows);
}

// Whether a conjunct of the condition is an equality of a value of one of two operands with a
// value of the other.
bool ReordererHasEqualityLink(const std::vector<AERelationalExpr*>& in_operands, AEBooleanExpr* in_condition)
{
    ReordererOperandMap map(in_operands);
    for (AEBooleanExpr* node : ReordererConjuncts(in_condition))
    {
        if (AE_NT_COMPARISON != node->GetNodeType())
        {
            continue;
        }
        AEComparison* comparison = static_cast<AEComparison*>(node);
        AEValueList* left = comparison->GetLeftOperand();
        AEValueList* right = comparison->GetRightOperand();
        if ((SE_COMP_EQUAL != comparison->GetComparisonOp()) || (nullptr == left) || (nullptr == right) ||
            (1 != left->GetChildCount()) || (1 != right->GetChildCount()))
        {
            continue;
        }
        const std::vector<size_t> leftReads = map.Read(left);
        const std::vector<size_t> rightReads = map.Read(right);
        if ((1 == leftReads.size()) && (1 == rightReads.size()) && (leftReads[0] != rightReads[0]))
        {
            return true;
        }
    }
    return false;
}

// Whether the chain under the top cross join is left-deep with its operands in the given order.
bool ReordererIsLeftDeepIn(AECrossJoin* in_top, const std::vector<AERelationalExpr*>& in_operands,
                           const std::vector<size_t>& in_order)
{
    AERelationalExpr* node = in_top;
    for (size_t k = in_order.size(); k-- > 1;)
    {
        if ((nullptr == node) || (AE_NT_CROSS_JOIN != node->GetNodeType()))
        {
            return false;
        }
        AECrossJoin* join = static_cast<AECrossJoin*>(node);
        if (join->GetRightOperand() != in_operands[in_order[k]])
        {
            return false;
        }
        node = join->GetLeftOperand();
    }
    return node == in_operands[in_order[0]];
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
    std::vector<AEJoin*> joins;
    for (AETreeWalker walker(in_statement); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_SELECT == node->GetNodeType())
        {
            selects.push_back(static_cast<AESelect*>(node));
        }
        else if (AE_NT_JOIN == node->GetNodeType())
        {
            joins.push_back(static_cast<AEJoin*>(node));
        }
    }
    for (AESelect* select : selects)
    {
        ReorderExpressions(select);
    }
    for (AEJoin* join : joins)
    {
        ReorderJoin(join);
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
    AEBooleanExpr* condition = in_select->GetSelectCond();
    if (nullptr == condition)
    {
        return;
    }
    const std::vector<AERelationalExpr*> operands = GetChainOperands(top);
    AECrossJoin* topJoin = static_cast<AECrossJoin*>(top);
    if (2 == operands.size())
    {
        // Two tables joined by an equality: the right one is read whole into an index and the
        // left one probes it, so the smaller table goes right, where its index costs least.
        if (ReordererIsLargerTable(operands[1], operands[0]) && ReordererHasEqualityLink(operands, condition))
        {
            Rebuild(topJoin, std::vector<size_t>{1, 0});
        }
        return;
    }
    if (operands.size() < 3)
    {
        return;
    }
    const std::vector<size_t> order = ChooseJoinOrder(operands, condition);
    if (!ReordererIsLeftDeepIn(topJoin, operands, order))
    {
        Rebuild(topJoin, order);
    }
}

void AEReorderer::ReorderJoin(AEJoin* in_join)
{
    if (nullptr == in_join)
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    if ((AE_INNER_JOIN != in_join->GetJoinType()) || (nullptr == in_join->GetJoinCond()))
    {
        return;
    }
    const std::vector<AERelationalExpr*> operands = {in_join->GetLeftOperand(), in_join->GetRightOperand()};
    if (!ReordererIsLargerTable(operands[1], operands[0]) || !ReordererHasEqualityLink(operands, in_join->GetJoinCond()))
    {
        return;
    }
    AutoPtr<AERelationalExpr> left = in_join->TakeLeftOperand();
    AutoPtr<AERelationalExpr> right = in_join->TakeRightOperand();
    in_join->SetLeftOperand(std::move(right));
    in_join->SetRightOperand(std::move(left));
}

std::vector<AERelationalExpr*> AEReorderer::GetChainOperands(AERelationalExpr* in_top)
{
    std::vector<AERelationalExpr*> operands;
    if ((nullptr == in_top) || (AE_NT_CROSS_JOIN != in_top->GetNodeType()))
    {
        return operands;
    }
    std::vector<AERelationalExpr*> pending(1, in_top);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        if (AE_NT_CROSS_JOIN == node->GetNodeType())
        {
            AECrossJoin* join = static_cast<AECrossJoin*>(node);
            if (nullptr != join->GetRightOperand())
            {
                pending.push_back(join->GetRightOperand());
            }
            if (nullptr != join->GetLeftOperand())
            {
                pending.push_back(join->GetLeftOperand());
            }
        }
        else
        {
            operands.push_back(node);
        }
    }
    return operands;
}

std::vector<size_t> AEReorderer::ChooseJoinOrder(const std::vector<AERelationalExpr*>& in_operands,
                                                 AEBooleanExpr* in_condition)
{
    const size_t count = in_operands.size();
    ReordererOperandMap map(in_operands);

    // What each conjunct reads; per operand, the conjuncts that read it with another operand
    // and the strength of those that read it alone.
    std::vector<ReordererConjunct> conjuncts;
    std::vector<std::vector<size_t>> linksOf(count);
    std::vector<uint32_t> ownFilter(count, 0);
    for (AEBooleanExpr* node : ReordererConjuncts(in_condition))
    {
        ReordererConjunct conjunct;
        conjunct.m_operands = map.Read(node);
        conjunct.m_isEquality = false;
        if (AE_NT_COMPARISON == node->GetNodeType())
        {
            AEComparison* comparison = static_cast<AEComparison*>(node);
            AEValueList* left = comparison->GetLeftOperand();
            AEValueList* right = comparison->GetRightOperand();
            if ((SE_COMP_EQUAL == comparison->GetComparisonOp()) && (nullptr != left) && (nullptr != right) &&
                (1 == left->GetChildCount()) && (1 == right->GetChildCount()))
            {
                conjunct.m_isEquality = true;
                conjunct.m_left = map.Read(left);
                conjunct.m_right = map.Read(right);
            }
        }
        if (conjunct.m_operands.empty())
        {
            continue;
        }
        if (1 == conjunct.m_operands.size())
        {
            const bool isConstantEquality = conjunct.m_isEquality && (conjunct.m_left.empty() || conjunct.m_right.empty());
            ownFilter[conjunct.m_operands[0]] += isConstantEquality ? 2 : 1;
            continue;
        }
        for (size_t operand : conjunct.m_operands)
        {
            linksOf[operand].push_back(conjuncts.size());
        }
        conjuncts.push_back(conjunct);
    }

    // The operands each operand reads itself (a correlated derived table reads those of the
    // chain before it); a table reads none.
    std::vector<std::vector<size_t>> needs(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (AE_NT_TABLE == in_operands[i]->GetNodeType())
        {
            continue;
        }
        for (size_t operand : map.Read(in_operands[i]))
        {
            if (operand != i)
            {
                needs[i].push_back(operand);
            }
        }
    }

    std::vector<bool> taken(count, false);
    std::vector<size_t> order;
    order.reserve(count);
    while (order.size() < count)
    {
        size_t best = ReordererOperandMap::kNone;
        ReordererFit bestFit = {false, false, false, 0, 0};
        for (size_t i = 0; i < count; ++i)
        {
            if (taken[i] || !ReordererAllTaken(needs[i], taken, i))
            {
                continue;
            }
            ReordererFit fit = {false, false, !linksOf[i].empty(), ownFilter[i], 0};
            for (size_t c : linksOf[i])
            {
                const ReordererConjunct& conjunct = conjuncts[c];
                if (order.empty())
                {
                    // The first operand: its links count, as a hub of a star starts well.
                    ++fit.m_links;
                    continue;
                }
                if (!ReordererAllTaken(conjunct.m_operands, taken, i))
                {
                    continue;
                }
                fit.m_hasLink = true;
                ++fit.m_links;
                if (conjunct.m_isEquality)
                {
                    const bool isLeftOwn = (1 == conjunct.m_left.size()) && (i == conjunct.m_left[0]);
                    const bool isRightOwn = (1 == conjunct.m_right.size()) && (i == conjunct.m_right[0]);
                    if ((isLeftOwn && !conjunct.m_right.empty()) || (isRightOwn && !conjunct.m_left.empty()))
                    {
                        fit.m_hasEqualityLink = true;
                    }
                }
            }
            if ((ReordererOperandMap::kNone == best) || fit.IsBetterThan(bestFit))
            {
                best = i;
                bestFit = fit;
            }
        }
        if (ReordererOperandMap::kNone == best)
        {
            // Operands that read each other: the rest keep their written order.
            for (size_t i = 0; i < count; ++i)
            {
                if (!taken[i])
                {
                    taken[i] = true;
                    order.push_back(i);
                }
            }
            break;
        }
        taken[best] = true;
        order.push_back(best);
    }
    return order;
}

void AEReorderer::Rebuild(AECrossJoin* in_top, const std::vector<size_t>& in_order)
{
    if (nullptr == in_top)
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    const std::vector<AERelationalExpr*> operands = GetChainOperands(in_top);
    if ((operands.size() != in_order.size()) || (operands.size() < 2))
    {
        SETHROW_INVALID_ARG_IN(kReordererPath);
    }
    std::map<AENode*, size_t> positions;
    for (size_t i = 0; i < operands.size(); ++i)
    {
        positions[operands[i]] = i;
    }
    // The chain's cross joins in pre-order; emptied in reverse, so each one is empty when its
    // parent hands it out.
    std::vector<AECrossJoin*> joins;
    for (std::vector<AECrossJoin*> pending(1, in_top); !pending.empty();)
    {
        AECrossJoin* join = pending.back();
        pending.pop_back();
        joins.push_back(join);
        for (AERelationalExpr* child : {join->GetLeftOperand(), join->GetRightOperand()})
        {
            if ((nullptr != child) && (AE_NT_CROSS_JOIN == child->GetNodeType()))
            {
                pending.push_back(static_cast<AECrossJoin*>(child));
            }
        }
    }
    std::vector<AutoPtr<AERelationalExpr>> heldOperands(operands.size());
    std::vector<AutoPtr<AERelationalExpr>> heldJoins;
    for (std::vector<AECrossJoin*>::reverse_iterator it = joins.rbegin(); it != joins.rend(); ++it)
    {
        AECrossJoin* join = *it;
        for (int side = 0; side < 2; ++side)
        {
            AutoPtr<AERelationalExpr> child = (0 == side) ? join->TakeLeftOperand() : join->TakeRightOperand();
            std::map<AENode*, size_t>::const_iterator position = positions.find(child.Get());
            if (positions.end() != position)
            {
                heldOperands[position->second] = std::move(child);
            }
            else
            {
                heldJoins.push_back(std::move(child));
            }
        }
    }
    // Left-deep: each cross join adds the next operand on its right; the top one adds the last.
    AutoPtr<AERelationalExpr> built = std::move(heldOperands[in_order[0]]);
    for (size_t k = 1; k + 1 < in_order.size(); ++k)
    {
        AutoPtr<AERelationalExpr> join = std::move(heldJoins[k - 1]);
        AECrossJoin* crossJoin = static_cast<AECrossJoin*>(join.Get());
        crossJoin->SetLeftOperand(std::move(built));
        crossJoin->SetRightOperand(std::move(heldOperands[in_order[k]]));
        built = std::move(join);
    }
    in_top->SetLeftOperand(std::move(built));
    in_top->SetRightOperand(std::move(heldOperands[in_order.back()]));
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
