/*
 * Presents the current result of an executed procedure call as a result of its own. It keeps the
 * algebra call and a share of the executable tree alive, and forwards reads, moves and column
 * questions to the result the procedure reports as current. SetCursorType opens the procedure if
 * it is closed and then fetches that result again, so it comes before reading rows.
 */
#include "SQLEngine/Executor/ETree/ETProcedureResult.h"

#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETProcedureResult::ETProcedureResult(AutoPtr<AEProcedureCall> in_call,
                                     SharedPtr<ETProcedureCall> in_statement)
    : m_call(std::move(in_call)), m_statement(std::move(in_statement)), m_currentResult(nullptr)
{
    if (m_statement.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETProcedureResult");
    }
    m_currentResult = m_statement->GetProcedure()->GetCurrentResult();
}

ETProcedureResult::~ETProcedureResult()
{
    if (!m_statement.IsNull())
    {
        // The tree goes with the thread that lets it go; the algebra call after it.
        m_statement->ClaimForCurrentThread();
        // This gives up one share only; the factory may still hold the same tree, which then lives
        // on.
        m_statement = SharedPtr<ETProcedureCall>();
    }
    m_call.Clear();
}

void ETProcedureResult::SetCursorType(DSI::DSICursorType in_cursorType)
{
    m_statement->ClaimForCurrentThread();
    ETProcedure* procedure = m_statement->GetProcedure();
    // With several parameter sets the factory closes the procedure after each run, so it is opened
    // again here; with one set the first run is still open and is used.
    if (!procedure->IsOpen())
    {
        procedure->Open(in_cursorType);
    }
    // The pointer is read again because the one taken in the constructor belongs to the earlier
    // run.
    m_currentResult = procedure->GetCurrentResult();
    m_currentResult->SetCursorType(in_cursorType);
}

void ETProcedureResult::CloseCursor()
{
    m_currentResult->CloseCursor();
    // A later SetCursorType finds the procedure closed and opens it again.
    m_statement->GetProcedure()->Close();
}

bool ETProcedureResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                     int32_t in_maxSize)
{
    return m_currentResult->RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

void ETProcedureResult::MarkCell(uint16_t in_column)
{
    m_currentResult->MarkCell(in_column);
}

bool ETProcedureResult::HasRowCount()
{
    return m_currentResult->HasRowCount();
}

uint64_t ETProcedureResult::GetRowCount()
{
    return m_currentResult->GetRowCount();
}

DSI::IColumns* ETProcedureResult::GetSelectColumns()
{
    return m_currentResult->GetSelectColumns();
}

bool ETProcedureResult::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    return m_currentResult->Move(in_direction, in_offset);
}

bool ETProcedureResult::GetDataNeeded(uint16_t in_column)
{
    return m_currentResult->GetDataNeeded(in_column);
}

void ETProcedureResult::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    m_currentResult->SetDataNeeded(in_column, in_needed);
}

} // namespace SQLEngine
} // namespace Varav
