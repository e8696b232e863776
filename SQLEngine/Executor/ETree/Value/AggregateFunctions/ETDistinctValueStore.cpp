/*
 * Collects values in a one-column sorted temporary table and gives each different one back once.
 * The expected order is AppendCell, then WriteData for that cell, repeated for further values, and
 * after that MoveNext followed by RetrieveValue. m_state rejects writing and reading out of turn,
 * and m_isSorted puts the sort off until the first move after an append.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETDistinctValueStore.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDistinctValueStore::ETDistinctValueStore(SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                                           const DSI::DSIColumnMetadata* in_argument, uint32_t in_blockSize,
                                           uint32_t in_residentBlocks, const std::atomic<bool>& in_isCanceled,
                                           DSIExtDataEngineContext* in_context)
    : m_state(STATE_IDLE), m_isSorted(false), m_isCanceled(in_isCanceled)
{
    // The column has to exist before the table is created, since CreateTable is given it as the
    // row description.
    PrepareColumn(in_argumentType, in_columnSize, in_argument);
    m_sortSpecs.push_back(SESortSpec(0, true));
    // No source: long values are kept whole in the table's long-data cache.
    m_table = ETRelationalRetriever::CreateTable(m_sortSpecs, m_columns.Get(), nullptr, in_blockSize,
                                                 in_residentBlocks, in_isCanceled, in_context);
    // In this mode a move steps over values equal to the one just visited: after 5, 3, 5 two
    // values are visited.
    m_table->SetMoveMode(ET_MOVE_DISTINCT);
}

ETDistinctValueStore::~ETDistinctValueStore()
{
    // The table describes its rows with the columns: it goes first.
    m_table.Clear();
    m_columns.Clear();
}

// Builds the table's single column after the argument's type. A null in_argument is allowed and
// leaves the column with an empty collation pointer.
void ETDistinctValueStore::PrepareColumn(SqlTypeMetadata* in_argumentType, uint32_t in_columnSize,
                                         const DSI::DSIColumnMetadata* in_argument)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_argumentType->GetSqlType(), false, ZOV_BUFFER_OWNED);
    // The value's shape as the argument has it (interval precisions, scale, length).
    type->SetLengthOrIntervalPrecision(in_argumentType->GetLengthOrIntervalPrecision());
    type->SetPrecision(in_argumentType->GetPrecision());
    type->SetScale(in_argumentType->GetScale());
    type->SetEncoding(in_argumentType->GetEncoding());
    // Text is told apart as the argument's collation tells it (a column that ignores case keeps
    // 'a' and 'A' once), as DISTINCT and GROUP BY do.
    AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata(
        (nullptr == in_argument) ? SharedPtr<DSI::ICollation>() : in_argument->m_collation));
    column->m_columnLength = in_columnSize;
    m_columns.Attach(new DSI::DSIResultSetColumns(true));
    // The type and the column metadata are handed over here and must not be used afterwards.
    m_columns->AddColumn(new DSI::DSIResultSetColumn(std::move(type), std::move(column)));
}

void ETDistinctValueStore::AppendCell()
{
    // A new cell makes an earlier sort out of date, so the next MoveNext has to sort again.
    m_isSorted = false;
    m_table->AppendRow(true);
    m_state = STATE_WRITING;
}

bool ETDistinctValueStore::WriteData(SqlData* in_value, uint32_t in_offset)
{
    // A cell must have been appended since the last move or reset. The state stays at writing, so
    // a value may be written in several calls with rising offsets.
    if (STATE_WRITING != m_state)
    {
        SETHROW_INVALID_OPR_IN("WriteData", "ETree/Value/ETDistinctValueStore");
    }
    return m_table->WriteData(0, in_value, in_offset);
}

bool ETDistinctValueStore::MoveNext()
{
    // Asked before the sort, which may be long, so that a cancelled statement does not start it.
    ETCancelCheck::Check(m_isCanceled);
    if (!m_isSorted)
    {
        m_table->Sort();
        m_isSorted = true;
    }
    // Set even if the move below finds nothing more, so the state alone does not prove that there
    // is a current value. Callers have to go by the result, as ETDistinctAggregateFn does with
    // m_hasDistinctValue.
    m_state = STATE_READING;
    return m_table->Move(DSI::DSI_DIR_NEXT, 0);
}

bool ETDistinctValueStore::RetrieveValue(ETDataRequest& io_request)
{
    if (STATE_READING != m_state)
    {
        SETHROW_INVALID_OPR_IN("RetrieveValue", "ETree/Value/ETDistinctValueStore");
    }
    return m_table->RetrieveData(0, io_request.GetSqlData(), io_request.GetOffset(), io_request.GetMaxSize());
}

void ETDistinctValueStore::Reset()
{
    // Back to idle, where both WriteData and RetrieveValue throw until a cell is appended or a
    // move is made.
    m_state = STATE_IDLE;
    m_table->CloseCursor();
    m_isSorted = false;
}

} // namespace SQLEngine
} // namespace Varav
