#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "DSI/SwapManager.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETLongKeyReader.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETMergeSort.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char SORTED_TABLE_PATH[] = "TemporaryTable/ETSortedTemporaryTable";

// A long column used as a sort key must compare whole values, so its whole values are kept in
// the long-data cache where the rows keep only their start.
AutoPtr<DSI::TemporaryTableInfo> PrepareSortedInfo(const std::vector<SESortSpec>& in_sortSpecs,
                                                   AutoPtr<DSI::TemporaryTableInfo> in_info)
{
    ETTemporaryTableInfo* info = dynamic_cast<ETTemporaryTableInfo*>(in_info.Get());
    if (nullptr == info)
    {
        return in_info;
    }
    for (const SESortSpec& spec : in_sortSpecs)
    {
        if ((spec.m_column < info->m_longDataFlags.size()) && (0 != info->m_longDataFlags[spec.m_column]))
        {
            info->UseLongDataCache();
            break;
        }
    }
    return in_info;
}

DSI::ISwapAssistant* MakeSortedTableAssistant(uint32_t in_residentBlocks)
{
    return new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(in_residentBlocks));
}

} // namespace

ETSortedTemporaryTable::ETSortedTemporaryTable(const std::vector<SESortSpec>& in_sortSpecs,
                                               AutoPtr<DSI::TemporaryTableInfo> in_info,
                                               ETRelationalExpr* in_source, uint8_t in_bytesPerChar,
                                               uint32_t in_blockSize, uint32_t in_residentBlocks,
                                               const std::atomic<bool>& in_isCanceled,
                                               DSIExtCustomBehaviorProvider* in_provider,
                                               uint32_t in_nullCollation)
    : ETTemporaryTable(PrepareSortedInfo(in_sortSpecs, std::move(in_info)), in_source, in_bytesPerChar,
                       in_blockSize, MIN_OWNED_BLOCKS, MakeSortedTableAssistant(in_residentBlocks)),
      m_previousBlock(nullptr), m_moveMode(ET_MOVE_NORMAL), m_fanIn(in_residentBlocks),
      m_isCanceled(in_isCanceled), m_isPositioned(false), m_isSorted(false), m_hasBar(false)
{
    PrepareRowComparator(in_sortSpecs, in_provider, in_nullCollation);
}

ETSortedTemporaryTable::~ETSortedTemporaryTable()
{
    m_bar.Clear();
    m_probe.Clear();
    m_keySet.Clear();
    m_longKeyReader.Clear();
}

void ETSortedTemporaryTable::PrepareRowComparator(const std::vector<SESortSpec>& in_sortSpecs,
                                                  DSIExtCustomBehaviorProvider* in_provider,
                                                  uint32_t in_nullCollation)
{
    DSI::TemporaryTableInfo& info = GetInfo();
    DSI::IColumns& columns = *info.m_columns;
    const bool hasLongDataCache = !info.m_longDataSource.IsNull() &&
                                  (DSI::TemporaryTableInfo::NO_BOOKMARK_COLUMN != info.m_bookmarkColumn);
    std::vector<ETColumnKeyInfo> keys;
    keys.reserve(in_sortSpecs.size());
    bool readsWholeValues = false;
    for (const SESortSpec& spec : in_sortSpecs)
    {
        if (spec.m_column >= columns.GetColumnCount())
        {
            SETHROW_INVALID_ARG_IN(SORTED_TABLE_PATH);
        }
        DSI::IColumn* column = columns.GetColumn(spec.m_column);
        int32_t wholeValueColumn = ETColumnKeyInfo::NO_WHOLE_VALUE_COLUMN;
        if (hasLongDataCache && (spec.m_column < info.m_longDataFlags.size()) &&
            (0 != info.m_longDataFlags[spec.m_column]))
        {
            wholeValueColumn = spec.m_column;
            readsWholeValues = true;
        }
        keys.push_back(ETColumnKeyInfo(GetSwapManager().GetColumnOffset(spec.m_column), column->GetMetadata(),
                                       column->GetCollation(), spec.m_isAscending, wholeValueColumn));
    }
    m_keySet = new ETKeySet(keys, in_provider, in_nullCollation);
    if (readsWholeValues)
    {
        m_longKeyReader = new ETLongKeyReader(info, GetSwapManager().GetColumnOffset(info.m_bookmarkColumn));
        m_keySet->SetLongKeyReader(m_longKeyReader.Get());
    }
    m_rowComparator.SetKeySet(*m_keySet);
}

void ETSortedTemporaryTable::Sort()
{
    m_isSorted = false;
    m_isPositioned = false;
    m_previousBlock = nullptr;
    DropCurrentBlock();
    ETMergeSort sort(m_fanIn, m_rowComparator);
    sort.Sort(GetSwapManagerHolder(), m_isCanceled);
    m_isSorted = true;
}

void ETSortedTemporaryTable::SetMoveMode(ETMoveMode in_mode)
{
    m_moveMode = in_mode;
    if (ET_MOVE_NORMAL != in_mode)
    {
        m_isPositioned = false;
        if (nullptr != m_previousBlock)
        {
            GetSwapManager().MarkFinishRetrieving(m_previousBlock);
            m_previousBlock = nullptr;
        }
    }
}

bool ETSortedTemporaryTable::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    switch (m_moveMode)
    {
    case ET_MOVE_NORMAL:
        return ETTemporaryTable::Move(in_direction, in_offset);
    case ET_MOVE_DISTINCT:
        if (DSI::DSI_DIR_NEXT != in_direction)
        {
            SETHROW_INVALID_ARG_IN(SORTED_TABLE_PATH);
        }
        if (!m_isSorted)
        {
            SETHROW_INVALID_OPR_IN("Move", SORTED_TABLE_PATH);
        }
        return MoveDistinct();
    case ET_MOVE_DISTINCT_SEQUENTIAL:
        if (DSI::DSI_DIR_NEXT != in_direction)
        {
            SETHROW_INVALID_ARG_IN(SORTED_TABLE_PATH);
        }
        if (!m_isSorted)
        {
            SETHROW_INVALID_OPR_IN("Move", SORTED_TABLE_PATH);
        }
        return MoveDistinctSequential();
    default:
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, SEPlaceParams("Move", SORTED_TABLE_PATH, __LINE__));
    }
}

bool ETSortedTemporaryTable::MoveDistinct()
{
    if (!m_isPositioned)
    {
        m_previousBlock = nullptr;
        m_isPositioned = ETTemporaryTable::Move(DSI::DSI_DIR_FIRST, 0);
        return m_isPositioned;
    }
    while (MoveRelated())
    {
        if (!IsDuplicate())
        {
            return true;
        }
    }
    return false;
}

bool ETSortedTemporaryTable::MoveDistinctSequential()
{
    if (!m_isPositioned)
    {
        m_previousBlock = nullptr;
        m_isPositioned = ETTemporaryTable::Move(DSI::DSI_DIR_FIRST, 0);
        return m_isPositioned;
    }
    return MoveRelated();
}

bool ETSortedTemporaryTable::MoveRelated()
{
    DSI::SwapManager& store = GetSwapManager();
    const uint64_t current = GetCurrentRow();
    if (current + 1 >= store.GetRowCount())
    {
        return false;
    }
    DSI::RowBlock* currentBlock = GetCurrentBlock();
    if (m_previousBlock != currentBlock)
    {
        if (nullptr != m_previousBlock)
        {
            store.MarkFinishRetrieving(m_previousBlock);
        }
        m_previousBlock = currentBlock;
    }
    if (0 == (current + 1) % store.GetRowsPerBlock())
    {
        // The next row lies in the next block: keep this one, which holds the predecessor,
        // resident instead of letting the move end reading it.
        DropCurrentBlock();
    }
    MoveToRow(current + 1);
    return true;
}

bool ETSortedTemporaryTable::IsDuplicate()
{
    DSI::RowBlock* currentBlock = GetCurrentBlock();
    if ((nullptr == m_previousBlock) || (nullptr == currentBlock))
    {
        return false;
    }
    const uint64_t current = GetCurrentRow();
    uint64_t previousOffset = 0;
    uint64_t currentOffset = 0;
    const uint8_t* previousDirectory = m_previousBlock->GetBuffer();
    const uint8_t* currentDirectory = currentBlock->GetBuffer();
    std::memcpy(&previousOffset,
                previousDirectory + (current - 1 - m_previousBlock->GetFirstRowNumber()) *
                                        DSI::RowBlockProperties::ROW_INDEX_ENTRY_SIZE,
                sizeof(previousOffset));
    std::memcpy(&currentOffset,
                currentDirectory + (current - currentBlock->GetFirstRowNumber()) *
                                       DSI::RowBlockProperties::ROW_INDEX_ENTRY_SIZE,
                sizeof(currentOffset));
    m_rowComparator.m_leftBase = previousDirectory;
    m_rowComparator.m_rightBase = currentDirectory;
    return m_rowComparator.AreEqual(previousOffset, currentOffset);
}

bool ETSortedTemporaryTable::IsDuplicateRow()
{
    if (ET_MOVE_DISTINCT_SEQUENTIAL != m_moveMode)
    {
        SETHROW_INVALID_OPR_IN("IsDuplicateRow", SORTED_TABLE_PATH);
    }
    if (!m_isPositioned)
    {
        SETHROW_INVALID_OPR_IN("IsDuplicateRow", SORTED_TABLE_PATH);
    }
    return IsDuplicate();
}

void ETSortedTemporaryTable::KeepFirstRows(uint64_t in_rows)
{
    Sort();
    AutoPtr<DSI::SwapManager>& holder = GetSwapManagerHolder();
    DSI::SwapManager& sorted = *holder;
    const uint64_t rows = sorted.GetRowCount();
    if (rows > in_rows)
    {
        // The rows kept go to a new store in sorted order; the old one goes with its swap file.
        m_isSorted = false;
        AutoPtr<DSI::SwapManager> kept(new DSI::SwapManager(sorted, sorted.GetMinBlockCount()));
        const size_t rowSize = static_cast<size_t>(sorted.GetRowSize());
        DSI::RowBlock* block = nullptr;
        for (uint64_t row = 0; row < in_rows; ++row)
        {
            sorted.MoveToRow(block, row);
            DSI::RowBlock* target = kept->AppendRow();
            std::memcpy(target->GetCurrentRow(), block->GetCurrentRow(), rowSize);
        }
        sorted.MarkFinishRetrieving(block);
        kept->MarkFinishAppending();
        holder = std::move(kept);
        m_isSorted = true;
    }
    m_hasBar = false;
    if ((0 == in_rows) || (holder->GetRowCount() < in_rows))
    {
        return;
    }
    const DSI::RowBlockProperties& layout = holder->GetLayout();
    if (m_bar.IsNull())
    {
        m_bar = new DSI::RowBlock(0, &layout);
        m_probe = new DSI::RowBlock(0, &layout);
    }
    m_bar->SetProperties(&layout);
    m_probe->SetProperties(&layout);
    m_bar->Reset(0);
    m_bar->AppendRow(0);
    m_probe->Reset(0);
    m_probe->AppendRow(0);
    DSI::RowBlock* block = nullptr;
    holder->MoveToRow(block, in_rows - 1);
    std::memcpy(m_bar->GetCurrentRow(), block->GetCurrentRow(), static_cast<size_t>(holder->GetRowSize()));
    holder->MarkFinishRetrieving(block);
    m_hasBar = true;
}

void ETSortedTemporaryTable::WriteProbeData(uint16_t in_column, SqlData* in_data)
{
    if (!m_hasBar)
    {
        SETHROW_INVALID_OPR_IN("WriteProbeData", SORTED_TABLE_PATH);
    }
    m_probe->WriteData(in_column, in_data, 0);
}

bool ETSortedTemporaryTable::IsProbeBeforeBar()
{
    if (!m_hasBar)
    {
        SETHROW_INVALID_OPR_IN("IsProbeBeforeBar", SORTED_TABLE_PATH);
    }
    m_rowComparator.m_leftBase = m_probe->GetBuffer();
    m_rowComparator.m_rightBase = m_bar->GetBuffer();
    const uint64_t offset = m_probe->GetProperties()->GetRowIndexSize();
    return m_rowComparator(offset, offset);
}

void ETSortedTemporaryTable::CloseCursor()
{
    m_hasBar = false;
    m_previousBlock = nullptr;
    m_isPositioned = false;
    m_isSorted = false;
    ETTemporaryTable::CloseCursor();
}

} // namespace SQLEngine
} // namespace Varav
