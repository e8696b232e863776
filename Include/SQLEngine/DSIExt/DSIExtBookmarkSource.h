// A sequence of bookmarks that drives a table instead of its own row order: an index seek or
// a list of cached rows.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTBOOKMARKSOURCE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTBOOKMARKSOURCE_H

#include "SQLEngine/DSIExt/IBookmarkComparator.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class DSIExtBookmarkSource
{
public:
    // The comparator is not owned and must not be null (InvalidOperation).
    explicit DSIExtBookmarkSource(IBookmarkComparator* in_comparator)
        : m_bookmark(nullptr), m_comparator(in_comparator)
    {
        if (nullptr == in_comparator)
        {
            SETHROW_INVALID_OPR("DSIExtBookmarkSource");
        }
    }

    virtual ~DSIExtBookmarkSource() {}

    // The current bookmark, owned by the source; refused (InvalidOperation) when there is none.
    const uint8_t* GetBookmark() const
    {
        if (nullptr == m_bookmark)
        {
            SETHROW_INVALID_OPR("GetBookmark");
        }
        return m_bookmark;
    }

    IBookmarkComparator* GetBookmarkComparator() const { return m_comparator; }

    virtual bool IsInBookmarkComparatorOrder() = 0;

    // False when no bookmark is left.
    virtual bool MoveNext() = 0;

    virtual bool MustRespectOrder() = 0;

    // Back before the first bookmark; true when the sequence may differ from the last one.
    virtual bool Reset() = 0;

    DSIExtBookmarkSource(const DSIExtBookmarkSource&) = delete;
    DSIExtBookmarkSource& operator=(const DSIExtBookmarkSource&) = delete;

protected:
    const uint8_t* m_bookmark;

private:
    IBookmarkComparator* m_comparator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
