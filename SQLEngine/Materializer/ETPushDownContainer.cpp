#include "SQLEngine/Materializer/ETPushDownContainer.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETPushDownContainer::ETPushDownContainer(IPushDownContainer* in_parent) : m_parent(in_parent), m_sort(nullptr)
{
}

ETPushDownContainer::ETPushDownContainer(IPushDownContainer* in_parent, const RelationSet& in_localRelations)
    : m_parent(in_parent), m_sort(nullptr), m_localRelations(in_localRelations)
{
}

ETPushDownContainer::~ETPushDownContainer() {}

void ETPushDownContainer::AddFilter(IPushDownFilter* in_filter)
{
    if (nullptr == in_filter)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownContainer");
    }
    m_filters.push_back(in_filter);
}

void ETPushDownContainer::SetSort(IPushDownSort* in_sort)
{
    if (nullptr == in_sort)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownContainer");
    }
    if (nullptr != m_sort)
    {
        SETHROW_INVALID_OPR_IN("SetSort", "Materializer/ETPushDownContainer");
    }
    m_sort = in_sort;
}

void ETPushDownContainer::AddSubtreeDependency(AERelationalExpr* in_relation)
{
    if (nullptr == in_relation)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETPushDownContainer");
    }
    if (0 != m_localRelations.count(in_relation))
    {
        // The reference stays inside the subtree this container serves.
        return;
    }
    // A relation climbs to the parent only the first time it is met, so each container up the
    // chain records it once.
    if (m_dependencies.insert(in_relation).second && (nullptr != m_parent))
    {
        m_parent->AddSubtreeDependency(in_relation);
    }
}

} // namespace SQLEngine
} // namespace Varav
