/*
 * Joins two column lists, the output columns and the custom ones, into a single run of positions
 * without copying either. Custom columns come directly after the output columns. The lists are
 * reached through pointers, so they must outlive this object, and changes to them show at once.
 */
#include "DSI/Client/DSIMetadataColumns.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/DSICustomMetadataColumn.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

IColumn* DSIMetadataColumns::GetColumn(uint16_t in_index) const
{
    if (in_index < m_columns->size())
    {
        return (*m_columns)[in_index];
    }
    // Cannot wrap, since in_index is at least m_columns->size() here: with 5 output and 2 custom
    // columns, 6 gives custom 1 and 7 throws.
    const size_t custom = in_index - m_columns->size();
    if (custom < m_customColumns->size())
    {
        return (*m_customColumns)[custom];
    }
    throw BadColumnException(L"InvalidColumnNum",
                             std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(in_index)), -1,
                             -1);
}

uint16_t DSIMetadataColumns::GetColumnCount() const
{
    return static_cast<uint16_t>(m_columns->size() + m_customColumns->size());
}

void DSIMetadataColumns::LogColumns(ILogger* in_log)
{
    if ((nullptr != in_log) && (in_log->GetLogLevel() > LOG_DEBUG))
    {
        in_log->LogFunctionEntrance("Varav::DSI", "DSIMetadataColumns", "LogColumns");
    }
    for (DSIOutputMetadataColumn* column : *m_columns)
    {
        column->LogColumn(in_log);
    }
    for (DSICustomMetadataColumn* column : *m_customColumns)
    {
        column->LogColumn(in_log);
    }
}

} // namespace DSI
} // namespace Varav
