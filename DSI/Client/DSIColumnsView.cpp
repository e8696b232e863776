/*
 * Presents a chosen selection of another column set as a column set of its own. m_indexes maps
 * each view position to a position in m_columns. The constructors that take indexes check them
 * against the column count, so later lookups only have to check the view position. m_columns is
 * what gets read; m_ownedColumns is set only when the view must also delete it.
 */
#include "DSI/Client/DSIColumnsView.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSIException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// Keeps the size within uint16_t, so the cast in GetColumnCount loses nothing.
const size_t MAX_VIEW_COLUMNS = 65534;

[[noreturn]] void ThrowInvalidArgument(const char* in_argument, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_argument));
    params.push_back(varav_wstring("Client/DSIColumnsView"));
    params.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    throw InvalidArgumentException(DIAG_GENERAL_ERROR, DSIException::DSI_COMPONENT_ID,
                                   SupportError(SI_ERR_INVALID_ARGUMENT), params);
}

} // namespace

// m_ownedColumns has to be declared before m_columns, which is initialised from it.
DSIColumnsView::DSIColumnsView(const std::vector<uint16_t>& in_indexes, AutoPtr<IColumns> in_columns)
    : m_indexes(in_indexes), m_ownedColumns(in_columns.Detach()), m_columns(m_ownedColumns)
{
    try
    {
        CheckIndexes();
    }
    catch (...)
    {
        // The destructor does not run for a constructor that throws, so the detached columns are
        // freed here.
        delete m_ownedColumns;
        throw;
    }
}

DSIColumnsView::DSIColumnsView(const std::vector<uint16_t>& in_indexes, IColumns& in_columns)
    : m_indexes(in_indexes), m_ownedColumns(nullptr), m_columns(&in_columns)
{
    CheckIndexes();
}

// The copy borrows the columns even when in_other owns them, so an owning original must outlive
// it.
DSIColumnsView::DSIColumnsView(const DSIColumnsView& in_other)
    : IColumns(), m_indexes(in_other.m_indexes), m_ownedColumns(nullptr), m_columns(in_other.m_columns)
{
}

DSIColumnsView::~DSIColumnsView()
{
    delete m_ownedColumns;
}

IColumn* DSIColumnsView::GetColumn(uint16_t in_position) const
{
    return m_columns->GetColumn(GetMappedIndex(in_position));
}

uint16_t DSIColumnsView::GetColumnCount() const
{
    return static_cast<uint16_t>(m_indexes.size());
}

void DSIColumnsView::LogColumns(ILogger* in_log)
{
    for (uint16_t index : m_indexes)
    {
        m_columns->GetColumn(index)->LogColumn(in_log);
    }
}

// With indexes {4, 0, 4}, position 2 gives 4 and position 3 throws; repeated indexes are allowed.
uint16_t DSIColumnsView::GetMappedIndex(uint16_t in_position) const
{
    if (in_position >= m_indexes.size())
    {
        ThrowInvalidArgument("in_position", __LINE__);
    }
    return m_indexes[in_position];
}

void DSIColumnsView::CheckIndexes() const
{
    if (m_indexes.size() > MAX_VIEW_COLUMNS)
    {
        ThrowInvalidArgument("in_indexes", __LINE__);
    }
    const uint16_t count = m_columns->GetColumnCount();
    for (uint16_t index : m_indexes)
    {
        if (index >= count)
        {
            ThrowInvalidArgument("in_indexes", __LINE__);
        }
    }
}

} // namespace DSI
} // namespace Varav
