/*
 * Walks a tree depth first, each parent before its children, without recursion. A stack of child
 * iterators holds the path to the pending node, and GetNext returns that node after already
 * finding its successor. A null root, or a call after the last node, throws.
 */
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

ETTreeWalker::ETTreeWalker(ETNode* in_root) : m_next(in_root)
{
    if (nullptr == in_root)
    {
        SETHROW_INVALID_ARG_IN("ETree/ETTreeWalker");
    }
}

uint32_t ETTreeWalker::GetNextLevel() const
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR_IN("GetNextLevel", "ETree/ETTreeWalker");
    }
    // One iterator is stacked per ancestor of the pending node: 0 for the root, 1 for its
    // children.
    return static_cast<uint32_t>(m_iterators.size());
}

ETNode* ETTreeWalker::GetNext()
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR_IN("GetNext", "ETree/ETTreeWalker");
    }
    ETNode* result = m_next;
    if (0 < result->GetChildCount())
    {
        m_iterators.push_back(result->GetChildren());
    }
    m_next = nullptr;
    while (!m_iterators.empty())
    {
        if (m_iterators.back().HasMore())
        {
            m_next = m_iterators.back().GetNext();
            if (nullptr != m_next)
            {
                break;
            }
            // An empty child slot is passed over.
            continue;
        }
        // This level is used up, so the search resumes among the parent's remaining siblings.
        m_iterators.pop_back();
    }
    return result;
}

} // namespace SQLEngine
} // namespace Varav
