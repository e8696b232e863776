/*
 * Hands out the direct children of one node by rising index, asking the node for its child count
 * at each step, and throws on a null node or on a GetNext past the last child.
 */
#include "SQLEngine/Executor/ETree/ETNodeIterator.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

ETNodeIterator::ETNodeIterator(const ETNode* in_node) : m_index(0), m_node(in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("ETree/ETNodeIterator");
    }
}

bool ETNodeIterator::HasMore() const
{
    return m_index < m_node->GetChildCount();
}

ETNode* ETNodeIterator::GetNext()
{
    if (!HasMore())
    {
        SETHROW_INVALID_OPR_IN("GetNext", "ETree/ETNodeIterator");
    }
    ETNode* child = m_node->GetChild(m_index);
    ++m_index;
    return child;
}

} // namespace SQLEngine
} // namespace Varav
