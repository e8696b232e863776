/*
 * Fetches the full value of a long key column for a row that holds only a bookmark to it. Read
 * takes the bookmark from the row, moves the long-data source to that position and copies the
 * value out. The constructor insists on a source and a bookmark column, so Read does not check for
 * them.
 */
#include "SQLEngine/TemporaryTable/ETLongKeyReader.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/LongDataCacheTable.h"
#include "DSI/TemporaryTableInfo.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <cstring>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

ETLongKeyReader::ETLongKeyReader(DSI::TemporaryTableInfo& in_info, uint64_t in_bookmarkOffset)
    : m_info(in_info), m_bookmarkOffset(in_bookmarkOffset)
{
    if (m_info.m_longDataSource.IsNull() ||
        (DSI::TemporaryTableInfo::NO_BOOKMARK_COLUMN == m_info.m_bookmarkColumn))
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETLongKeyReader");
    }
}

ETLongKeyReader::~ETLongKeyReader() {}

bool ETLongKeyReader::Read(uint16_t in_column, const uint8_t* in_row, std::vector<uint8_t>& out_value)
{
    out_value.clear();
    const uint8_t* cell = in_row + m_bookmarkOffset;
    // Layout of the bookmark cell: byte 0 is zero for NULL, bytes 4 to 7 hold the length, and the
    // bookmark's 8 bytes start at byte 8.
    if (0 == cell[0])
    {
        return false;
    }
    uint32_t length = 0;
    std::memcpy(&length, cell + 4, sizeof(length));
    uint64_t bookmark = 0;
    if (sizeof(bookmark) != length)
    {
        SETHROW_INVALID_ARG_IN("TemporaryTable/ETLongKeyReader");
    }
    std::memcpy(&bookmark, cell + 8, sizeof(bookmark));

    // One buffer per column, made on its first read and reused for later rows, which is why its
    // NULL state is reset below.
    std::unique_ptr<SqlData>& buffer = m_buffers[in_column];
    if (!buffer)
    {
        buffer.reset(SqlDataFactory::GetInstance()
                         .CreateNewSqlData(m_info.m_columns->GetColumn(in_column)->GetMetadata())
                         .Detach());
    }
    DSI::LongDataCacheTable& cache = *m_info.m_longDataSource;
    uint8_t position[sizeof(bookmark)];
    std::memcpy(position, &bookmark, sizeof(bookmark));
    cache.GotoBookmark(position);
    buffer->SetNull(false);
    cache.RetrieveData(in_column, buffer.get(), 0, -1);
    if (buffer->IsNull())
    {
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer->GetBuffer());
    out_value.assign(bytes, bytes + buffer->GetLength());
    // An empty value also returns true, with no bytes; false is kept for NULL.
    return true;
}

} // namespace SQLEngine
} // namespace Varav
