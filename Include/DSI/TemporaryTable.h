// A scrollable result over a row store: rows are appended and written column by column, then
// read back with any cursor movement. Long columns may keep only a prefix in the row, the
// rest being read from a long-data source through a bookmark kept in the row. The base of the
// engine's sorted, indexed and cached tables and of the long-data cache.
#ifndef VARAV_DSI_TEMPORARYTABLE_H
#define VARAV_DSI_TEMPORARYTABLE_H

#include "DSI/ITemporaryTable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace DSI
{

class ISwapAssistant;
class RowBlock;
class SwapManager;
class TemporaryTableInfo;

class TemporaryTable : public ITemporaryTable
{
public:
    // Builds the row store (throws DSIException "DSIMemAllocErr" when its minimum blocks do
    // not fit). Takes the information and the assistant over.
    TemporaryTable(Support::AutoPtr<TemporaryTableInfo> in_info, uint32_t in_maxLongDataSize,
                   uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_minBlockCount,
                   ISwapAssistant* in_assistant);
    virtual ~TemporaryTable();

    // Bytes of a long value kept in a row.
    static uint32_t GetMaxCachedLOBSize() { return s_maxCachedLOBSize; }

    virtual uint32_t BulkFetch(uint32_t in_rowsetSize,
                               const std::vector<IBulkProcessor*>& in_processors) override;
    virtual void CloseCursor() override;
    virtual void SetDataNeeded(uint16_t, bool) override {}
    virtual bool GetDataNeeded(uint16_t) override { return true; }
    virtual bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                              int32_t in_maxSize) override;
    virtual void MarkCell(uint16_t) override {}
    virtual DSIResultType GetResultType() override { return DSI_RESULT_SET; }
    virtual bool HasRowCount() override { return true; }
    virtual uint64_t GetRowCount() override;
    virtual IColumns* GetSelectColumns() override;
    virtual bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    virtual void SetCursorType(DSICursorType) override {}
    virtual void SetFetchRowsetSize(uint32_t) override {}
    virtual bool Move(DSIDirection in_direction, int32_t in_offset) override;

    virtual void AppendRow(bool in_makeCurrent) override;
    virtual bool WriteData(uint16_t in_column, Support::SqlData* in_data, uint32_t in_offset) override;

    // The rest of a long value from the source rows; the base has none.
    virtual bool RetrieveDataFromSource(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                                        int32_t in_maxSize);

    // Hands a whole long value to the long-data cache; the base does nothing.
    virtual void WriteDataToCacheFromSource(uint16_t in_sourceColumn, uint16_t in_cacheColumn,
                                            Support::SqlData* in_data, uint32_t in_offset);

    bool MoveFirst();
    bool MoveLast();
    bool MoveNext(int32_t in_count);
    bool MovePrior(int32_t in_count);
    uint64_t GetCurrentRow() const { return m_currentRow; }

    SwapManager& GetSwapManager() { return *m_swapManager; }
    TemporaryTableInfo& GetInfo() { return *m_info; }

protected:
    // The block the cursor is on, or null; for subclasses that fill cells outside the
    // columns, such as the bookmark cell.
    RowBlock* GetCurrentBlock() { return m_currentBlock; }

    // Puts the cursor on the row; the caller knows it exists.
    void MoveToRow(uint64_t in_row);

    // Lets go of the cursor's block without telling the row store that reading it ended, so
    // that it stays resident while the next row is read (a walk comparing neighbours), or
    // because the row store is about to be replaced. The next move starts from the first row.
    void DropCurrentBlock() { m_currentBlock = nullptr; }

    // The row store itself, for subclasses that replace it by a rebuilt one (a sort); drop the
    // cursor's block first.
    Support::AutoPtr<SwapManager>& GetSwapManagerHolder() { return m_swapManager; }

    // Puts the cursor on the 0-based row, or on the last row with false when there is none.
    bool MoveAbsolute(uint64_t in_row);

private:
    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    RowBlock* CurrentBlockOrThrow();
    void CheckColumn(uint16_t in_column);
    bool IsPartlyKept(uint16_t in_column);

    static constexpr uint32_t s_maxCachedLOBSize = 256;

    Support::AutoPtr<TemporaryTableInfo> m_info;
    Support::AutoPtr<SwapManager> m_swapManager;
    RowBlock* m_currentBlock;
    uint64_t m_currentRow;
    // The row m_currentBlock is positioned on; it differs from m_currentRow right after an
    // append that made the new row current.
    uint64_t m_blockRow;
};

} // namespace DSI
} // namespace Varav

#endif
