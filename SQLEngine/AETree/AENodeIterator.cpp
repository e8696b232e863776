/*
 * Walks a node's children by index, from 0 up to its child count, without owning the node.
 */
#include "SQLEngine/AETree/AENodeIterator.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AENODE_ITERATOR_SOURCE = "AETree/AENodeIterator";
}

AENodeIterator::AENodeIterator(AENode* in_node) : m_index(0), m_node(in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(AENODE_ITERATOR_SOURCE);
    }
}

bool AENodeIterator::HasMore() const
{
    // The count is asked for afresh, so children added or removed during a walk change where it
    // ends.
    return m_index < m_node->GetChildCount();
}

AENode* AENodeIterator::GetNext()
{
    if (!HasMore())
    {
        SETHROW_INVALID_OPR_IN("GetNext", AENODE_ITERATOR_SOURCE);
    }
    AENode* child = m_node->GetChild(m_index);
    ++m_index;
    return child;
}

} // namespace SQLEngine
} // namespace Varav
