/*
 * Lays replacement columns over another column set: a lookup takes the mapped column if the index
 * has one and otherwise asks the wrapped set. The column count comes from the wrapped set, so
 * mapping replaces columns but adds none.
 */
#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"

#include "Support/ILogger.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

ColumnsMetadataAdapter::ColumnsMetadataAdapter(IColumns* in_columns) : m_columns(in_columns) {}

IColumn* ColumnsMetadataAdapter::GetColumn(uint16_t in_index) const
{
    const auto found = m_mapped.find(in_index);
    return (m_mapped.end() != found) ? found->second : m_columns->GetColumn(in_index);
}

uint16_t ColumnsMetadataAdapter::GetColumnCount() const
{
    return m_columns->GetColumnCount();
}

void ColumnsMetadataAdapter::LogColumns(ILogger* in_log)
{
    if (nullptr == in_log)
    {
        return;
    }
    if (in_log->GetLogLevel() > LOG_DEBUG)
    {
        in_log->LogFunctionEntrance("Varav::DSI", "ColumnsMetadataAdapter", "LogColumns");
    }
    for (auto& entry : m_mapped)
    {
        entry.second->LogColumn(in_log);
    }
}

void ColumnsMetadataAdapter::AddMappedColumn(uint16_t in_index, AutoPtr<IColumn> in_column)
{
    auto found = m_mapped.find(in_index);
    if (m_mapped.end() != found)
    {
        // A second mapping for the same index replaces the first, and pointers to the old column
        // become invalid.
        delete found->second;
        found->second = in_column.Detach();
    }
    else
    {
        m_mapped.insert(std::make_pair(in_index, in_column.Get()));
        // Detached only after the insert, so the column is still freed if the insert throws.
        in_column.Detach();
    }
}

} // namespace DSI
} // namespace Varav
