/*
 * Inserts the rows of a source relation into a target table. The constructor maps table columns to
 * source columns once; DoBeginExecution opens the target and starts a batch,
 * DoExecuteCurrentParamSet walks the source for one parameter set, and DoEndExecution finishes the
 * batch. InsertCurrentRow writes the table's columns in table order, from the source or as a
 * default. m_requests and m_sourceColumns are both indexed by table column and carry that mapping.
 */
#include "SQLEngine/Executor/ETree/Statement/ETInsert.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/Executor/ETree/Statement/ETDmlUtils.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETInsert::ETInsert(AutoPtr<ETTable> in_target, AutoPtr<DSI::IColumns> in_tableColumns,
                   AutoPtr<ETValueList> in_insertColumns, AutoPtr<ETRelationalExpr> in_source,
                   const std::atomic<bool>& in_isCanceled)
    : ETBinaryExprT(std::move(in_target), std::move(in_source)), m_insertColumns(std::move(in_insertColumns)),
      m_tableColumns(std::move(in_tableColumns)), m_rowCount(DSIExtResultSet::UNKNOWN_DML_ROW_COUNT),
      m_isBatchStarted(false), m_isCanceled(in_isCanceled)
{
    if (m_tableColumns.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETInsert");
    }
    const uint16_t columnCount = m_tableColumns->GetColumnCount();
    m_requests.DeleteResize(columnCount);
    m_sourceColumns.assign(columnCount, 0);

    std::vector<uint16_t> targets;
    // A missing or empty column list means all table columns in their own order.
    const uint32_t listed = m_insertColumns.IsNull() ? 0 : m_insertColumns->GetChildCount();
    if (0 < listed)
    {
        for (uint32_t j = 0; j < listed; ++j)
        {
            targets.push_back(m_insertColumns->GetItem(j)->GetAsColumnRef()->GetColumnNumber());
        }
    }
    else
    {
        for (uint16_t c = 0; c < columnCount; ++c)
        {
            targets.push_back(c);
        }
    }
    for (size_t j = 0; j < targets.size(); ++j)
    {
        const uint16_t column = targets[j];
        // A slot already filled means that the column was listed twice, which is refused like a
        // number out of range.
        if ((column >= columnCount) || (nullptr != m_requests[column]))
        {
            SETHROW_INVALID_ARG_IN("ETree/Statement/ETInsert");
        }
        m_requests[column] = ETDmlUtils::MakeRequest(m_tableColumns->GetColumn(column)->GetMetadata());
        // With three table columns and the list (2, 0), column 2 reads source column 0 and column
        // 0 reads source column 1. Column 1 keeps a null request, which later marks it for its
        // default.
        m_sourceColumns[column] = static_cast<uint16_t>(j);
    }
}

ETInsert::~ETInsert()
{
    try
    {
        EndExecution();
    }
    catch (...)
    {
        // A failing end of the batch must not escape a destructor.
    }
    if (!m_insertColumns.IsNull())
    {
        ReleaseChild(m_insertColumns);
    }
}

void ETInsert::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitInsert(this);
}

varav_wstring ETInsert::GetLogString() const
{
    return varav_wstring("ETInsert");
}

uint32_t ETInsert::GetChildCount() const
{
    return m_insertColumns.IsNull() ? 2 : 3;
}

ETNode* ETInsert::GetChild(uint32_t in_index) const
{
    // The column list is child 2 only when there is one; 0 and 1 are the target and the source.
    if ((2 == in_index) && !m_insertColumns.IsNull())
    {
        return m_insertColumns.Get();
    }
    if (2 <= in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETInsert");
    }
    return ETBinaryExprT::GetChild(in_index);
}

uint32_t ETInsert::GetNumRowsToBeInserted(uint32_t in_numParamSets)
{
    const uint64_t rows = GetRightOperand()->GetRowCount();
    // No parameter sets count as one, which also keeps the division below from dividing by zero.
    const uint32_t sets = (0 == in_numParamSets) ? 1 : in_numParamSets;
    // Dividing the marker by the sets bounds the rows before they are multiplied, so the product
    // fits in 32 bits and stays below the marker. Too many rows, or an unknown number, are
    // announced as unknown.
    if ((ETRelationalExpr::ROW_COUNT_UNKNOWN == rows) ||
        (rows >= static_cast<uint64_t>(DSIExtResultSet::UNKNOWN_DML_ROW_COUNT / sets)))
    {
        return DSIExtResultSet::UNKNOWN_DML_ROW_COUNT;
    }
    return static_cast<uint32_t>(rows) * sets;
}

void ETInsert::DoBeginExecution(uint32_t in_numParamSets)
{
    if (!m_insertColumns.IsNull())
    {
        m_insertColumns->Open();
    }
    ETDmlUtils::StartBatch(*GetLeftOperand(), DSIExtResultSet::DML_INSERT,
                           GetNumRowsToBeInserted(in_numParamSets), m_isBatchStarted);
}

void ETInsert::DoExecuteCurrentParamSet()
{
    ETRelationalExpr* source = GetRightOperand();
    m_rowCount = 0;
    // The target stays open with its batch across parameter sets and is only reset, while the
    // source is opened and closed for each set.
    GetLeftOperand()->Reset();
    try
    {
        // Inside: a source whose opening fails part-way (rows grouped or sorted as it opens) is
        // closed as one that fails while it moves, so that its tables start from nothing next time.
        source->Open(DSI::DSI_FORWARD_ONLY);
        const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
        while (true)
        {
            // Checked before each move, so a cancellation takes effect between rows and not within
            // one.
            ETCancelCheck::Check(m_isCanceled);
            if (!source->Move(next))
            {
                break;
            }
            InsertCurrentRow();
            // Counted only once the row is finished, so after an error m_rowCount holds the rows
            // completed in this set.
            ++m_rowCount;
        }
    }
    catch (...)
    {
        source->Close();
        throw;
    }
    source->Close();
}

void ETInsert::InsertCurrentRow()
{
    ETTable* target = GetLeftOperand();
    ETRelationalExpr* source = GetRightOperand();
    target->AppendRow();
    const uint16_t columnCount = static_cast<uint16_t>(m_requests.size());
    for (uint16_t column = 0; column < columnCount; ++column)
    {
        ETDataRequest* request = m_requests[column];
        if (nullptr == request)
        {
            // A default that does not fit its column is as much an error as a value that does
            // not: the row is not finished.
            if (target->WriteData(column, nullptr, 0, true))
            {
                ETDmlUtils::ThrowTruncation(-1, static_cast<int32_t>(column) + 1);
            }
            continue;
        }
        const uint16_t sourceColumn = m_sourceColumns[column];
        // The lambda binds the source column, so that the copy can fetch the value through the
        // request. Errors carry -1 for the row and the column's position in the source, counted
        // from 1.
        ETDmlUtils::CopyValue(
            *target, column, *request, [source, sourceColumn](ETDataRequest& io_request)
            { return source->RetrieveData(sourceColumn, io_request); }, -1,
            static_cast<int32_t>(sourceColumn) + 1);
    }
    // Reached only when every column was written: a row left unfinished is dropped by the table.
    target->OnFinishRowUpdate();
}

void ETInsert::DoEndExecution()
{
    ETTable* target = GetLeftOperand();
    if (m_isBatchStarted)
    {
        // Cleared before the call, so that if finishing throws, a later DoEndExecution does not
        // finish the batch twice.
        m_isBatchStarted = false;
        target->OnFinishDMLBatch();
    }
    if (!m_insertColumns.IsNull())
    {
        m_insertColumns->Close();
    }
    target->Close();
}

} // namespace SQLEngine
} // namespace Varav
