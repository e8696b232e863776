// Sorts every row of a row store by a row comparator. Where every block is still resident and
// the first key has codes, all the rows are sorted at once: a radix sort of the codes (the
// comparator settling equal codes, rows equal in every key keeping their arrival order), then
// one copy of the rows in order into a second store. Otherwise each block is sorted in memory
// by permuting its row directory, then sorted runs are merged, up to the fan-in at a time, into
// a second store, pass after pass, until one run remains (all of them in one pass where every
// block is resident). A loser tree picks the next row of a merge with one comparison per level.
// Memory stays within the stores' resident-block limits, the sort's arrays being charged to
// the memory manager; spilled blocks go through the stores' swap devices. A set cancel flag
// stops the sort with "OperationCanceled" (HY008) wherever it is found.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETMERGESORT_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETMERGESORT_H

#include "SQLEngine/TemporaryTable/ETChunkComparator.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class RowBlock;
class SwapManager;
} // namespace DSI

namespace SQLEngine
{

struct ETChunk;
struct ETMergeInfo;
class ETRowComparator;

class ETMergeSort
{
public:
    // Merges at most in_fanIn runs at once (at least 2 are used) where blocks have been or may
    // be swapped, every run at once where every block is resident. The comparator must outlive
    // the sort.
    ETMergeSort(uint32_t in_fanIn, ETRowComparator& in_comparator);
    virtual ~ETMergeSort();

    // Sorts the rows of io_rows. Afterwards io_rows holds the store with the sorted rows: the
    // one given or a new one of the same layout, the other being destroyed with its swap file.
    // On an exception io_rows keeps the store given (its rows and order then undefined) and
    // the other store is destroyed.
    void Sort(Support::AutoPtr<DSI::SwapManager>& io_rows, const std::atomic<bool>& in_isCanceled);

    // The number of merge passes and of runs after each, of the last Sort (for tests).
    const std::vector<uint64_t>& GetRunCounts() const { return m_runCounts; }

    // Sorts the row directory of the block in place (an unstable comparison sort).
    static void SortBlock(DSI::RowBlock& io_block, ETRowComparator& in_comparator);

protected:
    // Merges one group of runs into one run of the destination.
    virtual void MergeChunks(const ETMergeInfo& in_info);

private:
    ETMergeSort(const ETMergeSort&) = delete;
    ETMergeSort& operator=(const ETMergeSort&) = delete;

    // Where every block is resident and every row has a leading key code: sorts all the rows
    // at once by their codes (the comparator settling equal codes, rows equal in every key
    // keeping the order they came in) and copies them in order into the other store; false,
    // changing nothing, where that cannot be done.
    bool SortResidentRows(const std::atomic<bool>& in_isCanceled);
    void MergeBlocks(const std::atomic<bool>& in_isCanceled);
    void MakeChunks(const ETMergeInfo& in_info);
    bool IsBefore(size_t in_left, size_t in_right) const;
    void BuildTree();
    void ReplayFrom(size_t in_run);
    DSI::RowBlock* MoveToRow(DSI::RowBlock*& io_block, uint64_t in_row, bool in_sortBlock);
    void ClearChunks();
    // Takes the run's leading key code from its current row (when the comparator has codes).
    void UpdateCode(size_t in_run);

    DSI::SwapManager* m_source;
    Support::AutoPtr<DSI::SwapManager> m_auxiliary;
    // The store that held the rows when Sort began.
    DSI::SwapManager* m_given;
    uint32_t m_fanIn;
    ETRowComparator* m_comparator;
    // The runs of the group being merged, by position in the group (null once exhausted), and
    // the loser tree over them that picks the run whose current row sorts first.
    std::vector<ETChunk*> m_heap;
    std::vector<size_t> m_tree;
    ETChunkComparator m_chunkComparator;
    std::vector<uint64_t> m_runCounts;
    // The comparator's first key has codes: runs compare their codes before their rows.
    bool m_hasCodes;
    // Per run of the group: the leading key code of its current row, and whether the run is
    // exhausted (RUN_EXHAUSTED), has a code (RUN_CODED) or not (RUN_UNCODED); kept beside the
    // runs so that the loser tree's matches read neither the runs nor their rows.
    std::vector<uint64_t> m_codes;
    std::vector<uint8_t> m_codeStates;
};

} // namespace SQLEngine
} // namespace Varav

#endif
