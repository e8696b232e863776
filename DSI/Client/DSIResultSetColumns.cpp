/*
 * Keeps an ordered list of column pointers that can be found and removed by position or by name.
 * The name overloads turn the name into a position first, and a failed lookup throws
 * BadColumnException. m_ownsColumns decides whether the columns left in the list are deleted when
 * it is emptied.
 */
#include "DSI/Client/DSIResultSetColumns.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/IColumn.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/NumberConverter.h"

#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

DSIResultSetColumns::DSIResultSetColumns(bool in_ownsColumns) : m_ownsColumns(in_ownsColumns)
{
    m_columns.reserve(10);
}

DSIResultSetColumns::~DSIResultSetColumns()
{
    RemoveAllColumns();
}

IColumn* DSIResultSetColumns::GetColumn(uint16_t in_index) const
{
    if (in_index >= m_columns.size())
    {
        std::vector<varav_wstring> params;
        params.push_back(NumberConverter::ConvertUInt16ToWString(in_index));
        throw BadColumnException(varav_wstring("InvalidColumnNum"), params, -1, -1);
    }
    return m_columns[in_index];
}

uint16_t DSIResultSetColumns::GetColumnCount() const
{
    return static_cast<uint16_t>(m_columns.size());
}

void DSIResultSetColumns::LogColumns(ILogger* in_log)
{
    if (in_log->GetLogLevel() > LOG_DEBUG)
    {
        in_log->LogFunctionEntrance("Varav::DSI", "DSIResultSetColumns", "LogColumns");
    }
    for (IColumn* column : m_columns)
    {
        column->LogColumn(in_log);
    }
}

IColumn* DSIResultSetColumns::GetColumn(const char* in_name) const
{
    // The explicit conversion selects the varav_wstring overload; passing in_name as it is would
    // call this method again without end.
    return GetColumn(varav_wstring(in_name));
}

IColumn* DSIResultSetColumns::GetColumn(const varav_wstring& in_name) const
{
    // No range check is needed, as GetColumnIndex returns a valid position or throws.
    return m_columns[GetColumnIndex(in_name)];
}

uint16_t DSIResultSetColumns::GetColumnIndex(const char* in_name) const
{
    return GetColumnIndex(varav_wstring(in_name));
}

// Searches from the front, so the first of several columns with the same name wins.
uint16_t DSIResultSetColumns::GetColumnIndex(const varav_wstring& in_name) const
{
    varav_wstring name;
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        m_columns[i]->GetName(name);
        if (name == in_name)
        {
            return static_cast<uint16_t>(i);
        }
    }
    std::vector<varav_wstring> params;
    params.push_back(in_name);
    throw BadColumnException(varav_wstring("InvalidColumnName"), params, -1, -1);
}

void DSIResultSetColumns::AddColumn(IColumn* in_column)
{
    // 0xFFFF is at or past the end for lists of up to 65535 columns, which makes InsertColumn
    // append.
    InsertColumn(in_column, static_cast<uint16_t>(0xFFFF));
}

void DSIResultSetColumns::InsertColumn(IColumn* in_column, uint16_t in_index)
{
    try
    {
        if (in_index >= m_columns.size())
        {
            m_columns.push_back(in_column);
        }
        else
        {
            m_columns.insert(m_columns.begin() + in_index, in_column);
        }
    }
    catch (const std::bad_alloc&)
    {
        // The list could not take the column, so it is deleted here and the caller must not use it
        // after bad_alloc.
        delete in_column;
        throw;
    }
}

IColumn* DSIResultSetColumns::RemoveColumn(uint16_t in_index)
{
    // GetColumn throws on a bad position, so erase is only reached with a valid one. The column
    // itself is not deleted; the caller gets the pointer back.
    IColumn* column = GetColumn(in_index);
    m_columns.erase(m_columns.begin() + in_index);
    return column;
}

IColumn* DSIResultSetColumns::RemoveColumn(const varav_wstring& in_name)
{
    return RemoveColumn(GetColumnIndex(in_name));
}

IColumn* DSIResultSetColumns::RemoveColumn(const char* in_name)
{
    return RemoveColumn(varav_wstring(in_name));
}

void DSIResultSetColumns::RemoveAllColumns()
{
    if (m_ownsColumns)
    {
        for (IColumn* column : m_columns)
        {
            delete column;
        }
    }
    m_columns.clear();
}

} // namespace DSI
} // namespace Varav
