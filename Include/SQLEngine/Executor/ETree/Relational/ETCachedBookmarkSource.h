// Copies every bookmark of its child into a row store that spills to swap files, and replays
// them on later passes: the child is read again only when its Reset says its bookmarks may have
// changed, or at every reset for the rows of an UPDATE that changes the index's key (the rows an
// earlier parameter set moved). Stored bookmarks are handed out in place, from the store's block.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEDBOOKMARKSOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCACHEDBOOKMARKSOURCE_H

#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
class DSIResultSetColumns;
class RowBlock;
class SwapManager;
} // namespace DSI

namespace SQLEngine
{

class ETCachedBookmarkSource : public ETBookmarkSource
{
public:
    // Takes the child over, also when it throws (a null child: InvalidArgument). The store
    // keeps 64 KiB blocks, as many resident as the memory manager allows. With
    // in_isReadAtEveryReset the child is read again at every reset: the rows of its bookmarks
    // are changed between resets.
    explicit ETCachedBookmarkSource(Support::AutoPtr<ETBookmarkSource> in_child,
                                    bool in_isReadAtEveryReset = false);
    ~ETCachedBookmarkSource() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CACHED_BOOKMARK_SOURCE; }
    uint32_t GetChildCount() const override { return 1; }
    // The child for 0; anything else is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Opens the child and reads all its bookmarks into the store.
    void Open() override;
    // Closes the child and empties the store.
    void Close() override;
    bool IsSorted() override;

    bool IsInBookmarkComparatorOrder() override;
    bool MoveNext() override;
    bool MustRespectOrder() override;
    // Resets the child and refills the store when the child's bookmarks may have changed (its
    // answer, or always when read at every reset; true then); otherwise the stored ones are
    // replayed.
    bool Reset() override;

    // The number of bookmarks stored (for tests and the log).
    uint64_t GetCachedCount() const;

protected:
    // Empties the store and reads the child to its end into it.
    void RetrieveAndCache();

    ETBookmarkSource* GetSource() const { return m_child.Get(); }
    uint64_t GetColumnOffset() const { return m_columnOffset; }
    Support::AutoPtr<DSI::SwapManager>& GetStore() { return m_store; }

private:
    // Tells the store that the current block is no longer read, and forgets it.
    void ReleaseCurrentBlock();

    Support::AutoPtr<ETBookmarkSource> m_child;
    uint64_t m_columnOffset;
    Support::AutoPtr<DSI::SwapManager> m_store;
    DSI::RowBlock* m_currentBlock;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    uint64_t m_rowNumber;
    bool m_isRestart;
    uint16_t m_bookmarkSize;
    bool m_isReadAtEveryReset;
};

} // namespace SQLEngine
} // namespace Varav

#endif
