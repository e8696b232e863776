// The push-down container a materialize operation creates for the subtree below it: the filters
// and the sort it offers (not owned), and the outer references the subtree reports. A reference
// to one of the local relations stays inside; any other is recorded once and passed to the
// parent.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNCONTAINER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETPUSHDOWNCONTAINER_H

#include "SQLEngine/Materializer/IPushDownContainer.h"

namespace Varav
{
namespace SQLEngine
{

class ETPushDownContainer : public IPushDownContainer
{
public:
    // The parent may be null.
    explicit ETPushDownContainer(IPushDownContainer* in_parent);
    ETPushDownContainer(IPushDownContainer* in_parent, const RelationSet& in_localRelations);
    ~ETPushDownContainer() override;

    // Null is refused (InvalidArgument); duplicates are not checked.
    void AddFilter(IPushDownFilter* in_filter);
    // Once: null is refused (InvalidArgument), a second sort (InvalidOperation).
    void SetSort(IPushDownSort* in_sort);

    void AddSubtreeDependency(AERelationalExpr* in_relation) override;
    const FilterList& GetFilters() const override { return m_filters; }
    IPushDownSort* GetSort() const override { return m_sort; }
    const RelationSet& GetSubTreeDependencies() const override { return m_dependencies; }

    ETPushDownContainer(const ETPushDownContainer&) = delete;
    ETPushDownContainer& operator=(const ETPushDownContainer&) = delete;

private:
    IPushDownContainer* m_parent;
    FilterList m_filters;
    IPushDownSort* m_sort;
    RelationSet m_dependencies;
    RelationSet m_localRelations;
};

} // namespace SQLEngine
} // namespace Varav

#endif
