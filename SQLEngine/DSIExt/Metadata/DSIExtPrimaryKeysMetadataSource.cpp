/*
 * Yields one row for each column of a table's primary key. The constructor opens the restricted
 * table and finds its key index, Move steps through the columns of that index, and GetMetadata
 * answers for the current one. With no table name, no table from the engine or no primary key the
 * result is simply empty. GetMetadata relies on both the table and the key, so it may be called
 * only after a Move that returned true and before CloseCursor.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtPrimaryKeysMetadataSource.h"

#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtPrimaryKeysMetadataSource::DSIExtPrimaryKeysMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, DSIExtSqlDataEngine* in_dataEngine)
    : DSIMetadataSource(in_restrictions), m_keyColumnIndex(-1), m_primaryKey(nullptr)
{
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
    const varav_wstring table = DSIExtMetadataWriter::Restriction(m_restrictions, TAG_PKTABLE_NAME);
    // Without a table name nothing is opened, and Move returns false from the start.
    if (table.IsNull())
    {
        return;
    }
    m_table = in_dataEngine->OpenTable(DSIExtMetadataWriter::Restriction(m_restrictions, TAG_PKTABLE_CAT),
                                       DSIExtMetadataWriter::Restriction(m_restrictions, TAG_PKTABLE_SCHEM),
                                       table, TABLE_OPEN_READ_ONLY);
    if (m_table.IsNull())
    {
        return;
    }
    IIndexMetadataList* indexes = m_table->GetIndexes();
    const uint32_t count = (nullptr == indexes) ? 0 : indexes->GetIndexCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        IIndexMetadata* index = indexes->GetIndexMetadata(i);
        // The first index marked as primary key is taken; if there is none, m_primaryKey stays
        // null and there are no rows.
        if (index->IsPrimaryKey())
        {
            m_primaryKey = index;
            break;
        }
    }
}

void DSIExtPrimaryKeysMetadataSource::CloseCursor()
{
    // The key index was obtained from the table, so the pointer is dropped before the table is
    // released.
    m_primaryKey = nullptr;
    m_table.Clear();
}

bool DSIExtPrimaryKeysMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    if (m_table.IsNull() || (nullptr == m_primaryKey))
    {
        return false;
    }
    const std::vector<DSIExtIndexColumn*>& columns = m_primaryKey->GetIndexColumns();
    // The index starts at -1, and 1 is added before the cast so that the first comparison uses 0
    // and not a huge unsigned number. With a two-column key the index goes 0, 1 and then 2, where
    // 3 >= 2 keeps later calls false.
    if (static_cast<size_t>(m_keyColumnIndex + 1) >= columns.size())
    {
        // Stays past the end.
        m_keyColumnIndex = static_cast<int32_t>(columns.size());
        return false;
    }
    ++m_keyColumnIndex;
    columns[m_keyColumnIndex]->GetName(m_keyColumnName);
    return true;
}

bool DSIExtPrimaryKeysMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                  int32_t in_offset, int32_t in_maxSize)
{
    varav_wstring name;
    switch (static_cast<int>(in_tag))
    {
    case TAG_PKTABLE_CAT:
        m_table->GetCatalogName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_PKTABLE_SCHEM:
        m_table->GetSchemaName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_PKTABLE_NAME:
        m_table->GetTableName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_PKCOLUMN_NAME:
        return DSIExtMetadataWriter::Text(m_keyColumnName, io_data, in_offset, in_maxSize);
    case TAG_PK_NAME:
        return DSIExtMetadataWriter::Text(m_primaryKey->GetName(), io_data, in_offset, in_maxSize);
    case TAG_KEY_SEQ:
        // Key positions count from 1, so the column at index 0 is reported as 1.
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(m_keyColumnIndex + 1), io_data);
    case 98:
    case 100:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

} // namespace SQLEngine
} // namespace Varav
