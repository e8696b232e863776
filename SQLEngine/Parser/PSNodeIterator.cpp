/*
 * Walks a node's children once, in index order, without owning the node, which must outlive the
 * iterator.
 */
#include "SQLEngine/Parser/PSNodeIterator.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

PSNodeIterator::PSNodeIterator(PSParseNode* in_node) : m_position(0), m_node(in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG();
    }
}

bool PSNodeIterator::HasMore() const
{
    // Asks for the count each time, so children appended during the walk are visited too.
    return m_position < m_node->GetChildCount();
}

PSParseNode* PSNodeIterator::GetNext()
{
    if (!HasMore())
    {
        SETHROW_INVALID_OPR("GetNext");
    }
    return m_node->GetChild(m_position++);
}

} // namespace SQLEngine
} // namespace Varav
