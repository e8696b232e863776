// A node that delivers, one at a time, the bookmarks of the table rows an index access selects:
// the face a table's result set moves by instead of its own row order. Sources form a small
// tree: index sources at the leaves, caches, sorts and set operations above them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKSOURCE_H

#include "SQLEngine/DSIExt/DSIExtBookmarkSource.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

namespace Varav
{
namespace SQLEngine
{

class ETIndex;

class ETBookmarkSource : public ETNode, public DSIExtBookmarkSource
{
public:
    ~ETBookmarkSource() override;

    virtual void Open() = 0;
    virtual void Close() = 0;

    // The bookmarks come in ascending order of the comparator (what a set operation merges).
    virtual bool IsSorted() = 0;

    // The comparator of the index's table; a null index is refused (InvalidArgument).
    static IBookmarkComparator* GetBookmarkComparatorHelper(ETIndex* in_index);

    // The source's comparator; a null source is refused (InvalidArgument).
    static IBookmarkComparator* GetBookmarkComparatorHelper(ETBookmarkSource* in_source);

protected:
    // A null comparator is refused (InvalidOperation).
    explicit ETBookmarkSource(IBookmarkComparator* in_comparator);
};

} // namespace SQLEngine
} // namespace Varav

#endif
