/*
 * Presents rows from a metadata source as a result set, dropping those that its filters reject.
 * Move advances the source until CheckRow accepts a row, and RetrieveData then sends a column
 * request to the source's metadata, to a derived value or to the source's custom metadata. The
 * object owns the source, the filters and both column lists, and m_selectColumns shows the two
 * lists as one. Filtering happens here only when m_filter is set; otherwise Move goes straight to
 * the source.
 */
#include "DSI/Client/FilteredMetadataResult.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/DSIException.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataSource.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const uint16_t SORT_ORDER_COLUMN = 9;

std::vector<varav_wstring> Number(int64_t in_value)
{
    return std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(in_value));
}

} // namespace

FilteredMetadataResult::FilteredMetadataResult(DSIMetadataSource* in_source,
                                               std::vector<DSIOutputMetadataColumn*>& io_columns,
                                               std::vector<DSIMetadataFilter*>& io_filters, ILogger* in_log,
                                               bool in_filter)
    : m_source(in_source), m_log(in_log), m_rowCount(-1), m_isSqlStatistics(false), m_filter(in_filter)
{
    // This check comes before anything is taken over, so the caller keeps the columns and filters.
    if (nullptr == in_source)
    {
        throw DSIException(L"MetadataSourceNotFound", -1, -1);
    }
    try
    {
        if (m_filter)
        {
            // Runs before the swap, so the source is given the caller's list and m_filters gets
            // what that list holds afterwards. If it throws, columns and filters are still in the
            // caller's lists.
            in_source->PassdownFilters(io_filters);
        }
        m_columns.swap(io_columns);
        m_filters.swap(io_filters);
        m_source->GetCustomColumns(m_customColumns);
        m_selectColumns = new DSIMetadataColumns(m_columns, m_customColumns);
    }
    catch (...)
    {
        // The source is ours from the start; whatever was taken over goes with it.
        for (DSIMetadataFilter* filter : m_filters)
        {
            delete filter;
        }
        for (DSIOutputMetadataColumn* column : m_columns)
        {
            delete column;
        }
        for (DSICustomMetadataColumn* column : m_customColumns)
        {
            delete column;
        }
        delete m_source;
        throw;
    }
}

FilteredMetadataResult::~FilteredMetadataResult()
{
    // Let go first, because it hands out columns that are deleted below.
    m_selectColumns = nullptr;
    for (DSIMetadataFilter* filter : m_filters)
    {
        delete filter;
    }
    for (DSIOutputMetadataColumn* column : m_columns)
    {
        delete column;
    }
    delete m_source;
    for (DSICustomMetadataColumn* column : m_customColumns)
    {
        delete column;
    }
}

uint32_t FilteredMetadataResult::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    throw DSIException(L"FuncNotSupported", -1, -1);
}

void FilteredMetadataResult::CloseCursor()
{
    m_source->CloseCursor();
}

void FilteredMetadataResult::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    if (in_column >= m_dataNeeded.size())
    {
        // Grows just far enough: column 4 makes room for 5 flags, with the new ones false.
        m_dataNeeded.resize(static_cast<size_t>(in_column) + 1, false);
    }
    m_dataNeeded[in_column] = in_needed;
}

bool FilteredMetadataResult::GetDataNeeded(uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && m_dataNeeded[in_column];
}

bool FilteredMetadataResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                          int32_t in_maxSize)
{
    // For SQL statistics, column 9 is reported as null without asking the source.
    if (m_isSqlStatistics && (SORT_ORDER_COLUMN == in_column))
    {
        io_data->SetNull(true);
        return false;
    }
    if (in_column < m_columns.size())
    {
        DSIOutputMetadataColumn* column = m_columns[in_column];
        // A column without a derived id is read from the source by its tag; the others go to
        // GetDerivedMetadata.
        if (DERIVED_COLUMN_NONE == column->GetDerivedColumnID())
        {
            return m_source->GetMetadata(column->GetColumnTag(), io_data, in_offset, in_maxSize);
        }
        return GetDerivedMetadata(column->GetDerivedColumnID(), io_data, in_offset, in_maxSize);
    }
    // Custom columns follow the output columns: with 18 of those and 2 custom ones, 19 gives
    // custom 1 and 20 throws.
    const size_t custom = in_column - m_columns.size();
    if (custom < m_customColumns.size())
    {
        return m_source->GetCustomMetadata(m_customColumns[custom]->GetCustomMetadataColumnTag(), io_data,
                                           in_offset, in_maxSize);
    }
    throw BadColumnException(L"InvalidColumnNum", Number(in_column), -1, -1);
}

void FilteredMetadataResult::MarkCell(uint16_t)
{
    throw DSIException(L"CellmarkingNotSupported", -1, -1);
}

void FilteredMetadataResult::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        throw DSIException(L"CursorTypeNotSupported", Number(static_cast<int64_t>(in_cursorType)), -1, -1);
    }
}

bool FilteredMetadataResult::Move(DSIDirection in_direction, int32_t in_offset)
{
    if (!m_filter)
    {
        return m_source->Move(in_direction, in_offset);
    }
    // Each rejected row leads to another Move with the same direction and offset, until a row
    // passes or the source returns false.
    while (m_source->Move(in_direction, in_offset))
    {
        if (CheckRow())
        {
            return true;
        }
    }
    return false;
}

// Each filter's own buffer is filled from the current row before Filter judges it. The first
// rejection ends the check, and an empty filter list accepts every row.
bool FilteredMetadataResult::CheckRow()
{
    for (DSIMetadataFilter* filter : m_filters)
    {
        SqlData* value = filter->GetSqlData();
        // A source that leaves a NULL unmarked must not leave the previous row's flag behind.
        value->SetNull(false);
        m_source->GetMetadata(filter->GetTag(), value, 0, -1);
        if (!filter->Filter())
        {
            return false;
        }
    }
    return true;
}

// The one derived value known here is a null, so offset and size have no bearing on it; another id
// throws.
bool FilteredMetadataResult::GetDerivedMetadata(DSIDerivedMetadataColumnID in_id, SqlData* io_data, int32_t,
                                                int32_t)
{
    if (DERIVED_COLUMN_NULL != in_id)
    {
        throw DSIException(L"InvalidDerivedColumnID", -1, -1);
    }
    io_data->SetNull(true);
    return false;
}

} // namespace DSI
} // namespace Varav
