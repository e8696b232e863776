/*
 * Answers which single query scope a value expression draws on, and keeps the answers of the nodes
 * it walks, so that a later question about a sub-expression is a lookup. Find walks an unknown
 * tree once through Remember, children before parents. When Remember meets a node it already
 * holds, the memo drops its answers and passes each question to AESemantics::FindUniqueQueryScope
 * until Clear is called. Clear is also needed once a tree changes, as answers are kept by node
 * address.
 */
#include "SQLEngine/AEBuilder/Value/AEQueryScopeMemo.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <cstdint>
#include <utility>
#include <vector>

using namespace Varav::SQLEngine;

namespace
{
const char* const QUERY_SCOPE_MEMO_SOURCE = "AEBuilder/Value/AEQueryScopeMemo";
} // namespace

AEQueryScopeMemo::AEQueryScopeMemo() : m_isWalkingAfresh(false) {}

AEQueryScopeMemo::~AEQueryScopeMemo() {}

AEQueryScope* AEQueryScopeMemo::Find(AEValueExpr* in_expr, bool in_failOnMultipleScopes)
{
    if (nullptr == in_expr)
    {
        SETHROW_INVALID_ARG_IN(QUERY_SCOPE_MEMO_SOURCE);
    }
    // Ask about a parent before its children: after Find(child), Find(parent) meets the child
    // again in Remember, which ends the remembering.
    if (!m_isWalkingAfresh && (m_answers.end() == m_answers.find(in_expr)) && !Remember(in_expr))
    {
        m_isWalkingAfresh = true;
        // A failed Remember leaves unfinished entries behind, which would read as having no scope.
        m_answers.clear();
    }
    if (m_isWalkingAfresh)
    {
        return AESemantics::FindUniqueQueryScope(in_expr, in_failOnMultipleScopes);
    }
    const Answer& answer = m_answers.find(in_expr)->second;
    if (!answer.m_isMultiple)
    {
        return answer.m_scope;
    }
    if (in_failOnMultipleScopes)
    {
        // The walk refuses the value as it always does.
        return AESemantics::FindUniqueQueryScope(in_expr, true);
    }
    // Null stands for several scopes here, and for none at all in the return above.
    return nullptr;
}

void AEQueryScopeMemo::Clear()
{
    m_answers.clear();
    m_isWalkingAfresh = false;
}

bool AEQueryScopeMemo::Remember(AENode* in_root)
{
    // Each node is entered, then its children are answered, then it is: the index of the next
    // child to enter goes with it.
    std::vector<std::pair<AENode*, uint32_t>> pending(1, std::make_pair(in_root, 0u));
    if (!m_answers.emplace(in_root, Answer{nullptr, false}).second)
    {
        return false;
    }
    while (!pending.empty())
    {
        AENode* node = pending.back().first;
        const AENodeType type = node->GetNodeType();
        // A sub-query's columns are its own business, as for the walk.
        const bool isSubQuery = (AE_NT_VALUE_SUB_QUERY == type) || (AE_NT_SUB_QUERY == type);
        const uint32_t count = isSubQuery ? 0 : node->GetChildCount();
        uint32_t& nextChild = pending.back().second;
        while ((nextChild < count) && (nullptr == node->GetChild(nextChild)))
        {
            ++nextChild;
        }
        if (nextChild < count)
        {
            AENode* child = node->GetChild(nextChild);
            // Advanced before emplace_back below, which may move the vector's storage and leave
            // nextChild dangling.
            ++nextChild;
            if (!m_answers.emplace(child, Answer{nullptr, false}).second)
            {
                return false;
            }
            pending.emplace_back(child, 0u);
            continue;
        }
        Answer answer{AESemantics::GetOwnQueryScope(node), false};
        for (uint32_t i = 0; (i < count) && !answer.m_isMultiple; ++i)
        {
            const AENode* child = node->GetChild(i);
            if (nullptr == child)
            {
                continue;
            }
            // Children are answered before their parent comes up again, so this lookup finds an
            // entry.
            const Answer& below = m_answers.find(child)->second;
            if (below.m_isMultiple)
            {
                answer.m_isMultiple = true;
            }
            else if (nullptr == answer.m_scope)
            {
                // Scopes A, none and A give A; A and B give several, and the scope is then reset
                // to null.
                answer.m_scope = below.m_scope;
            }
            else if ((nullptr != below.m_scope) && (below.m_scope != answer.m_scope))
            {
                answer.m_isMultiple = true;
            }
        }
        if (answer.m_isMultiple)
        {
            answer.m_scope = nullptr;
        }
        m_answers[node] = answer;
        pending.pop_back();
    }
    return true;
}
