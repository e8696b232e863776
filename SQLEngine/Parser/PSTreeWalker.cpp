/*
 * Walks a parse tree depth first, each parent before its children. The next node is found ahead of
 * time and kept in m_next, while a stack holds one child iterator for each open level; the walk is
 * over once m_next is null, and GetNext then throws.
 */
#include "SQLEngine/Parser/PSTreeWalker.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

PSTreeWalker::PSTreeWalker(PSParseNode* in_start) : m_next(in_start)
{
    if (nullptr == in_start)
    {
        SETHROW_INVALID_ARG();
    }
}

PSTreeWalker::~PSTreeWalker() {}

PSParseNode* PSTreeWalker::GetNext()
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR("GetNext");
    }
    PSParseNode* node = m_next;
    if (node->GetChildCount() > 0)
    {
        m_iterators.push_back(node->GetChildren());
    }
    FindNext();
    return node;
}

uint32_t PSTreeWalker::GetNextLevel() const
{
    if (nullptr == m_next)
    {
        SETHROW_INVALID_OPR("GetNextLevel");
    }
    // One open iterator per level makes the stack size the depth of m_next: 0 for the start node,
    // 1 for its children.
    return static_cast<uint32_t>(m_iterators.size());
}

PSParseNode* PSTreeWalker::SkipSubTree()
{
    if (!m_iterators.empty())
    {
        m_iterators.pop_back();
    }
    FindNext();
    return m_next;
}

void PSTreeWalker::FindNext()
{
    m_next = nullptr;
    while (!m_iterators.empty())
    {
        if (m_iterators.back().HasMore())
        {
            m_next = m_iterators.back().GetNext();
            return;
        }
        m_iterators.pop_back();
    }
}

} // namespace SQLEngine
} // namespace Varav
