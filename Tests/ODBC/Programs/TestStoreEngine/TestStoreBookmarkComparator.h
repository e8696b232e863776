// Orders the bookmarks of the store's tables (a row's slot, 8 bytes in native order) as the
// table's own row order: by slot.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREBOOKMARKCOMPARATOR_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREBOOKMARKCOMPARATOR_H

#include "SQLEngine/DSIExt/IBookmarkComparator.h"

namespace Varav
{
namespace TestStore
{

class TestStoreBookmarkComparator : public SQLEngine::IBookmarkComparator
{
public:
    // The lengths are not read: every bookmark has 8 bytes. A null bookmark is refused.
    int32_t Compare(const void* in_left, int64_t in_leftLength, const void* in_right,
                    int64_t in_rightLength) const override;
    uint16_t GetBookmarkSize() const override { return 8U; }
};

} // namespace TestStore
} // namespace Varav

#endif
