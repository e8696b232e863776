/*
 * Walks the conjuncts of a filter from left to right, treating each subtree that is not an AND as
 * one clause, and can take clauses out on the way. The walk keeps no stack: it holds the current
 * and the next clause and finds its way by parent links. GetNextClause must come before each
 * RemoveCurClause, and removal reshapes the ANDs above the clause without disturbing the next one.
 */
#include "SQLEngine/AEOptimizer/AECNFWalker.h"

#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kCNFWalkerPath[] = "AEOptimizer/AECNFWalker";

// Null is not an AND, so a descent ends there instead of dereferencing it.
bool IsAndNode(const AEBooleanExpr* in_node)
{
    return (nullptr != in_node) && (AE_NT_AND == in_node->GetNodeType());
}

// Counts without recursing: a filter may hold as many conjuncts as the parser accepts.
uint32_t CountClause(AEBooleanExpr* in_root)
{
    uint32_t count = 0;
    // For (A OR B) AND C the stack yields the OR and C, so the count is 2.
    std::vector<AEBooleanExpr*> pending(1, in_root);
    while (!pending.empty())
    {
        AEBooleanExpr* node = pending.back();
        pending.pop_back();
        if (IsAndNode(node))
        {
            AEAnd* andNode = node->GetAsAnd();
            pending.push_back(andNode->GetRightOperand());
            pending.push_back(andNode->GetLeftOperand());
        }
        else
        {
            ++count;
        }
    }
    return count;
}

} // namespace

AECNFWalker::AECNFWalker(AutoPtr<AEBooleanExpr>& io_filter)
    : m_filter(io_filter), m_curClause(nullptr), m_nextClause(nullptr)
{
    if (m_filter.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kCNFWalkerPath);
    }
    m_nextClause = FindLeftMostClause(m_filter.Get());
}

uint32_t AECNFWalker::GetClauseCount() const
{
    // The filter is empty after RemoveAll or once its last clause is removed; that throws rather
    // than counting 0.
    if (m_filter.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetClauseCount", kCNFWalkerPath);
    }
    return CountClause(m_filter.Get());
}

AEBooleanExpr* AECNFWalker::GetNextClause()
{
    if (nullptr == m_nextClause)
    {
        SETHROW_INVALID_OPR_IN("GetNextClause", kCNFWalkerPath);
    }
    m_curClause = m_nextClause;
    // Looked up before the caller gets the clause, while its parent links are still intact, so
    // removing it cannot lose the walk's place.
    PrepareNextClause();
    return m_curClause;
}

void AECNFWalker::PrepareNextClause()
{
    // Stays null when the climb reaches the root, which marks the last clause. In (A AND B) AND C,
    // B climbs to the inner AND, a left operand, so C follows.
    m_nextClause = nullptr;
    AEBooleanExpr* node = m_curClause;
    // Climb while the node is the right operand of an AND of the filter.
    while (node != m_filter.Get())
    {
        AEAnd* parent = node->GetParent()->GetAsBooleanExpr()->GetAsAnd();
        if (parent->GetLeftOperand() == node)
        {
            m_nextClause = FindLeftMostClause(parent->GetRightOperand());
            return;
        }
        node = parent;
    }
}

AEBooleanExpr* AECNFWalker::FindLeftMostClause(AEBooleanExpr* in_node)
{
    AEBooleanExpr* node = in_node;
    while (IsAndNode(node))
    {
        node = node->GetAsAnd()->GetLeftOperand();
    }
    return node;
}

void AECNFWalker::Reset()
{
    m_curClause = nullptr;
    m_nextClause = m_filter.IsNull() ? nullptr : FindLeftMostClause(m_filter.Get());
}

void AECNFWalker::RemoveAll()
{
    m_curClause = nullptr;
    m_nextClause = nullptr;
    m_filter.Clear();
}

AutoPtr<AEBooleanExpr> AECNFWalker::RemoveCurClause()
{
    if (nullptr == m_curClause)
    {
        SETHROW_INVALID_OPR_IN("RemoveCurClause", kCNFWalkerPath);
    }
    AEBooleanExpr* clause = m_curClause;
    // A second removal without another GetNextClause throws.
    m_curClause = nullptr;

    if (clause == m_filter.Get())
    {
        return AutoPtr<AEBooleanExpr>(m_filter.Detach());
    }

    AEAnd* parent = clause->GetParent()->GetAsBooleanExpr()->GetAsAnd();
    // Read before the operands are taken out of the parent.
    const bool isLeft = (parent->GetLeftOperand() == clause);
    if (parent == m_filter.Get())
    {
        AENode* rootParent = parent->GetParent();
        AutoPtr<AEBooleanExpr> taken = isLeft ? parent->TakeLeftOperand() : parent->TakeRightOperand();
        AutoPtr<AEBooleanExpr> sibling = isLeft ? parent->TakeRightOperand() : parent->TakeLeftOperand();
        // The sibling becomes the whole filter, so it inherits the old root's parent.
        sibling->SetParent(rootParent);
        taken->SetParent(nullptr);
        m_filter = std::move(sibling);
        return taken;
    }

    // The parent is not the root, so an AND of the filter lies above it. Its slot goes to the
    // sibling: removing A from (A AND B) AND C leaves B AND C.
    AEAnd* grandParent = parent->GetParent()->GetAsBooleanExpr()->GetAsAnd();
    AutoPtr<AEBooleanExpr> sibling = isLeft ? parent->TakeRightOperand() : parent->TakeLeftOperand();
    AutoPtr<AEBooleanExpr> detached;
    if (grandParent->GetLeftOperand() == parent)
    {
        detached = grandParent->TakeLeftOperand();
        grandParent->SetLeftOperand(sibling);
    }
    else
    {
        detached = grandParent->TakeRightOperand();
        grandParent->SetRightOperand(sibling);
    }
    detached->SetParent(nullptr);
    return detached;
}

} // namespace SQLEngine
} // namespace Varav
