/*
 * Connects an execution tree to a cancel flag and turns cancellation into the right error. Share
 * hands the flag to the relational nodes reachable from a root, including those below join
 * conditions. ThrowCanceled raises the cancellation error, and RethrowIfTimedOut replaces it with
 * a timeout error when the context says time ran out.
 */
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"

#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The condition of a join, which is no child of it: a sub-query of the condition (evaluated for
// each pair of rows) holds relations of its own. Null for other nodes.
ETNode* ETCancelCheckJoinCondition(ETNode* in_node)
{
    if (ETInnerJoin* inner = dynamic_cast<ETInnerJoin*>(in_node))
    {
        return inner->GetJoinCond();
    }
    if (ETLeftOuterJoin* left = dynamic_cast<ETLeftOuterJoin*>(in_node))
    {
        return left->GetJoinCond();
    }
    if (ETFullOuterJoin* full = dynamic_cast<ETFullOuterJoin*>(in_node))
    {
        return full->GetJoinCond();
    }
    return nullptr;
}

} // namespace

void ETCancelCheck::ThrowCanceled()
{
    throw SESqlEngineException(Support::DIAG_OPERATION_CANCELED, Support::varav_wstring("OperationCanceled"),
                               -1, -1);
}

// The nodes receive the flag's address, not its current value, so a later change to the flag can
// be seen through it.
void ETCancelCheck::Share(ETNode* in_root, const std::atomic<bool>& in_isCanceled)
{
    if (nullptr == in_root)
    {
        return;
    }
    // A work list, not recursion: trees nest as deep as the statement text.
    std::unordered_set<ETNode*> seen;
    std::vector<ETNode*> pending(1, in_root);
    seen.insert(in_root);
    while (!pending.empty())
    {
        ETNode* node = pending.back();
        pending.pop_back();
        if (node->IsRelationalExpr())
        {
            static_cast<ETRelationalExpr*>(node)->SetCancelFlag(&in_isCanceled);
        }
        const uint32_t count = node->GetChildCount();
        // The extra turn at i == count handles the join condition. With two children, turns 0 and
        // 1 take the children and turn 2 takes the condition, or null for other nodes.
        for (uint32_t i = 0; i <= count; ++i)
        {
            ETNode* child = (i < count) ? node->GetChild(i) : ETCancelCheckJoinCondition(node);
            // The insert succeeds only on first sight, so a node reached by two paths is queued
            // once.
            if ((nullptr != child) && seen.insert(child).second)
            {
                pending.push_back(child);
            }
        }
    }
}

// Call this only from within a catch handler: the bare throw below needs an exception in flight,
// and without one the program terminates. A normal return means nothing was replaced, and the
// caller still holds the original exception.
void ETCancelCheck::RethrowIfTimedOut(const DSIExtExecutorContext* in_context)
{
    if ((nullptr == in_context) || !in_context->IsTimedOut())
    {
        return;
    }
    try
    {
        throw;
    }
    catch (const Support::ErrorException& e)
    {
        if (Support::DIAG_OPERATION_CANCELED == e.GetStateKey())
        {
            // Leaves the function: the catch-all beside this handler does not catch what the
            // handler itself throws.
            throw SESqlEngineException(
                Support::DIAG_TIMEOUT_EXPIRED, Support::varav_wstring("QueryTimeoutExpired"),
                {Support::varav_wstring(std::to_string(in_context->GetQueryTimeout()).c_str())}, -1, -1);
        }
    }
    catch (...)
    {
    }
}

} // namespace SQLEngine
} // namespace Varav
