/*
 * Offers a boolean filter to a handler, whole at first and then clause by clause, and removes what
 * the handler accepted once it has a result. The caller keeps the rest in io_filter and must still
 * evaluate it. Removed clauses stay owned by the AEPassdownFilter in m_taken until they are put
 * back, the next Passdown begins or the object is destroyed. PutBackTakenClauses can therefore
 * undo a passdown when a later step throws.
 */
#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"

#include "SQLEngine/AEOptimizer/AECNFWalker.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kPassdownFilterPath[] = "AEOptimizer/AEPassdownFilter";

// Detaches the clauses at the ascending positions in_taken (numbered before any removal) and
// hands them to out_removed.
void DetachPassdownClauses(AECNFWalker& io_walker, AutoPtr<AEBooleanExpr>& io_filter,
                           const std::vector<uint32_t>& in_taken, std::vector<AEBooleanExpr*>& out_removed)
{
    // With all clauses taken, the tree goes as one piece and io_filter becomes null, which callers
    // read as nothing left to evaluate.
    if (in_taken.size() == io_walker.GetClauseCount())
    {
        out_removed.push_back(io_filter.Detach());
        io_walker.Reset();
        return;
    }
    uint32_t counter = 0;
    // counter is the number of clauses read so far. For positions 0 and 2, one clause is read and
    // removed, then two more are read and the second of those is removed.
    for (const uint32_t position : in_taken)
    {
        while (counter <= position)
        {
            io_walker.GetNextClause();
            ++counter;
        }
        AutoPtr<AEBooleanExpr> removed = io_walker.RemoveCurClause();
        out_removed.push_back(removed.Detach());
    }
}

// The clause a removed holder keeps: an AND left with one operand gives that operand up.
AutoPtr<AEBooleanExpr> TakeRemovedClause(AEBooleanExpr* in_holder)
{
    AutoPtr<AEBooleanExpr> holder(in_holder);
    if (AE_NT_AND == holder->GetNodeType())
    {
        AEAnd* andNode = holder->GetAsAnd();
        if (nullptr == andNode->GetLeftOperand())
        {
            return andNode->TakeRightOperand();
        }
        if (nullptr == andNode->GetRightOperand())
        {
            return andNode->TakeLeftOperand();
        }
    }
    return holder;
}

} // namespace

AEPassdownFilter::AEPassdownFilter(IBooleanExprHandler* in_handler) : m_handler(in_handler)
{
    if (nullptr == m_handler)
    {
        SETHROW_INVALID_ARG_IN(kPassdownFilterPath);
    }
}

AEPassdownFilter::~AEPassdownFilter()
{
    for (AEBooleanExpr* taken : m_taken)
    {
        delete taken;
    }
}

void AEPassdownFilter::PutBackTakenClauses(AutoPtr<AEBooleanExpr>& io_filter)
{
    std::vector<AEBooleanExpr*> taken;
    // After the swap the destructor can no longer delete a clause that was joined back. Each entry
    // is nulled as its clause is handed on, so the catch block frees only those not yet reached.
    taken.swap(m_taken);
    size_t next = 0;
    try
    {
        for (; next < taken.size(); ++next)
        {
            AEBooleanExpr* holder = taken[next];
            taken[next] = nullptr;
            AutoPtr<AEBooleanExpr> clause = TakeRemovedClause(holder);
            if (io_filter.IsNull())
            {
                io_filter = std::move(clause);
                // The clause is now a root and must not point to the AND it came from, which is
                // freed with its holder.
                io_filter->SetParent(nullptr);
            }
            else
            {
                // Clauses return at the end, not at their old place: if a and c were taken from a
                // AND b AND c, the filter becomes (b AND a) AND c.
                io_filter = AutoPtr<AEBooleanExpr>(new AEAnd(std::move(io_filter), std::move(clause)));
            }
        }
    }
    catch (...)
    {
        for (; next < taken.size(); ++next)
        {
            delete taken[next];
        }
        throw;
    }
}

SharedPtr<DSIExtResultSet> AEPassdownFilter::Passdown(AutoPtr<AEBooleanExpr>& io_filter)
{
    for (AEBooleanExpr* taken : m_taken)
    {
        delete taken;
    }
    m_taken.clear();
    SharedPtr<DSIExtResultSet> result;
    if (io_filter.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kPassdownFilterPath);
    }
    AECNFWalker walker(io_filter);
    // Acceptance alone removes nothing: if the handler has no result, the filter stays with the
    // caller.
    if (m_handler->Passdown(io_filter.Get()))
    {
        result = m_handler->GetResult();
        if (!result.IsNull())
        {
            m_taken.push_back(io_filter.Detach());
            walker.Reset();
        }
        return result;
    }
    // A single clause has just been offered as the whole filter, so it is not offered again. It is
    // not detached either, so the caller still evaluates it.
    if (walker.GetClauseCount() < 2)
    {
        return m_handler->GetResult();
    }
    return PassdownClauseWise(walker);
}

SharedPtr<DSIExtResultSet> AEPassdownFilter::PassdownClauseWise(AECNFWalker& io_walker)
{
    std::vector<uint32_t> taken;
    uint32_t position = 0;
    while (io_walker.HasMoreClauses())
    {
        AEBooleanExpr* clause = io_walker.GetNextClause();
        if (m_handler->Passdown(clause))
        {
            taken.push_back(position);
        }
        ++position;
        if (!m_handler->CanHandleMoreClauses())
        {
            break;
        }
    }
    SharedPtr<DSIExtResultSet> result = m_handler->GetResult();
    if (!result.IsNull())
    {
        // The offers have already advanced the walker, while the positions count from the first
        // clause, so it must start over.
        io_walker.Reset();
        DetachPassdownClauses(io_walker, io_walker.GetFilter(), taken, m_taken);
    }
    return result;
}

} // namespace SQLEngine
} // namespace Varav
