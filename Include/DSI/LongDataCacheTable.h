// Keeps the whole long values of a temporary table, which keeps only their first bytes in its
// rows: one row per table row, whose cells hold locators into one long-data file (a memory
// file or a swap file) where the values lie back to back. The engine supplies the reading of a
// long value from its source rows.
#ifndef VARAV_DSI_LONGDATACACHETABLE_H
#define VARAV_DSI_LONGDATACACHETABLE_H

#include "DSI/IBookmarkable.h"
#include "DSI/LongDataCacheInfo.h"
#include "DSI/TemporaryTable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Support
{
class IFile;
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI
{

class LongDataCacheTable : public TemporaryTable, public IBookmarkable
{
public:
    // The default of the driver's retrieve chunk size, asked of the source per chunk.
    static constexpr int32_t DEFAULT_RETRIEVE_CHUNK_SIZE = 65532;
    // Locator: the value's total length and its start in the file, both 64-bit, so a long-data
    // file may grow past 4 GiB.
    static constexpr uint32_t LOCATOR_SIZE = 16;

    // The cache columns of the table's long columns, with the column map.
    static Support::AutoPtr<LongDataCacheInfo> Prepare(IColumns& in_columns);

    // The retrieve size for the driver's chunk-size property: 1048576 for 0 or less.
    static int32_t ChooseRetrieveSize(int32_t in_chunkSizeProperty);

    // The driver's retrieve chunk size (property 9), or its default when there is no driver.
    static int32_t GetRetrieveChunkSizeProperty();

    // The table information's columns must be the cache information's columns.
    LongDataCacheTable(Support::AutoPtr<LongDataCacheInfo> in_cacheInfo,
                       Support::AutoPtr<TemporaryTableInfo> in_tableInfo, uint8_t in_bytesPerChar,
                       uint32_t in_blockSize, ISwapAssistant* in_assistant);
    virtual ~LongDataCacheTable();

    virtual uint32_t GetBookmarkSize() override { return 8; }
    // The number of the row last appended with the make-current flag, or of the current row.
    virtual void GetBookmark(uint8_t* out_bookmark) override;
    virtual bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Reads the next chunk, at most in_maxSize bytes, of the current source row's value of
    // the column into io_data; true while more of the value remains.
    virtual bool RetrieveSourceDataToCache(uint16_t in_sourceColumn, Support::SqlData* io_data,
                                           int32_t in_offset, int32_t in_maxSize) = 0;

    // Copies the whole value of the source column into the file, chunk by chunk through
    // io_buffer, and stores its locator in the current row's cell of the table column's cache
    // column.
    void WriteAllData(uint16_t in_tableColumn, uint16_t in_sourceColumn, Support::SqlData* io_buffer);

    // in_column is the temporary table's column index.
    virtual bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                              int32_t in_maxSize) override;

    int32_t GetRetrieveSize() const { return m_retrieveSize; }
    void SetRetrieveSize(int32_t in_retrieveSize) { m_retrieveSize = ChooseRetrieveSize(in_retrieveSize); }
    // Made on the first write, so that a cache without long values has no file.
    Support::IFile& GetLongDataFile();

    // Also removes the long-data file with the values.
    virtual void CloseCursor() override;

private:
    uint16_t MapColumn(uint16_t in_tableColumn);
    void SeekOrThrow(int64_t in_position);

    Support::AutoPtr<LongDataCacheInfo> m_cacheInfo;
    Support::AutoPtr<Support::SqlTypeMetadata> m_locatorType;
    Support::AutoPtr<Support::SqlData> m_locatorValue;
    Support::AutoPtr<Support::IFile> m_file;
    int32_t m_retrieveSize;
};

} // namespace DSI
} // namespace Varav

#endif
