/*
 * Caches long column values for a temporary table by keeping their bytes in one separate file and
 * only a small locator in the row. Prepare picks the long columns of a result and numbers them
 * anew for the cache. WriteAllData appends a value to the file piece by piece and then stores its
 * locator, the total length followed by the start position. RetrieveData reads the locator back
 * and fetches the wanted part. Both go through the single m_locatorValue, so each call overwrites
 * what the last one left there, and both rely on the file position resting where the next value is
 * to begin.
 */
#include "DSI/LongDataCacheTable.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/IDriver.h"
#include "DSI/FileFactory.h"
#include "DSI/TemporaryTableInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/IFile.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cstring>
#include <limits>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

const int32_t RETRIEVE_SIZE_FALLBACK = 1048576;

// Being marked as not returning, this lets MapColumn use its iterator after the check without
// another branch.
[[noreturn]] void ThrowInvalidArgument(const char* in_what, int in_line)
{
    DSIExceptionUtilities::DSIThrowInvalidArgumentException(in_what, __FILE__, in_line);
}

} // namespace

// A property that exists is returned as it is, even zero or negative; ChooseRetrieveSize deals
// with those. The default covers only a missing driver, property or value.
int32_t LongDataCacheTable::GetRetrieveChunkSizeProperty()
{
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    if (nullptr != driver)
    {
        try
        {
            AttributeData* value = driver->GetProperty(DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE);
            if (nullptr != value)
            {
                return value->GetInt32Value();
            }
        }
        catch (const ErrorException&)
        {
            // No such property: the default below.
        }
    }
    return DEFAULT_RETRIEVE_CHUNK_SIZE;
}

// Builds one cache column for each long column and the map that leads to it. For columns of
// integer, long, integer and long type the map is 1 to 0 and 3 to 1; the others get no entry,
// which MapColumn later treats as an error.
AutoPtr<LongDataCacheInfo> LongDataCacheTable::Prepare(IColumns& in_columns)
{
    AutoPtr<IColumns> cacheColumns(new DSIResultSetColumns(true));
    // The plain reference is for AddColumn only; the pointer is moved into the result once the
    // loop is done.
    DSIResultSetColumns& columns = static_cast<DSIResultSetColumns&>(*cacheColumns);
    std::map<uint16_t, uint16_t> columnMap;
    uint16_t k = 0;
    for (uint16_t i = 0; i < in_columns.GetColumnCount(); ++i)
    {
        IColumn* column = in_columns.GetColumn(i);
        SqlTypeMetadata* type = column->GetMetadata();
        if (!type->IsLOBType())
        {
            continue;
        }
        columnMap[i] = k;

        AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
        column->GetCatalogName(metadata->m_catalogName);
        column->GetSchemaName(metadata->m_schemaName);
        column->GetTableName(metadata->m_tableName);
        column->GetName(metadata->m_name);
        column->GetLabel(metadata->m_label);
        metadata->m_unnamed = column->IsUnnamed();
        metadata->m_columnLength = column->GetColumnMetadata()->m_columnLength;
        metadata->m_nullable = column->IsNullable();

        // The new column takes over its type and metadata, so both are built afresh from the
        // source column's values instead of being shared with it.
        AutoPtr<SqlTypeMetadata> cacheType = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            type->GetSqlType(), type->IsUnsigned());
        cacheType->SetPrecision(type->GetPrecision());
        cacheType->SetScale(type->GetScale());
        cacheType->SetLengthOrIntervalPrecision(type->GetLengthOrIntervalPrecision());
        cacheType->SetOctetLength(type->GetOctetLength());

        columns.AddColumn(new DSIResultSetColumn(std::move(cacheType), std::move(metadata)));
        ++k;
    }
    return AutoPtr<LongDataCacheInfo>(new LongDataCacheInfo(std::move(cacheColumns), columnMap));
}

// Makes sure the chunk size is positive: 0 or -1 gives 1048576, while 4096 stays 4096.
int32_t LongDataCacheTable::ChooseRetrieveSize(int32_t in_chunkSizeProperty)
{
    return (in_chunkSizeProperty <= 0) ? RETRIEVE_SIZE_FALLBACK : in_chunkSizeProperty;
}

LongDataCacheTable::LongDataCacheTable(AutoPtr<LongDataCacheInfo> in_cacheInfo,
                                       AutoPtr<TemporaryTableInfo> in_tableInfo, uint8_t in_bytesPerChar,
                                       uint32_t in_blockSize, ISwapAssistant* in_assistant)
    : TemporaryTable(std::move(in_tableInfo), GetMaxCachedLOBSize(), in_bytesPerChar, in_blockSize, 1,
                     in_assistant),
      m_cacheInfo(std::move(in_cacheInfo)), m_retrieveSize(ChooseRetrieveSize(GetRetrieveChunkSizeProperty()))
{
    // One binary value of fixed length serves as the buffer for the locators of all rows and
    // columns.
    m_locatorType = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BINARY);
    m_locatorType->SetLengthOrIntervalPrecision(LOCATOR_SIZE);
    m_locatorValue = SqlDataFactory::GetInstance().CreateNewSqlData(m_locatorType.Get());
    m_locatorValue->SetNull(false);
    m_locatorValue->SetLength(LOCATOR_SIZE);
}

// The file is made at the first call, so a table whose long values are never written opens none.
IFile& LongDataCacheTable::GetLongDataFile()
{
    if (m_file.IsNull())
    {
        m_file = FileFactory::Create(varav_wstring(""), OPENMODE_READWRITE_NEW);
    }
    return *m_file;
}

void LongDataCacheTable::CloseCursor()
{
    TemporaryTable::CloseCursor();
    m_file.Clear();
}

// The locator value goes before the type it was created from.
LongDataCacheTable::~LongDataCacheTable()
{
    m_file.Clear();
    m_locatorValue.Clear();
    m_locatorType.Clear();
    m_cacheInfo.Clear();
}

// Stores GetCurrentRow() less one, which is the number GotoBookmark hands to MoveAbsolute: a
// current row of 5 is kept as 4. The caller's buffer must hold eight bytes but needs no alignment,
// as the bytes are copied.
void LongDataCacheTable::GetBookmark(uint8_t* out_bookmark)
{
    const uint64_t row = GetCurrentRow() - 1;
    std::memcpy(out_bookmark, &row, sizeof(row));
}

bool LongDataCacheTable::GotoBookmark(const uint8_t* in_bookmark)
{
    // The whole 64-bit row number: a 32-bit reading would send rows past 2^31 elsewhere.
    uint64_t row = 0;
    std::memcpy(&row, in_bookmark, sizeof(row));
    return MoveAbsolute(row);
}

// Turns a column number of the table into one of the cache. A column that Prepare passed over,
// because it isn't of a long type, is refused.
uint16_t LongDataCacheTable::MapColumn(uint16_t in_tableColumn)
{
    std::map<uint16_t, uint16_t>::const_iterator it = m_cacheInfo->m_columnMap.find(in_tableColumn);
    if (m_cacheInfo->m_columnMap.end() == it)
    {
        ThrowInvalidArgument("in_column", __LINE__);
    }
    return it->second;
}

// Seek must report exactly the position asked for; any other answer, such as the -1 of a
// MemoryFile, becomes an exception.
void LongDataCacheTable::SeekOrThrow(int64_t in_position)
{
    if (in_position != GetLongDataFile().Seek(in_position, IFile::SEEK_BEGINNING))
    {
        ThrowInvalidArgument("LongDataCacheTable seek", __LINE__);
    }
}

// Copies a whole value from the source to the file in pieces of at most the chunk size asked for.
// With a chunk size of 4, a 10-byte value written at position 100 arrives as 4, 4 and 2 bytes, and
// its locator holds 10 and 100.
void LongDataCacheTable::WriteAllData(uint16_t in_tableColumn, uint16_t in_sourceColumn, SqlData* io_buffer)
{
    const uint16_t cacheColumn = MapColumn(in_tableColumn);
    IFile& file = GetLongDataFile();
    const int64_t start = file.GetPosition();
    // This goes to the place the file is already at, so a file that can't seek fails before
    // anything is taken from the source.
    SeekOrThrow(start);

    uint64_t total = 0;
    bool more = true;
    while (more)
    {
        more = RetrieveSourceDataToCache(in_sourceColumn, io_buffer, 0, m_retrieveSize);
        // A NULL value ends here without a locator being stored. RetrieveData reports NULL when
        // the row's locator reads back as NULL.
        if (io_buffer->IsNull())
        {
            return;
        }
        const int64_t length = io_buffer->GetLength();
        if (0 < length)
        {
            // Fewer bytes written than asked for counts as a failure, since the locator would
            // otherwise promise bytes that aren't there.
            if (length != file.Write(io_buffer->GetBuffer(), length))
            {
                ThrowInvalidArgument("LongDataCacheTable write", __LINE__);
            }
        }
        else if (more)
        {
            // A source that delivers nothing yet says more remains would never end.
            ThrowInvalidArgument("in_sourceColumn", __LINE__);
        }
        total += static_cast<uint64_t>(length);
    }

    // The locator is filled in only after all pieces are written, so a failed write leaves none
    // pointing at half a value. RetrieveData depends on this layout: length in the first eight
    // bytes, start in the next eight. An empty value gets a locator with length 0, which keeps it
    // apart from NULL.
    uint8_t* locator = static_cast<uint8_t*>(m_locatorValue->GetBuffer());
    const uint64_t startPosition = static_cast<uint64_t>(start);
    std::memcpy(locator, &total, sizeof(total));
    std::memcpy(locator + sizeof(total), &startPosition, sizeof(startPosition));
    m_locatorValue->SetNull(false);
    m_locatorValue->SetLength(LOCATOR_SIZE);
    TemporaryTable::WriteData(cacheColumn, m_locatorValue.Get(), 0);
}

// Reads part of a value and returns true while more of it remains. For a 10-byte value and a
// maximum of 4, offset 4 gives four bytes and true, offset 8 gives two bytes and false.
bool LongDataCacheTable::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                      int32_t in_maxSize)
{
    const uint16_t cacheColumn = MapColumn(in_column);
    // The shared value may still be marked NULL from an earlier row, so the mark is taken off
    // before reading.
    m_locatorValue->SetNull(false);
    // The base class must be named here, as a plain call would come back to this same method.
    TemporaryTable::RetrieveData(cacheColumn, m_locatorValue.Get(), 0, -1);
    if (m_locatorValue->IsNull())
    {
        // The value was NULL, so nothing was cached for it.
        io_data->SetNull(true);
        return false;
    }
    // A locator of another length can't be taken apart, and a negative offset would become a huge
    // number in the cast below.
    if ((LOCATOR_SIZE != m_locatorValue->GetLength()) || (in_offset < 0))
    {
        ThrowInvalidArgument("in_offset", __LINE__);
    }
    uint64_t total = 0;
    uint64_t start = 0;
    const uint8_t* locator = static_cast<const uint8_t*>(m_locatorValue->GetBuffer());
    std::memcpy(&total, locator, sizeof(total));
    std::memcpy(&start, locator + sizeof(total), sizeof(start));

    const uint64_t offset = static_cast<uint64_t>(in_offset);
    if (offset >= total)
    {
        // Nothing remains past the end of the value.
        io_data->SetLength(0);
        return false;
    }
    const uint64_t remaining = total - offset;
    uint64_t length = remaining;
    bool more = false;
    // A negative maximum means no bound. A maximum equal to what remains isn't cut, so the call
    // that delivers the last byte already returns false.
    if ((0 <= in_maxSize) && (static_cast<uint64_t>(in_maxSize) < remaining))
    {
        length = static_cast<uint64_t>(in_maxSize);
        more = true;
    }
    if (length > std::numeric_limits<uint32_t>::max())
    {
        // One value holder takes at most 32 bits of length; the rest is for the next call.
        length = std::numeric_limits<uint32_t>::max();
        more = true;
    }

    IFile& file = GetLongDataFile();
    // Writes go on from the current position, so it is kept here and put back after the read.
    // Without that the next WriteAllData would start in the middle of values already cached.
    const int64_t saved = file.GetPosition();
    SeekOrThrow(static_cast<int64_t>(start + offset));
    // The length is set before the buffer is asked for, so the read goes into the buffer as it is
    // after that change.
    io_data->SetLength(static_cast<uint32_t>(length));
    if ((0 < length) &&
        (static_cast<int64_t>(length) != file.Read(io_data->GetBuffer(), static_cast<int64_t>(length))))
    {
        ThrowInvalidArgument("LongDataCacheTable read", __LINE__);
    }
    SeekOrThrow(saved);
    return more;
}

} // namespace DSI
} // namespace Varav
