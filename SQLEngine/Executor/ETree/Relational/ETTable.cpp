/*
 * Puts a result set behind the interface of a table node in the executor tree. Cursor, column,
 * bookmark and row-change calls are forwarded to it, and the node adds its own record of being
 * open and of standing on a row. Moves and bookmark jumps set that row flag and Reset clears it;
 * on the inner side of an outer join it decides whether a read gives the table's value or NULL.
 */
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTable::ETTable(SharedPtr<DSIExtResultSet> in_resultSet, bool in_isOuterJoin)
    : m_resultSet(in_resultSet), m_isOuterJoin(in_isOuterJoin), m_hasRow(false), m_isOpen(false)
{
    // The methods below use the result set without a check, so a null one must not get past this
    // point.
    if (m_resultSet.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETTable");
    }
}

ETTable::~ETTable() {}

void ETTable::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitTable(this);
}

// Joins the three names with dots; an empty name keeps its dot, so schema s and table t without a
// catalog give "ETTable: .s.t".
varav_wstring ETTable::TableLogString() const
{
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    m_resultSet->GetCatalogName(catalog);
    m_resultSet->GetSchemaName(schema);
    m_resultSet->GetTableName(table);
    return varav_wstring("ETTable: ") + catalog + varav_wstring(".") + schema + varav_wstring(".") + table;
}

varav_wstring ETTable::GetLogString() const
{
    return TableLogString();
}

ETNode* ETTable::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Relational/ETTable");
}

// Only the cursor type is set: no row is current until a move or a bookmark jump reaches one.
void ETTable::Open(DSI::DSICursorType in_cursorType)
{
    m_resultSet->SetCursorType(in_cursorType);
    m_isOpen = true;
}

void ETTable::Close()
{
    m_resultSet->CloseCursor();
    m_isOpen = false;
}

void ETTable::Reset()
{
    m_resultSet->Reset();
    // Until the next successful move, an outer join's inner side reads NULL again.
    m_hasRow = false;
}

DSI::IColumn* ETTable::GetColumn(uint16_t in_column)
{
    return m_resultSet->GetSelectColumns()->GetColumn(in_column);
}

DSI::IColumns* ETTable::GetColumns()
{
    return m_resultSet->GetSelectColumns();
}

uint16_t ETTable::GetColumnCount()
{
    return m_resultSet->GetSelectColumns()->GetColumnCount();
}

bool ETTable::GetDataNeeded(uint16_t in_column)
{
    return m_resultSet->GetDataNeeded(in_column);
}

uint64_t ETTable::GetRowCount()
{
    // The count is asked for only when the result set says it has one.
    if (!m_resultSet->HasRowCount())
    {
        return ROW_COUNT_UNKNOWN;
    }
    return m_resultSet->GetRowCount();
}

bool ETTable::IsOffsetSupported()
{
    return m_resultSet->IsOffsetSupported();
}

// Stands in for the result set when an outer join's inner side has no current row. True means the
// request already holds NULL; false means the caller must read the value itself. The column is
// checked here because the result set is not asked in this case, and in_path names the place for
// the error.
bool ETTable::AnswerMissingRow(uint16_t in_column, ETDataRequest& io_request, const char* in_path)
{
    if (!m_isOuterJoin || m_hasRow)
    {
        return false;
    }
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(in_path);
    }
    io_request.GetSqlData()->SetNull(true);
    return true;
}

bool ETTable::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    // The helper's true becomes false for the caller, with the NULL already in the request.
    if (AnswerMissingRow(in_column, io_request, "ETree/Relational/ETTable"))
    {
        return false;
    }
    return m_resultSet->RetrieveData(in_column, io_request.GetSqlData(), io_request.GetOffset(),
                                     io_request.GetMaxSize());
}

bool ETTable::DoMove(const ETMoveRequest& in_request)
{
    // A move that finds no row clears the flag, so an outer join's inner side reads NULL
    // afterwards and not the values of the row before.
    m_hasRow = m_resultSet->Move(in_request.m_direction, in_request.m_offset);
    return m_hasRow;
}

uint32_t ETTable::GetBookmarkSize()
{
    return m_resultSet->GetBookmarkSize();
}

void ETTable::GetBookmark(uint8_t* out_bookmark)
{
    m_resultSet->GetBookmark(out_bookmark);
}

bool ETTable::GotoBookmark(const uint8_t* in_bookmark)
{
    // A row found again is a row like a moved-to one: on an outer join's inner side it reads
    // its own values, not NULL.
    m_hasRow = m_resultSet->GotoBookmark(in_bookmark);
    // Caches over the table's columns see another row, as after a move.
    InvalidateCacheListeners();
    return m_hasRow;
}

// This call and the row-change calls after it go straight through and leave the row flag as it
// was.
void ETTable::AppendRow()
{
    m_resultSet->AppendRow();
}

void ETTable::DeleteRow()
{
    m_resultSet->DeleteRow();
}

void ETTable::OnFinishDMLBatch()
{
    m_resultSet->OnFinishDMLBatch();
}

void ETTable::OnFinishRowUpdate()
{
    m_resultSet->OnFinishRowUpdate();
}

void ETTable::OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount)
{
    m_resultSet->OnStartDMLBatch(in_type, in_rowCount);
}

void ETTable::OnStartRowUpdate()
{
    m_resultSet->OnStartRowUpdate();
}

bool ETTable::WriteData(uint16_t in_column, SqlData* in_data, int32_t in_offset, bool in_isDefault)
{
    return m_resultSet->WriteData(in_column, in_data, in_offset, in_isDefault);
}

} // namespace SQLEngine
} // namespace Varav
