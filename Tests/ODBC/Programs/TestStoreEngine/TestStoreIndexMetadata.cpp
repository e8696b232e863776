/*
 * Describes one table index to the engine, built from ready-made columns or from a seed index.
 * Make turns each seed column into an engine column and a table column number, kept in parallel,
 * and hands both lists to the constructor. The constructor derives the column map and the covered
 * set once, and the condition queries answer from the column count and condition type alone.
 */
#include "TestStoreIndexMetadata.h"

#include "TestStoreSeed.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreIndexMetadata::TestStoreIndexMetadata(const varav_wstring& in_name, DSIExtIndexType in_type,
                                               AutoVector<DSIExtIndexColumn>& io_columns,
                                               const std::vector<uint16_t>& in_tableColumns,
                                               bool in_isPrimaryKey, bool in_isUnique,
                                               bool in_isBookmarkOrdered)
    : m_name(in_name), m_type(in_type), m_tableColumns(in_tableColumns), m_isPrimaryKey(in_isPrimaryKey),
      m_isUnique(in_isUnique), m_isBookmarkOrdered(in_isBookmarkOrdered)
{
    // Both lists are read by the same position, so their lengths must match. The check comes
    // before the swap, so a refused call leaves io_columns as it was.
    if (io_columns.empty() || (io_columns.size() != in_tableColumns.size()))
    {
        SETHROW_INVALID_ARG();
    }
    m_columns.swap(io_columns);
    // For table columns 3, 5, 3 the map holds 3 to 0 and 5 to 1, the set holds 3 and 5, and
    // m_tableColumns keeps all three entries.
    for (size_t i = 0; i < m_tableColumns.size(); ++i)
    {
        // A column named twice keeps its first position.
        m_columnMap.emplace(m_tableColumns[i], static_cast<uint16_t>(i));
        m_covered.insert(m_tableColumns[i]);
    }
}

AutoPtr<TestStoreIndexMetadata> TestStoreIndexMetadata::Make(const TestStoreSeedIndex& in_index,
                                                             DSI::IColumns& in_columns,
                                                             bool in_isBookmarkOrdered)
{
    AutoVector<DSIExtIndexColumn> columns;
    std::vector<uint16_t> numbers;
    for (const TestStoreSeedIndexColumn& column : in_index.columns)
    {
        if (column.column >= in_columns.GetColumnCount())
        {
            SETHROW_INVALID_ARG();
        }
        // The sort order, like the index type below, is cast as it stands, so the seed must number
        // both as the engine's enums do.
        columns.push_back(new DSIExtIndexColumn(in_columns.GetColumn(column.column),
                                                static_cast<ColumnSortOrder>(column.sortOrder)));
        numbers.push_back(column.column);
    }
    return AutoPtr<TestStoreIndexMetadata>(
        new TestStoreIndexMetadata(in_index.name, static_cast<DSIExtIndexType>(in_index.type), columns,
                                   numbers, in_index.isPrimaryKey, in_index.isUnique, in_isBookmarkOrdered));
}

bool TestStoreIndexMetadata::SupportsNullSeek(uint16_t in_indexColumn) const
{
    return in_indexColumn < m_columns.size();
}

// The type must equal one of the two exactly: a not-NULL condition is answered false, although
// TestStoreIndex::SeekLast can serve one.
bool TestStoreIndexMetadata::SupportsColumnCondition(DSIExtColumnConditionType in_type,
                                                     uint16_t in_indexColumn) const
{
    return (in_indexColumn < m_columns.size()) &&
           ((DSIEXT_COLUMN_RANGE == in_type) || (DSIEXT_COLUMN_IN_SET == in_type));
}

} // namespace TestStore
} // namespace Varav
