/*
 * Produces the rows of an index-statistics result for one table: first a row about the table
 * itself, if it can tell its row count, then one row per column of each index. The constructor
 * opens the table from the restrictions, Move steps to the next row, and GetMetadata fills in
 * single columns of the row Move stopped at. Both share m_currentIndex and m_columnIndex: a null
 * m_currentIndex stands for the table row, otherwise the pair names one column of one index.
 * GetMetadata may be called only after a Move that answered true, and CloseCursor ends the result.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtStatisticsMetadataSource.h"

#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <limits>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// m_columnIndex starts at -1 and m_currentIndex at null, so the first step past the table row goes
// straight to the search for an index.
DSIExtStatisticsMetadataSource::DSIExtStatisticsMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                               DSIExtSqlDataEngine* in_dataEngine)
    : DSIMetadataSource(in_restrictions), m_columnIndex(-1), m_nextIndex(0), m_currentIndex(nullptr),
      m_isUniqueOnly(false), m_isStatisticsRowDone(false)
{
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
    m_table = in_dataEngine->OpenTable(DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_CAT),
                                       DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_SCHEM),
                                       DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_NAME),
                                       TABLE_OPEN_READ_ONLY);
    // A null restriction leaves m_isUniqueOnly false. The number 0 limits the result to unique
    // indexes, and any other number keeps them all.
    const varav_wstring unique = DSIExtMetadataWriter::Restriction(m_restrictions, TAG_UNIQUE);
    if (!unique.IsNull())
    {
        m_isUniqueOnly = (0 == NumberConverter::ConvertWStringToInt32(unique, true));
    }
}

void DSIExtStatisticsMetadataSource::CloseCursor()
{
    // The index pointer was obtained through the table and is only borrowed, so it is dropped
    // before the table is released. Move then sees the null table and answers false.
    m_currentIndex = nullptr;
    m_table.Clear();
}

bool DSIExtStatisticsMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    if (m_table.IsNull())
    {
        return false;
    }
    if (!m_isStatisticsRowDone)
    {
        // Set before the row count is asked for, so the table row is tried just once. A table
        // without a row count goes on to its first index within this same call.
        m_isStatisticsRowDone = true;
        if (m_table->HasRowCount())
        {
            return true;
        }
    }
    // Takes the next column of the current index. With two columns, the index goes from 0 to 1 and
    // answers true, then to 2, which is not below the size, so the search for another index
    // begins.
    ++m_columnIndex;
    if ((nullptr != m_currentIndex) &&
        (static_cast<size_t>(m_columnIndex) < m_currentIndex->GetIndexColumns().size()))
    {
        return true;
    }
    IIndexMetadataList* indexes = m_table->GetIndexes();
    // A table without an index list counts as having zero indexes, so the loop ends at once and
    // never touches the null list.
    const uint32_t count = (nullptr == indexes) ? 0 : indexes->GetIndexCount();
    while (true)
    {
        if (m_nextIndex >= count)
        {
            // Past the end: later moves answer false too.
            m_currentIndex = nullptr;
            return false;
        }
        m_currentIndex = indexes->GetIndexMetadata(m_nextIndex);
        // Advanced before the filter below, so a skipped index is not looked at again and the loop
        // is sure to reach the count.
        ++m_nextIndex;
        // An index without columns has no rows.
        if ((!m_isUniqueOnly || m_currentIndex->IsUnique()) && !m_currentIndex->GetIndexColumns().empty())
        {
            break;
        }
    }
    m_columnIndex = 0;
    return true;
}

// Works in three steps: tags that describe the table are answered alike for both kinds of row,
// then the table row is handled, then the index rows. The table is used without a null test, so
// the cursor must stand on a row.
bool DSIExtStatisticsMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                 int32_t in_offset, int32_t in_maxSize)
{
    varav_wstring name;
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        m_table->GetCatalogName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        m_table->GetSchemaName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_TABLE_NAME:
        m_table->GetTableName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    default:
        break;
    }
    // No current index means that Move stopped at the table row. The columns that describe an
    // index are null there.
    if (nullptr == m_currentIndex)
    {
        switch (in_tag)
        {
        case TAG_TYPE:
            // In ODBC, type 0 (SQL_TABLE_STAT) marks the row that holds table statistics rather
            // than an index.
            return DSIExtMetadataWriter::Number<int16_t>(0, io_data);
        case TAG_CARDINALITY:
        {
            // The count as the 32-bit column holds it; larger counts are reported as its
            // largest value, never wrapped.
            const uint64_t rows = m_table->GetRowCount();
            // The comparison is done in 64 bits before narrowing: 3,000,000,000 rows come out as
            // 2,147,483,647.
            const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            return DSIExtMetadataWriter::Number<int32_t>(static_cast<int32_t>((rows > limit) ? limit : rows),
                                                         io_data);
        }
        case TAG_COLUMN_NAME:
        case TAG_ORDINAL_POSITION:
        case TAG_NON_UNIQUE:
        case TAG_INDEX_QUALIFIER:
        case TAG_INDEX_NAME:
        case TAG_ASC_OR_DESC:
        case TAG_PAGES:
        case TAG_FILTER_CONDITION:
            return DSIExtMetadataWriter::Null(io_data);
        default:
            // Has to leave by an exception, because the code after this block dereferences
            // m_currentIndex, which is null here.
            DSIExtMetadataWriter::ThrowBadTag(in_tag);
        }
    }
    // In range because Move answers true for an index row only when m_columnIndex is below the
    // number of columns.
    DSIExtIndexColumn* column = m_currentIndex->GetIndexColumns()[static_cast<size_t>(m_columnIndex)];
    switch (in_tag)
    {
    case TAG_COLUMN_NAME:
        column->GetName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    case TAG_ORDINAL_POSITION:
        // Positions are reported from 1, so column index 0 becomes 1.
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(m_columnIndex + 1), io_data);
    case TAG_NON_UNIQUE:
        // The column asks for non-uniqueness, so the answer is turned round: a unique index gives
        // 0.
        return DSIExtMetadataWriter::Number<int16_t>(m_currentIndex->IsUnique() ? 0 : 1, io_data);
    case TAG_INDEX_NAME:
        return DSIExtMetadataWriter::Text(m_currentIndex->GetName(), io_data, in_offset, in_maxSize);
    case TAG_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(m_currentIndex->GetType()),
                                                     io_data);
    case TAG_ASC_OR_DESC:
    {
        const ColumnSortOrder order = column->GetSortOrder();
        if (SORT_NONE == order)
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        const varav_wstring letter((SORT_ASCENDING == order) ? L"A" : L"D");
        return DSIExtMetadataWriter::Text(letter, io_data, in_offset, in_maxSize);
    }
    case TAG_INDEX_QUALIFIER:
    // The row count is reported on the table row only; index rows leave it null.
    case TAG_CARDINALITY:
    case TAG_PAGES:
    case TAG_FILTER_CONDITION:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

} // namespace SQLEngine
} // namespace Varav
