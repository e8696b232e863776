// What a test may change about one of the store's tables: whether it offers bookmarks, whether
// it tells its row count, how its indexes answer about bookmarks, and counters of what was asked of it
// (opens, moves, resets, closes), which the tests read to see how often an operator went back to the data
// engine.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETABLEKNOBS_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETABLEKNOBS_H

#include <cstdint>
#include <memory>

namespace Varav
{
namespace TestStore
{

struct TestStoreTableCounters
{
    // SetCursorType calls: each open of the table by an operator.
    uint64_t opens = 0;
    // Move calls, successful or not.
    uint64_t moves = 0;
    uint64_t resets = 0;
    uint64_t closes = 0;
};

struct TestStoreTableKnobs
{
    // Bookmark size 0: the table offers no bookmarks.
    bool noBookmarks = false;
    // HasRowCount false and the all-ones row count.
    bool unknownRowCount = false;
    // Indexes: CanBeBookmarkSource false; IsBookmarkOrdered false on the index and its
    // description, whose seeks then yield rows in key order.
    bool noIndexBookmarkSource = false;
    bool indexNotBookmarkOrdered = false;
    // Shared by every table opened with these knobs; may be empty.
    std::shared_ptr<TestStoreTableCounters> counters;
};

} // namespace TestStore
} // namespace Varav

#endif
