#include "SQLEngine/AETree/AENodeIterator.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const SOURCE_PATH = "AETree/AENodeIterator";
}

AENodeIterator::AENodeIterator(AENode* in_node) : m_index(0), m_node(in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(SOURCE_PATH);
    }
}

bool AENodeIterator::HasMore() const
{
    return m_index < m_node->GetChildCount();
}

AENode* AENodeIterator::GetNext()
{
    if (!HasMore())
    {
        SETHROW_INVALID_OPR_IN("GetNext", SOURCE_PATH);
    }
    AENode* child = m_node->GetChild(m_index);
    ++m_index;
    return child;
}

} // namespace SQLEngine
} // namespace Varav
