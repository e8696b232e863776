#include "SQLEngine/TemporaryTable/ETMergeSort.h"

#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "DSI/SwapManager.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/TemporaryTable/ETChunk.h"
#include "SQLEngine/TemporaryTable/ETMergeInfo.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

// Blocks the row store that ends up holding the sorted rows keeps when the other one goes.
const uint64_t MERGE_KEPT_BLOCKS = 3;

void ThrowIfMergeCanceled(const std::atomic<bool>& in_isCanceled)
{
    ETCancelCheck::Check(in_isCanceled);
}

// A sorted block's rows lie in its buffer in arrival order: the run's next row is anywhere in
// the block. Asking for it while the other runs are compared hides most of the wait for it.
void PrefetchFollowingRow(DSI::RowBlock& in_block, uint64_t in_row)
{
    const uint64_t entry = in_row - in_block.GetFirstRowNumber();
    if (entry < in_block.GetRowCount())
    {
        uint64_t offset = 0;
        std::memcpy(&offset, in_block.GetBuffer() + entry * DSI::RowBlockProperties::ROW_INDEX_ENTRY_SIZE,
                    sizeof(offset));
        __builtin_prefetch(in_block.GetBuffer() + offset);
    }
}

// Rewrites a sorted block's rows in the order of its directory, so that whoever reads the block
// in sorted order (a merge, a fetch) walks its buffer forwards instead of jumping in it. Leaves
// a block whose directory names anything but whole row slots as it is.
void PlaceRowsInDirectoryOrder(DSI::RowBlock& io_block, uint64_t in_rows)
{
    const uint64_t rowSize = io_block.GetProperties()->GetRowSize();
    const uint64_t indexSize = io_block.GetProperties()->GetRowIndexSize();
    uint8_t* buffer = io_block.GetBuffer();
    uint64_t* directory = reinterpret_cast<uint64_t*>(buffer);
    if (0 == rowSize)
    {
        return;
    }
    for (uint64_t row = 0; row < in_rows; ++row)
    {
        const uint64_t offset = directory[row];
        if ((offset < indexSize) || (0 != (offset - indexSize) % rowSize) ||
            ((offset - indexSize) / rowSize >= in_rows))
        {
            return;
        }
    }
    std::vector<uint8_t> ordered(static_cast<size_t>(in_rows * rowSize));
    for (uint64_t row = 0; row < in_rows; ++row)
    {
        std::memcpy(ordered.data() + row * rowSize, buffer + directory[row], static_cast<size_t>(rowSize));
    }
    std::memcpy(buffer + indexSize, ordered.data(), ordered.size());
    for (uint64_t row = 0; row < in_rows; ++row)
    {
        directory[row] = indexSize + row * rowSize;
    }
}

// A row of a block sort without leading key code carries this flag in its offset (offsets stay
// far below 2^63).
const uint64_t NO_CODE_FLAG = uint64_t(1) << 63;

// The states of a run in ETMergeSort::m_codeStates.
const uint8_t RUN_EXHAUSTED = 0;
const uint8_t RUN_CODED = 1;
const uint8_t RUN_UNCODED = 2;

uint64_t HeldBlocks(const DSI::SwapManager& in_store)
{
    return in_store.GetOwnedBlockCount() + in_store.GetPooledBlockCount();
}

// Every block of the store is in memory: none was written out, or each was read back.
bool IsEveryBlockResident(const DSI::SwapManager& in_store)
{
    return in_store.GetResidentBlockCount() == in_store.GetBlockCount();
}

// A row of a resident sort whose codes and row numbers do not fit 64 bits together: the
// leading key code of the row and where the row lies.
struct ResidentEntry
{
    uint64_t m_code;
    const uint8_t* m_row;
};

// Bits of the key taken per pass of the radix sort.
const unsigned RADIX_BITS = 8;
const uint64_t RADIX_BUCKETS = uint64_t(1) << RADIX_BITS;

// Rows between two looks at the cancel flag in the loops over every row.
const uint64_t ROWS_BETWEEN_CANCEL_CHECKS = 4096;

// Rows the copy asks for ahead of the one it copies.
const uint64_t ROWS_PREFETCHED_AHEAD = 8;

// The number of bits that hold the value.
unsigned BitWidth(uint64_t in_value)
{
    unsigned bits = 0;
    while ((bits < 64) && (0 != (in_value >> bits)))
    {
        ++bits;
    }
    return bits;
}

// Sorts the entries by in_keyOf(entry), a value below 2^in_bits, a digit at a time from the
// least significant one, so that entries of equal keys keep the order they came in. A digit
// that every entry shares takes no pass.
template <typename Entry, typename KeyOf>
void RadixSort(std::vector<Entry>& io_entries, std::vector<Entry>& io_scratch, unsigned in_bits,
               KeyOf in_keyOf, const std::atomic<bool>& in_isCanceled)
{
    const unsigned digits = (in_bits + RADIX_BITS - 1) / RADIX_BITS;
    if (0 == digits)
    {
        return;
    }
    const size_t count = io_entries.size();
    std::vector<size_t> counts(static_cast<size_t>(digits * RADIX_BUCKETS), 0);
    for (const Entry& entry : io_entries)
    {
        const uint64_t key = in_keyOf(entry);
        for (unsigned digit = 0; digit < digits; ++digit)
        {
            ++counts[static_cast<size_t>(digit * RADIX_BUCKETS +
                                         ((key >> (digit * RADIX_BITS)) & (RADIX_BUCKETS - 1)))];
        }
    }
    io_scratch.resize(count);
    Entry* from = io_entries.data();
    Entry* to = io_scratch.data();
    for (unsigned digit = 0; digit < digits; ++digit)
    {
        ThrowIfMergeCanceled(in_isCanceled);
        size_t* bucket = counts.data() + digit * RADIX_BUCKETS;
        size_t next = 0;
        bool isShared = false;
        for (uint64_t b = 0; b < RADIX_BUCKETS; ++b)
        {
            const size_t inBucket = bucket[b];
            isShared = isShared || (count == inBucket);
            bucket[b] = next;
            next += inBucket;
        }
        if (isShared)
        {
            continue;
        }
        const unsigned shift = digit * RADIX_BITS;
        for (size_t i = 0; i < count; ++i)
        {
            to[bucket[(in_keyOf(from[i]) >> shift) & (RADIX_BUCKETS - 1)]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != io_entries.data())
    {
        io_entries.swap(io_scratch);
    }
}

// The most bytes of rows a run of entries with equal codes may span for the comparator to
// order it in place: its rows lie all over the blocks, and a sort of more than the caches hold
// waits on memory at every comparison, where the merge reads its runs' rows in turn.
const uint64_t EQUAL_CODES_BYTES = 256 * 1024;

// Orders each run of entries with equal keys by the comparator, keeping entries it finds equal
// in the order they came in. in_rowOf gives an entry's row. False, before ordering any, when a
// run the comparator must order spans more than in_largestRun entries.
template <typename Entry, typename KeyOf, typename RowOf>
bool OrderEqualKeys(std::vector<Entry>& io_entries, KeyOf in_keyOf, RowOf in_rowOf,
                    const ETRowComparator& in_comparator, uint64_t in_largestRun,
                    const std::atomic<bool>& in_isCanceled)
{
    const auto isBefore = [&in_comparator, &in_rowOf](const Entry& in_left, const Entry& in_right)
    { return in_comparator.CompareRows(in_rowOf(in_left), in_rowOf(in_right)) < 0; };
    // The runs out of order, found first so that a run too large is found before any work.
    std::vector<std::pair<size_t, size_t>> unordered;
    uint64_t sinceCheck = 0;
    for (size_t start = 0; start < io_entries.size();)
    {
        const uint64_t key = in_keyOf(io_entries[start]);
        size_t end = start + 1;
        while ((end < io_entries.size()) && (in_keyOf(io_entries[end]) == key))
        {
            ++end;
        }
        if (1 < end - start)
        {
            sinceCheck += end - start;
            if (!std::is_sorted(io_entries.begin() + start, io_entries.begin() + end, isBefore))
            {
                if (end - start > in_largestRun)
                {
                    return false;
                }
                unordered.push_back(std::make_pair(start, end));
            }
            if (ROWS_BETWEEN_CANCEL_CHECKS <= sinceCheck)
            {
                ThrowIfMergeCanceled(in_isCanceled);
                sinceCheck = 0;
            }
        }
        start = end;
    }
    for (const std::pair<size_t, size_t>& run : unordered)
    {
        std::stable_sort(io_entries.begin() + run.first, io_entries.begin() + run.second, isBefore);
        sinceCheck += run.second - run.first;
        if (ROWS_BETWEEN_CANCEL_CHECKS <= sinceCheck)
        {
            ThrowIfMergeCanceled(in_isCanceled);
            sinceCheck = 0;
        }
    }
    return true;
}

// Appends the entries' rows in their order to the store, each asked for a few rows before it
// is copied.
template <typename Entry, typename RowOf>
void CopyRowsInOrder(const std::vector<Entry>& in_entries, RowOf in_rowOf, size_t in_rowSize,
                     DSI::SwapManager& io_destination, const std::atomic<bool>& in_isCanceled)
{
    for (size_t i = 0; i < in_entries.size(); ++i)
    {
        if (0 == i % ROWS_BETWEEN_CANCEL_CHECKS)
        {
            ThrowIfMergeCanceled(in_isCanceled);
        }
        if (i + ROWS_PREFETCHED_AHEAD < in_entries.size())
        {
            __builtin_prefetch(in_rowOf(in_entries[i + ROWS_PREFETCHED_AHEAD]));
        }
        DSI::RowBlock* target = io_destination.AppendRow();
        std::memcpy(target->GetCurrentRow(), in_rowOf(in_entries[i]), in_rowSize);
    }
    io_destination.MarkFinishAppending();
}

// Finds a row of a resident store by a number that holds its block's number above its place
// in the block's directory (numbers in the order the rows were appended).
class ResidentRows
{
public:
    ResidentRows(const DSI::RowBlockProperties& in_layout)
        : m_indexSize(in_layout.GetRowIndexSize()), m_rowSize(in_layout.GetRowSize()),
          m_entryBits(BitWidth((0 < in_layout.GetRowsPerBlock()) ? in_layout.GetRowsPerBlock() - 1 : 0)),
          m_isInSlotOrder(true)
    {
    }

    uint64_t Number(uint64_t in_block, uint64_t in_entry) const
    {
        return (in_block << m_entryBits) | in_entry;
    }

    const uint8_t* operator()(uint64_t in_number) const
    {
        const uint8_t* buffer = m_buffers[static_cast<size_t>(in_number >> m_entryBits)];
        const uint64_t entry = in_number & ((uint64_t(1) << m_entryBits) - 1);
        if (m_isInSlotOrder)
        {
            return buffer + m_indexSize + entry * m_rowSize;
        }
        uint64_t offset = 0;
        std::memcpy(&offset, buffer + entry * DSI::RowBlockProperties::ROW_INDEX_ENTRY_SIZE, sizeof(offset));
        return buffer + offset;
    }

    const uint64_t m_indexSize;
    const uint64_t m_rowSize;
    // The bits of a row's place in its block.
    const unsigned m_entryBits;
    // The blocks' buffers by block number.
    std::vector<const uint8_t*> m_buffers;
    // Every block's directory names its rows' slots in turn, so a row's place follows from its
    // number without reading the directory.
    bool m_isInSlotOrder;
};

// Charges memory that is not in row blocks to the memory manager while it lives.
class ChargedMemory
{
public:
    ChargedMemory(const void* in_owner, const DSI::RowBlockProperties& in_layout)
        : m_owner(in_owner), m_layout(in_layout)
    {
    }
    ~ChargedMemory() { DSI::MemoryManager::GetInstance()->ReleaseReservedBlocks(m_owner); }

    // Charges in_bytes more; false, charging nothing, when they do not fit the limit.
    bool Add(uint64_t in_bytes)
    {
        const uint64_t blockSize = std::max<uint64_t>(1, m_layout.GetBlockSize());
        const uint64_t blocks = in_bytes / blockSize + 1;
        if (blocks > UINT32_MAX)
        {
            return false;
        }
        try
        {
            DSI::MemoryManager::GetInstance()->ReserveBlocks(m_owner, static_cast<uint32_t>(blocks),
                                                             m_layout);
        }
        catch (const DSI::DSIException&)
        {
            return false;
        }
        return true;
    }

private:
    ChargedMemory(const ChargedMemory&) = delete;
    ChargedMemory& operator=(const ChargedMemory&) = delete;

    const void* m_owner;
    const DSI::RowBlockProperties& m_layout;
};

} // namespace

ETMergeSort::ETMergeSort(uint32_t in_fanIn, ETRowComparator& in_comparator)
    : m_source(nullptr), m_given(nullptr), m_fanIn(std::max<uint32_t>(2, in_fanIn)),
      m_comparator(&in_comparator), m_chunkComparator(in_comparator),
      m_hasCodes(in_comparator.HasLeadingKeyCode())
{
}

ETMergeSort::~ETMergeSort()
{
    ClearChunks();
}

void ETMergeSort::ClearChunks()
{
    for (ETChunk* chunk : m_heap)
    {
        delete chunk;
    }
    m_heap.clear();
    m_codes.clear();
    m_codeStates.clear();
}

void ETMergeSort::SortBlock(DSI::RowBlock& io_block, ETRowComparator& in_comparator)
{
    const uint64_t rows = io_block.GetRowCount();
    if (rows < 2)
    {
        return;
    }
    // The rows move within the buffer: what the swap device holds of the block is stale.
    io_block.MarkChanged();
    in_comparator.m_leftBase = io_block.GetBuffer();
    in_comparator.m_rightBase = io_block.GetBuffer();
    // The row directory: one 8-byte row offset per row at the front of the buffer.
    uint64_t* directory = reinterpret_cast<uint64_t*>(io_block.GetBuffer());
    const ETRowComparator& comparator = in_comparator;
    if (!comparator.HasLeadingKeyCode())
    {
        std::sort(directory, directory + rows, [&comparator](uint64_t in_left, uint64_t in_right)
                  { return comparator(in_left, in_right); });
        PlaceRowsInDirectoryOrder(io_block, rows);
        return;
    }
    // The first key's code sits beside each row offset, so most comparisons read neither the
    // rows nor the key set. A comparison answers exactly as the comparator would, so the sort
    // makes the same moves and leaves ties where the comparator alone leaves them.
    const uint8_t* base = io_block.GetBuffer();
    std::vector<std::pair<uint64_t, uint64_t>> coded(static_cast<size_t>(rows));
    for (uint64_t row = 0; row < rows; ++row)
    {
        uint64_t code = 0;
        const bool hasCode = comparator.GetLeadingKeyCode(base + directory[row], code);
        coded[static_cast<size_t>(row)] = std::make_pair(code, directory[row] | (hasCode ? 0 : NO_CODE_FLAG));
    }
    std::sort(coded.begin(), coded.end(),
              [&comparator](const std::pair<uint64_t, uint64_t>& in_left,
                            const std::pair<uint64_t, uint64_t>& in_right)
              {
                  if ((0 == ((in_left.second | in_right.second) & NO_CODE_FLAG)) &&
                      (in_left.first != in_right.first))
                  {
                      return in_left.first < in_right.first;
                  }
                  return comparator(in_left.second & ~NO_CODE_FLAG, in_right.second & ~NO_CODE_FLAG);
              });
    for (uint64_t row = 0; row < rows; ++row)
    {
        directory[row] = coded[static_cast<size_t>(row)].second & ~NO_CODE_FLAG;
    }
    PlaceRowsInDirectoryOrder(io_block, rows);
}

DSI::RowBlock* ETMergeSort::MoveToRow(DSI::RowBlock*& io_block, uint64_t in_row, bool in_sortBlock)
{
    if (m_source->MoveToRow(io_block, in_row) && in_sortBlock)
    {
        SortBlock(*io_block, *m_comparator);
        io_block->MoveToRow(in_row);
    }
    return io_block;
}

void ETMergeSort::Sort(AutoPtr<DSI::SwapManager>& io_rows, const std::atomic<bool>& in_isCanceled)
{
    m_runCounts.clear();
    ThrowIfMergeCanceled(in_isCanceled);
    m_given = io_rows.Get();
    m_source = m_given;
    m_source->AllocateToMinimumNumberOfOwnedBlocks();
    m_source->MarkFinishAppending();
    m_source->MarkFinishRetrieving(nullptr);

    const uint64_t blocks = m_source->GetBlockCount();
    if (0 == blocks)
    {
        return;
    }
    if (1 == blocks)
    {
        DSI::RowBlock* block = nullptr;
        MoveToRow(block, 0, true);
        m_source->MarkFinishRetrieving(block);
        return;
    }

    const uint32_t savedMinimum = m_given->GetMinBlockCount();
    try
    {
        m_given->SetMinBlockCount(2);
        m_auxiliary = new DSI::SwapManager(*m_given, 1);
        if (!SortResidentRows(in_isCanceled))
        {
            MergeBlocks(in_isCanceled);
        }
    }
    catch (...)
    {
        ClearChunks();
        m_auxiliary.Clear();
        m_given->SetMinBlockCount(savedMinimum);
        m_source = nullptr;
        throw;
    }

    // m_source holds the sorted rows; the other store goes with its swap file.
    if (m_source != m_given)
    {
        DSI::SwapManager* given = io_rows.Detach();
        io_rows.Attach(m_auxiliary.Detach());
        m_auxiliary.Attach(given);
    }
    m_auxiliary.Clear();
    m_source = nullptr;
    io_rows->SetMinBlockCount(savedMinimum);
    io_rows->AllocateToMinimumNumberOfOwnedBlocks();
    io_rows->MarkFinishAppending();
    io_rows->MarkFinishRetrieving(nullptr);
}

bool ETMergeSort::SortResidentRows(const std::atomic<bool>& in_isCanceled)
{
    if (!m_hasCodes || !IsEveryBlockResident(*m_source))
    {
        return false;
    }
    const uint64_t rows = m_source->GetRowCount();
    const uint64_t blocks = m_source->GetBlockCount();
    const uint64_t rowsPerBlock = m_source->GetRowsPerBlock();
    ResidentRows rowAt(m_source->GetLayout());
    if ((rows > SIZE_MAX / (2 * sizeof(ResidentEntry))) || (0 == rowsPerBlock) ||
        (BitWidth(blocks - 1) + rowAt.m_entryBits > 64))
    {
        return false;
    }
    // The arrays of the sort are charged to the memory manager like the blocks; where they do
    // not fit, the merge does with blocks alone.
    ChargedMemory charge(this, m_source->GetLayout());
    if (!charge.Add(2 * rows * sizeof(uint64_t)))
    {
        return false;
    }
    DSI::MemoryManager* memory = DSI::MemoryManager::GetInstance();
    if (!memory->CanSwap())
    {
        // Nothing can spill: the sorted copy's blocks must fit beside the arrays, or the merge,
        // which needs no arrays, is the sort that can still finish.
        const uint64_t copyBytes =
            blocks * (m_source->GetLayout().GetBlockSize() + DSI::MemoryManager::ROW_BLOCK_OVERHEAD);
        const uint64_t used = memory->GetUsed();
        if ((used > memory->GetLimit()) || (copyBytes > memory->GetLimit() - used))
        {
            return false;
        }
    }

    // Every row's code, computed once. The blocks stay where they are while the sort runs, so
    // a row is found again by its number.
    std::vector<uint64_t> codes;
    codes.reserve(static_cast<size_t>(rows));
    rowAt.m_buffers.reserve(static_cast<size_t>(blocks));
    uint64_t smallest = ~uint64_t(0);
    uint64_t largest = 0;
    DSI::RowBlock* block = nullptr;
    for (uint64_t b = 0; b < blocks; ++b)
    {
        ThrowIfMergeCanceled(in_isCanceled);
        m_source->MoveToRow(block, b * rowsPerBlock);
        const uint8_t* buffer = block->GetBuffer();
        rowAt.m_buffers.push_back(buffer);
        const uint64_t blockRows = block->GetRowCount();
        if ((b + 1 < blocks) && (blockRows != rowsPerBlock))
        {
            // Rows are numbered by their block and place: every block but the last is full.
            m_source->MarkFinishRetrieving(block);
            return false;
        }
        for (uint64_t r = 0; r < blockRows; ++r)
        {
            uint64_t offset = 0;
            std::memcpy(&offset, buffer + r * DSI::RowBlockProperties::ROW_INDEX_ENTRY_SIZE, sizeof(offset));
            rowAt.m_isInSlotOrder =
                rowAt.m_isInSlotOrder && (rowAt.m_indexSize + r * rowAt.m_rowSize == offset);
            uint64_t code = 0;
            if (!m_comparator->GetLeadingKeyCode(buffer + offset, code))
            {
                // A row without code: the merge compares such rows.
                m_source->MarkFinishRetrieving(block);
                return false;
            }
            codes.push_back(code);
            smallest = std::min(smallest, code);
            largest = std::max(largest, code);
        }
    }
    m_source->MarkFinishRetrieving(block);
    if (codes.size() != rows)
    {
        return false;
    }

    DSI::SwapManager& destination = *m_auxiliary;
    destination.SetMinBlockCount(1);
    const size_t rowSize = static_cast<size_t>(rowAt.m_rowSize);
    // Runs of equal codes longer than this go to the merge instead.
    const uint64_t largestRun = std::max<uint64_t>(2, EQUAL_CODES_BYTES / std::max<uint64_t>(1, rowSize));
    const unsigned codeBits = BitWidth(largest - smallest);
    const unsigned numberBits = BitWidth(blocks - 1) + rowAt.m_entryBits;
    if (codeBits + numberBits <= 64)
    {
        // The code, less the smallest, above the row number in one word: half the memory to
        // sort, and the row number tells the row.
        const uint64_t numberMask = (64 == numberBits) ? ~uint64_t(0) : (uint64_t(1) << numberBits) - 1;
        size_t i = 0;
        for (uint64_t b = 0; b < blocks; ++b)
        {
            for (uint64_t r = 0; (r < rowsPerBlock) && (i < codes.size()); ++r, ++i)
            {
                const uint64_t number = rowAt.Number(b, r);
                codes[i] = (0 == codeBits) ? number : (((codes[i] - smallest) << numberBits) | number);
            }
        }
        std::vector<uint64_t> scratch;
        const auto keyOf = [numberBits](uint64_t in_entry)
        { return (64 == numberBits) ? 0 : in_entry >> numberBits; };
        RadixSort(codes, scratch, codeBits, keyOf, in_isCanceled);
        std::vector<uint64_t>().swap(scratch);
        const auto rowOf = [&rowAt, numberMask](uint64_t in_entry) { return rowAt(in_entry & numberMask); };
        if (!OrderEqualKeys(codes, keyOf, rowOf, *m_comparator, largestRun, in_isCanceled))
        {
            return false;
        }
        CopyRowsInOrder(codes, rowOf, rowSize, destination, in_isCanceled);
    }
    else
    {
        // The codes go once the entries hold them, before the radix sort's second array comes:
        // at most two arrays of entries at once.
        if (!charge.Add(2 * rows * (sizeof(ResidentEntry) - sizeof(uint64_t))))
        {
            return false;
        }
        std::vector<ResidentEntry> entries(codes.size());
        size_t i = 0;
        for (uint64_t b = 0; b < blocks; ++b)
        {
            for (uint64_t r = 0; (r < rowsPerBlock) && (i < codes.size()); ++r, ++i)
            {
                entries[i].m_code = codes[i];
                entries[i].m_row = rowAt(rowAt.Number(b, r));
            }
        }
        std::vector<uint64_t>().swap(codes);
        std::vector<ResidentEntry> scratch;
        const auto keyOf = [smallest](const ResidentEntry& in_entry) { return in_entry.m_code - smallest; };
        RadixSort(entries, scratch, codeBits, keyOf, in_isCanceled);
        std::vector<ResidentEntry>().swap(scratch);
        const auto rowOf = [](const ResidentEntry& in_entry) { return in_entry.m_row; };
        if (!OrderEqualKeys(entries, keyOf, rowOf, *m_comparator, largestRun, in_isCanceled))
        {
            return false;
        }
        CopyRowsInOrder(entries, rowOf, rowSize, destination, in_isCanceled);
    }
    ThrowIfMergeCanceled(in_isCanceled);
    m_runCounts.push_back(1);

    // The given store's rows are copied: it keeps none, and hands blocks to the sorted store.
    m_source->Reset();
    m_source->SetMinBlockCount(0);
    m_source->TransferBlocksUntilDestinationReachesNumber(destination, MERGE_KEPT_BLOCKS);
    m_source = &destination;
    return true;
}

void ETMergeSort::MergeBlocks(const std::atomic<bool>& in_isCanceled)
{
    DSI::SwapManager* destination = m_auxiliary.Get();
    uint64_t runLength = m_source->GetRowsPerBlock();
    uint64_t runs = m_source->GetBlockCount();
    bool isFirstPass = true;

    while (1 < runs)
    {
        ThrowIfMergeCanceled(in_isCanceled);
        m_source->SetMinBlockCount(2);
        destination->SetMinBlockCount(1);

        // Where nothing can be swapped, or nothing has been, every block is resident whatever
        // the fan-in, and a pass holds no more blocks for merging every run at once than for
        // merging groups: one pass then, instead of copying every row once more per pass.
        const bool isResident =
            !DSI::MemoryManager::GetInstance()->CanSwap() || (isFirstPass && IsEveryBlockResident(*m_source));
        const uint64_t fanInLimit = isResident ? runs : m_fanIn;
        uint64_t fanIn = HeldBlocks(*m_source) + HeldBlocks(*destination);
        fanIn = (0 < fanIn) ? fanIn - 1 : 0;
        fanIn = std::min<uint64_t>(std::min<uint64_t>(fanIn, fanInLimit), runs);

        destination->Reset();
        destination->TransferBlocksUntilDestinationReachesNumber(*m_source, fanIn);
        if (!m_source->AllocateToMinimumNumberOfOwnedBlocks())
        {
            throw DSI::DSIException(DSI::SWP_EK_MEM_ALLOC_ERROR, -1, -1);
        }
        const uint64_t groupSize =
            std::max<uint64_t>(2, std::min<uint64_t>(HeldBlocks(*m_source), fanInLimit));

        uint64_t groups = 0;
        for (uint64_t start = 0; start < runs; start += groupSize)
        {
            ThrowIfMergeCanceled(in_isCanceled);
            MergeChunks(
                ETMergeInfo(start, runLength, std::min(groupSize, runs - start), isFirstPass, in_isCanceled));
            ++groups;
        }

        runLength *= groupSize;
        destination->MarkFinishAppending();
        std::swap(m_source, destination);
        isFirstPass = false;
        runs = groups;
        m_runCounts.push_back(runs);
    }
    ThrowIfMergeCanceled(in_isCanceled);

    destination->SetMinBlockCount(0);
    destination->TransferBlocksUntilDestinationReachesNumber(*m_source, MERGE_KEPT_BLOCKS);
}

void ETMergeSort::MakeChunks(const ETMergeInfo& in_info)
{
    ThrowIfMergeCanceled(in_info.m_isCanceled);
    m_heap.reserve(static_cast<size_t>(in_info.m_runCount));
    for (uint64_t i = 0; i < in_info.m_runCount; ++i)
    {
        const uint64_t row = (in_info.m_firstRun + i) * in_info.m_runLength;
        DSI::RowBlock* block = nullptr;
        MoveToRow(block, row, in_info.m_isFirstPass);
        m_heap.push_back(new ETChunk(row, block));
        m_codes.push_back(0);
        m_codeStates.push_back(RUN_UNCODED);
        UpdateCode(m_heap.size() - 1);
        ThrowIfMergeCanceled(in_info.m_isCanceled);
    }
}

void ETMergeSort::UpdateCode(size_t in_run)
{
    const ETChunk* chunk = m_heap[in_run];
    if (nullptr == chunk)
    {
        m_codeStates[in_run] = RUN_EXHAUSTED;
        return;
    }
    m_codeStates[in_run] =
        (m_hasCodes && m_comparator->GetLeadingKeyCode(chunk->m_block->GetCurrentRow(), m_codes[in_run]))
            ? RUN_CODED
            : RUN_UNCODED;
}

bool ETMergeSort::IsBefore(size_t in_left, size_t in_right) const
{
    // An exhausted run sorts after every row.
    const uint8_t left = m_codeStates[in_left];
    if (RUN_EXHAUSTED == left)
    {
        return false;
    }
    const uint8_t right = m_codeStates[in_right];
    if (RUN_EXHAUSTED == right)
    {
        return true;
    }
    if ((RUN_CODED == left) && (RUN_CODED == right) && (m_codes[in_left] != m_codes[in_right]))
    {
        // Different codes order the rows as the comparator would.
        return m_codes[in_left] < m_codes[in_right];
    }
    return m_chunkComparator(m_heap[in_right], m_heap[in_left]);
}

void ETMergeSort::BuildTree()
{
    // A loser tree: node n keeps the run that lost the match at n; m_tree[0] is the overall
    // winner, the run whose current row sorts first. Leaves are runs, at k + run.
    const size_t runs = m_heap.size();
    m_tree.assign(runs, 0);
    std::vector<size_t> winners(2 * runs);
    for (size_t i = 0; i < runs; ++i)
    {
        winners[runs + i] = i;
    }
    for (size_t n = runs - 1; 0 < n; --n)
    {
        const size_t left = winners[2 * n];
        const size_t right = winners[2 * n + 1];
        const bool leftWins = !IsBefore(right, left);
        winners[n] = leftWins ? left : right;
        m_tree[n] = leftWins ? right : left;
    }
    m_tree[0] = (1 < runs) ? winners[1] : 0;
}

void ETMergeSort::ReplayFrom(size_t in_run)
{
    // The winner's row changed: only the matches on its path to the root are played again.
    size_t winner = in_run;
    for (size_t n = (m_heap.size() + in_run) / 2; 0 < n; n /= 2)
    {
        if (IsBefore(m_tree[n], winner))
        {
            std::swap(m_tree[n], winner);
        }
    }
    m_tree[0] = winner;
}

void ETMergeSort::MergeChunks(const ETMergeInfo& in_info)
{
    MakeChunks(in_info);
    DSI::SwapManager* destination = (m_source == m_given) ? m_auxiliary.Get() : m_given;
    const uint64_t rowCount = m_source->GetRowCount();
    const size_t rowSize = static_cast<size_t>(m_source->GetRowSize());

    BuildTree();
    size_t remaining = m_heap.size();
    while (0 < remaining)
    {
        ThrowIfMergeCanceled(in_info.m_isCanceled);
        const size_t run = m_tree[0];
        ETChunk* top = m_heap[run];
        DSI::RowBlock* target = destination->AppendRow();
        std::memcpy(target->GetCurrentRow(), top->m_block->GetCurrentRow(), rowSize);

        ++top->m_currentRow;
        if ((top->m_currentRow - top->m_firstRow < in_info.m_runLength) && (top->m_currentRow < rowCount))
        {
            MoveToRow(top->m_block, top->m_currentRow, in_info.m_isFirstPass);
            UpdateCode(run);
            PrefetchFollowingRow(*top->m_block, top->m_currentRow + 1);
        }
        else
        {
            m_source->MarkFinishRetrieving(top->m_block);
            delete top;
            m_heap[run] = nullptr;
            m_codeStates[run] = RUN_EXHAUSTED;
            --remaining;
        }
        ReplayFrom(run);
    }
    ClearChunks();
}

} // namespace SQLEngine
} // namespace Varav
