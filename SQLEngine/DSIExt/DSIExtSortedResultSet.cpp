/*
 * Presents another result in sorted order by copying all its rows into a temporary table, sorting
 * that and serving every fetch from it. The copying and sorting happen in the constructor, so a
 * finished object is ready to read and a failure surfaces there. The wrapped result is closed
 * afterwards but kept, because its columns describe both this result and the table. CloseCursor
 * discards the table, which ends reading for good: Move then finds no row and RetrieveData throws.
 */
#include "SQLEngine/DSIExt/DSIExtSortedResultSet.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIException.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/AutoVector.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Rows are copied in blocks of 1 MiB; 8 of them are asked to stay in memory, which is also
// the fan-in of the merge when the rows outgrow them.
const uint32_t kSortedResultBlockSize = 1048576;
// At 1,048,576 bytes a block, 8 blocks come to 8,388,608 bytes, or 8 MiB.
const uint32_t kSortedResultBlockCount = 8;
const uint8_t kSortedResultBytesPerChar = 2;

// Message parameters for the errors below: the class name and the source line given by the caller.
std::vector<varav_wstring> SortedResultPlace(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("DSIExtSortedResultSet"));
    params.push_back(NumberConverter::ConvertToWString(in_line));
    return params;
}

} // namespace

DSIExtSortedResultSet::DSIExtSortedResultSet(AutoPtr<IResult> in_wrapped,
                                             const std::vector<SESortSpec>& in_sortSpecs,
                                             DSIExtCustomBehaviorProvider* in_provider,
                                             uint32_t in_nullCollation)
    : m_wrapped(std::move(in_wrapped)), m_cancel(false), m_moved(false)
{
    // Checked ahead of InitializeData, which uses the wrapped result at once.
    if (m_wrapped.IsNull())
    {
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG, SortedResultPlace(__LINE__));
    }
    InitializeData(in_sortSpecs, in_provider, in_nullCollation);
}

DSIExtSortedResultSet::~DSIExtSortedResultSet()
{
    // The table describes its rows with the wrapped result's columns: it goes first.
    m_table.Clear();
}

// Runs once, from the constructor. The order matters: the table must exist before rows are
// appended, the columns must be requested before the first Move, and the sort needs the full set
// of rows.
void DSIExtSortedResultSet::InitializeData(const std::vector<SESortSpec>& in_sortSpecs,
                                           DSIExtCustomBehaviorProvider* in_provider,
                                           uint32_t in_nullCollation)
{
    IColumns* columns = m_wrapped->GetSelectColumns();
    AutoPtr<TemporaryTableInfo> info(new ETTemporaryTableInfo(columns, nullptr, false));
    m_table.Attach(new ETSortedTemporaryTable(
        in_sortSpecs, std::move(info), nullptr, kSortedResultBytesPerChar, kSortedResultBlockSize,
        kSortedResultBlockCount, m_cancel, in_provider, in_nullCollation));

    const uint16_t columnCount = columns->GetColumnCount();
    AutoVector<SqlData> buffers;
    // Room is made up front so that push_back needn't allocate after Detach has let go of the new
    // buffer, when nothing else would free it.
    buffers.reserve(columnCount);
    for (uint16_t column = 0; column < columnCount; ++column)
    {
        // Every column is asked for, since the copy can't go back to the source for one that a
        // caller wants later.
        m_wrapped->SetDataNeeded(column, true);
        buffers.push_back(SqlDataFactory::GetInstance()
                              .CreateNewSqlData(columns->GetColumn(column)->GetMetadata())
                              .Detach());
    }
    // On an exception the table (rows and spill files) and the buffers go with this object.
    while (m_wrapped->Move(DSI_DIR_NEXT, 1))
    {
        // The row is opened first; the WriteData calls below then fill it column by column.
        m_table->AppendRow(true);
        for (uint16_t column = 0; column < columnCount; ++column)
        {
            SqlData* buffer = buffers[column];
            // One buffer per column serves all rows, so the null mark of the previous row is
            // cleared: after a NULL in row 1, a value in row 2 must not still read as NULL.
            buffer->SetNull(false);
            // Whole values: the table keeps long ones in its long-data cache.
            m_wrapped->RetrieveData(column, buffer, 0, -1);
            m_table->WriteData(column, buffer, 0);
        }
    }
    // The rows are all copied by now. Only the cursor is closed; the result object lives on for
    // its columns.
    m_wrapped->CloseCursor();
    m_table->Sort();
}

// Matches IsBulkFetchSupported, which answers false: rows are read with Move and RetrieveData.
uint32_t DSIExtSortedResultSet::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    throw DSIException(L"FuncNotSupported", std::vector<varav_wstring>(), -1, -1);
}

void DSIExtSortedResultSet::CloseCursor()
{
    // Emptying the table would keep its swap file until the table goes: it goes now.
    m_table.Clear();
}

void DSIExtSortedResultSet::SetDataNeeded(uint16_t, bool)
{
    // The sorted copy keeps every column.
}

bool DSIExtSortedResultSet::GetDataNeeded(uint16_t)
{
    return true;
}

bool DSIExtSortedResultSet::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                         int32_t in_maxSize)
{
    // Without a table there is no cell to read, so a call after CloseCursor is an error here,
    // whereas Move and GetRowCount answer with no rows.
    if (m_table.IsNull())
    {
        throw SEInvalidOperationException(SI_EK_INVALID_OPR, SortedResultPlace(__LINE__));
    }
    return m_table->RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

void DSIExtSortedResultSet::MarkCell(uint16_t) {}

DSIResultType DSIExtSortedResultSet::GetResultType()
{
    return DSI_RESULT_SET;
}

bool DSIExtSortedResultSet::HasRowCount()
{
    return true;
}

// The count is exact from the start, as every row was copied before the constructor returned; it
// falls to 0 after CloseCursor.
uint64_t DSIExtSortedResultSet::GetRowCount()
{
    return m_table.IsNull() ? 0 : m_table->GetRowCount();
}

// Still answered after CloseCursor, because the wrapped result outlives the table.
IColumns* DSIExtSortedResultSet::GetSelectColumns()
{
    return m_wrapped->GetSelectColumns();
}

bool DSIExtSortedResultSet::IsBulkFetchSupported(std::set<uint32_t>&)
{
    return false;
}

void DSIExtSortedResultSet::SetCursorType(DSICursorType in_cursorType)
{
    if (DSI_FORWARD_ONLY != in_cursorType)
    {
        std::vector<varav_wstring> params;
        params.push_back(NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_cursorType)));
        throw DSIException(L"CursorTypeNotSupported", params, -1, -1);
    }
}

void DSIExtSortedResultSet::SetFetchRowsetSize(uint32_t) {}

bool DSIExtSortedResultSet::Move(DSIDirection in_direction, int32_t in_offset)
{
    if (m_table.IsNull())
    {
        // Closed: no row.
        return false;
    }
    // The first call goes to the first sorted row whatever direction and offset it was given. The
    // flag is never cleared, so later calls are passed on as they come.
    if (!m_moved)
    {
        m_moved = true;
        return m_table->Move(DSI_DIR_FIRST, 0);
    }
    return m_table->Move(in_direction, in_offset);
}

} // namespace SQLEngine
} // namespace Varav
