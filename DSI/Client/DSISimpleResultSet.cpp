/*
 * Provides the common part of a forward-only result set and leaves the reading of rows to
 * MoveToNextRow, DoBulkFetch and DoCloseCursor. Move and BulkFetch share m_currentRow, a
 * zero-based row number, and m_hasStartedFetch, which tells the first fetch from later ones.
 * CloseCursor resets both, so the next fetch starts at row 0 again.
 */
#include "DSI/Client/DSISimpleResultSet.h"

#include "DSI/BadColumnException.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIException.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

std::vector<varav_wstring> NumberParam(int32_t in_number)
{
    return std::vector<varav_wstring>(1, NumberConverter::ConvertInt32ToWString(in_number));
}

} // namespace

DSISimpleResultSet::DSISimpleResultSet() : m_currentRow(0), m_hasStartedFetch(false) {}

DSISimpleResultSet::~DSISimpleResultSet() {}

uint32_t DSISimpleResultSet::BulkFetch(uint32_t in_rowsetSize,
                                       const std::vector<IBulkProcessor*>& in_processors)
{
    // A later fetch steps past the last row read before DoBulkFetch runs, so m_currentRow then
    // holds the number of the block's first row.
    if (m_hasStartedFetch)
    {
        ++m_currentRow;
    }
    else
    {
        m_hasStartedFetch = true;
        m_currentRow = 0;
    }
    const uint32_t fetched = DoBulkFetch(in_rowsetSize, in_processors);
    if (0 < fetched)
    {
        // Ends on the last row of the block: a first fetch of 10 rows gives 0 + 9 = 9, and the
        // next, of 5, starts at 10 and ends at 14. With nothing fetched, fetched - 1 would wrap,
        // hence the test.
        m_currentRow += fetched - 1;
    }
    return fetched;
}

void DSISimpleResultSet::CloseCursor()
{
    // The state is reset before DoCloseCursor, so it stays reset even if that call throws.
    m_hasStartedFetch = false;
    m_currentRow = 0;
    DoCloseCursor();
}

void DSISimpleResultSet::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    // The flags are made on first need and sized to the whole column list at once. Null select
    // columns count as no columns, so the position is then refused.
    if (in_column >= m_dataNeeded.size())
    {
        IColumns* columns = GetSelectColumns();
        const uint16_t count = (nullptr == columns) ? 0 : columns->GetColumnCount();
        if (in_column >= count)
        {
            // The flags only cover the result's columns; a column past them has no flag.
            throw BadColumnException(varav_wstring("InvalidColumnNum"), NumberParam(in_column), -1, -1);
        }
        m_dataNeeded.resize(count, 0);
    }
    m_dataNeeded[in_column] = in_needed ? 1 : 0;
}

bool DSISimpleResultSet::GetDataNeeded(uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && (0 != m_dataNeeded[in_column]);
}

void DSISimpleResultSet::MarkCell(uint16_t /* in_column */)
{
    throw DSIException(varav_wstring("CellmarkingNotSupported"), -1, -1);
}

DSIResultType DSISimpleResultSet::GetResultType()
{
    return DSI_RESULT_SET;
}

bool DSISimpleResultSet::IsBulkFetchSupported(std::set<uint32_t>& /* io_columns */)
{
    return false;
}

void DSISimpleResultSet::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        throw DSIException(varav_wstring("CursorTypeNotSupported"), NumberParam(in_cursorType), -1, -1);
    }
}

void DSISimpleResultSet::SetFetchRowsetSize(uint32_t /* in_rowsetSize */) {}

// Only single forward steps are taken, and the offset is ignored. m_currentRow already has the new
// row's number when MoveToNextRow runs, and stays advanced when that returns false.
bool DSISimpleResultSet::Move(DSIDirection in_direction, int32_t /* in_offset */)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        throw DSIException(varav_wstring("ResultSetTraverseDirNotSupported"), NumberParam(in_direction), -1,
                           -1);
    }
    if (m_hasStartedFetch)
    {
        ++m_currentRow;
    }
    else
    {
        m_hasStartedFetch = true;
        m_currentRow = 0;
    }
    return MoveToNextRow();
}

uint32_t DSISimpleResultSet::DoBulkFetch(uint32_t /* in_rowsetSize */,
                                         const std::vector<IBulkProcessor*>& /* in_processors */)
{
    throw DSIException(varav_wstring("FuncNotSupported"), -1, -1);
}

} // namespace DSI
} // namespace Varav
