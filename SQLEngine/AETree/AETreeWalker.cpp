#include "SQLEngine/AETree/AETreeWalker.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AETREE_WALKER_SOURCE = "AETree/AETreeWalker";
}

AETreeWalker::AETreeWalker(AENode* in_root) : m_current(nullptr), m_next(in_root)
{
    if (nullptr == in_root)
    {
        SETHROW_INVALID_ARG_IN(AETREE_WALKER_SOURCE);
    }
}

AENode* AETreeWalker::GetNext()
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR_IN("GetNext", AETREE_WALKER_SOURCE);
    }
    m_current = m_next;
    if (0 != m_current->GetChildCount())
    {
        m_pending.push_back(m_current->GetChildren());
    }
    FindNext();
    return m_current;
}

uint32_t AETreeWalker::GetNextLevel() const
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR_IN("GetNextLevel", AETREE_WALKER_SOURCE);
    }
    return static_cast<uint32_t>(m_pending.size());
}

void AETreeWalker::SkipCurSubTree()
{
    if (nullptr == m_current)
    {
        SETHROW_INVALID_OPR_IN("SkipCurSubTree", AETREE_WALKER_SOURCE);
    }
    // The next node came from current's iterator exactly when that iterator is still on top:
    // once its children are all handed out (or all null) it is gone. Asking the stack rather
    // than the parent link keeps a value expression shared with another tree right.
    if (!m_pending.empty() && (m_pending.back().GetNode() == m_current))
    {
        m_pending.pop_back();
        FindNext();
    }
}

void AETreeWalker::FindNext()
{
    m_next = nullptr;
    while (!m_pending.empty())
    {
        AENodeIterator& top = m_pending.back();
        if (top.HasMore())
        {
            AENode* child = top.GetNext();
            if (nullptr != child)
            {
                m_next = child;
                return;
            }
        }
        else
        {
            m_pending.pop_back();
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
