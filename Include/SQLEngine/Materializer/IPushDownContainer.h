// What a relational materialize operation receives from above: the filters offered to it, the
// sort request of its parent, and the record of the relations outside its subtree that the
// subtree refers to (which climbs from container to container).
#ifndef VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNCONTAINER_H
#define VARAV_SQLENGINE_MATERIALIZER_IPUSHDOWNCONTAINER_H

#include <set>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AERelationalExpr;
class IPushDownFilter;
class IPushDownSort;

class IPushDownContainer
{
public:
    typedef std::vector<IPushDownFilter*> FilterList;
    typedef std::set<AERelationalExpr*> RelationSet;

    virtual ~IPushDownContainer() {}

    // Records an outer reference of the subtree; null is refused (InvalidArgument).
    virtual void AddSubtreeDependency(AERelationalExpr* in_relation) = 0;
    // The filters offered, in the order they were added; not owned by the container.
    virtual const FilterList& GetFilters() const = 0;
    // The sort request, or null.
    virtual IPushDownSort* GetSort() const = 0;
    virtual const RelationSet& GetSubTreeDependencies() const = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
