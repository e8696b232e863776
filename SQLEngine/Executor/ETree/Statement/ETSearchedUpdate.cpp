/*
 * Runs an UPDATE over the rows of one target that satisfy a condition, writing one value for each
 * SET clause. A value is either held, meaning read completely into memory before it is written, or
 * streamed to the table piece by piece after the held ones. The constructor makes one data request
 * per assigned column, shared by reading and writing, and sorts the clauses into the two groups. A
 * run opens the clauses, then either updates rows during a single walk or computes rows and values
 * in one walk and writes them in a second. The clauses are closed on success and on failure.
 */
#include "SQLEngine/Executor/ETree/Statement/ETSearchedUpdate.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Statement/ETDmlUtils.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <set>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETSearchedUpdateDetail
{

// Collects the target's columns that the value reads. False when the value reads anything else
// (another relation, a sub-query), whose answer may change with the target's writes.
bool CollectReads(ETNode* in_node, ETRelationalExpr* in_target, std::set<uint16_t>& io_columns)
{
    if (in_node->IsRelationalExpr())
    {
        return false;
    }
    if (ET_NT_COLUMN_REF == in_node->GetNodeType())
    {
        const ETColumnRef* ref = static_cast<ETValueExpr*>(in_node)->GetAsColumnRef();
        // A reference to another operator's column counts as reading beyond the target, even
        // though it is a plain column reference.
        if (ref->GetOperator() != in_target)
        {
            return false;
        }
        io_columns.insert(ref->GetColumnNumber());
        return true;
    }
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        ETNode* child = in_node->GetChild(i);
        // Child slots may be null and are passed over; one child that reads elsewhere settles the
        // answer for the whole value.
        if ((nullptr != child) && !CollectReads(child, in_target, io_columns))
        {
            return false;
        }
    }
    return true;
}

} // namespace ETSearchedUpdateDetail

// m_requests is indexed by target column and stays null for columns that are not assigned, while
// m_isLong, m_isHeld and m_held are indexed by clause. Mixing the two indexes up would pair a
// value with the wrong buffer.
ETSearchedUpdate::ETSearchedUpdate(AutoPtr<ETUpdatableRelationalExpr> in_target,
                                   AutoPtr<DSI::IColumns> in_columns, AutoPtr<ETSetClauseList> in_setClauses,
                                   AutoPtr<ETBooleanExpr> in_condition,
                                   const std::atomic<bool>* in_isCanceled, bool in_decidesFirst)
    : ETBinaryExprT(std::move(in_target), std::move(in_setClauses)), m_condition(std::move(in_condition)),
      m_rowCount(DSIExtResultSet::UNKNOWN_DML_ROW_COUNT), m_isBatchStarted(false),
      m_isCanceled(in_isCanceled), m_decidesFirst(in_decidesFirst)
{
    if (m_condition.IsNull() || in_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETSearchedUpdate");
    }
    const uint16_t columnCount = in_columns->GetColumnCount();
    m_requests.DeleteResize(columnCount);
    ETSetClauseList* clauses = GetRightOperand();
    const uint32_t clauseCount = clauses->GetChildCount();
    for (uint32_t i = 0; i < clauseCount; ++i)
    {
        const uint16_t column = clauses->GetColumnIndex(i);
        // A column assigned twice is caught here, because the first clause already made its
        // request. With 3 columns, index 2 is the last one accepted.
        if ((column >= columnCount) || (nullptr != m_requests[column]))
        {
            SETHROW_INVALID_ARG_IN("ETree/Statement/ETSearchedUpdate");
        }
        SqlTypeMetadata* metadata = in_columns->GetColumn(column)->GetMetadata();
        m_requests[column] = ETDmlUtils::MakeRequest(metadata);
        m_isLong.push_back(ETDmlUtils::IsLongType(metadata));
    }
    // One slot per clause, reused from row to row by UpdateCurrentRow.
    m_held.resize(clauseCount);
    // Has to come last: it relies on m_isLong being filled for every clause.
    ChooseHeldClauses();
}

ETSearchedUpdate::~ETSearchedUpdate()
{
    try
    {
        // The batch must end while this class still exists, since EndExecution calls back into
        // DoEndExecution, and while the target can still be used.
        EndExecution();
    }
    catch (...)
    {
        // A failing end of the batch must not escape a destructor.
    }
    ReleaseChild(m_condition);
}

// Decides which clauses are held. Values that are not long stay held; a long one is streamed only
// if no write made before or during its reading can change it. Take two long columns 0 and 1 with
// SET 0 = 1, 1 = 0. In the first pass clause 0 passes, but clause 1 reads column 0, already
// written, and becomes held. In the second pass column 1 counts as written early, so clause 0
// becomes held too. The third pass changes nothing.
void ETSearchedUpdate::ChooseHeldClauses()
{
    ETSetClauseList* clauses = GetRightOperand();
    const uint32_t clauseCount = clauses->GetChildCount();
    m_isHeld.assign(clauseCount, true);

    // What each long value reads; a value that reads beyond the target is always held.
    std::vector<std::set<uint16_t>> reads(clauseCount);
    for (uint32_t i = 0; i < clauseCount; ++i)
    {
        if (m_isLong[i])
        {
            // When CollectReads gives up, reads[i] may contain only part of the columns. That does
            // no harm, because the loops below never look at the reads of a held clause.
            m_isHeld[i] =
                !ETSearchedUpdateDetail::CollectReads(clauses->GetElement(i), GetLeftOperand(), reads[i]);
        }
    }

    // Held values are all written before the first streamed one; streamed ones follow in list
    // order. A streamed value must read no column written before it, nor its own (it is being
    // overwritten while it is read). Holding one more value can only add to what is written
    // early, so repeat until nothing changes.
    bool changed = true;
    // This ends because a clause only ever goes from streamed to held, and a pass that changes
    // nothing is the last one.
    while (changed)
    {
        changed = false;
        std::set<uint16_t> written;
        for (uint32_t i = 0; i < clauseCount; ++i)
        {
            if (m_isHeld[i])
            {
                written.insert(clauses->GetColumnIndex(i));
            }
        }
        for (uint32_t i = 0; i < clauseCount; ++i)
        {
            if (m_isHeld[i])
            {
                continue;
            }
            // The clause's own column goes in before the test, so a value that reads the column it
            // assigns, as in SET doc = doc || 'x', is found and held.
            written.insert(clauses->GetColumnIndex(i));
            for (uint16_t column : reads[i])
            {
                if (0 != written.count(column))
                {
                    m_isHeld[i] = true;
                    changed = true;
                    break;
                }
            }
        }
    }
}

void ETSearchedUpdate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedUpdate(this);
}

varav_wstring ETSearchedUpdate::GetLogString() const
{
    return varav_wstring("ETSearchedUpdate");
}

ETNode* ETSearchedUpdate::GetChild(uint32_t in_index) const
{
    // The condition is added as a third child behind the base class's two, the target at 0 and the
    // SET clauses at 1.
    if (2 == in_index)
    {
        return m_condition.Get();
    }
    if (2 < in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETSearchedUpdate");
    }
    return ETBinaryExprT::GetChild(in_index);
}

void ETSearchedUpdate::DoBeginExecution(uint32_t)
{
    ETDmlUtils::StartBatch(*GetLeftOperand(), DSIExtResultSet::DML_UPDATE,
                           DSIExtResultSet::UNKNOWN_DML_ROW_COUNT, m_isBatchStarted);
}

void ETSearchedUpdate::DoExecuteCurrentParamSet()
{
    ETUpdatableRelationalExpr* target = GetLeftOperand();
    ETSetClauseList* clauses = GetRightOperand();
    // The target is walked anew for each parameter set.
    target->Reset();
    try
    {
        // Inside: values whose opening fails part-way are closed too.
        clauses->Open();
        if (m_decidesFirst)
        {
            UpdateDecidedRows();
        }
        else
        {
            ETDmlUtils::ForEachMatchingRow(*target, *m_condition, m_isCanceled, m_rowCount,
                                           [this]() { UpdateCurrentRow(); });
        }
    }
    catch (...)
    {
        clauses->Close();
        throw;
    }
    clauses->Close();
}

// Holds the values of all matching rows in memory at once, long ones included, so memory grows
// with the number of matches. The choice between held and streamed is not consulted here: nothing
// can be streamed when writing waits for the end of the first walk.
void ETSearchedUpdate::UpdateDecidedRows()
{
    ETUpdatableRelationalExpr* target = GetLeftOperand();
    const uint32_t clauseCount = GetRightOperand()->GetChildCount();
    // The first walk decides the rows and computes all their values, the second writes them:
    // neither the condition nor a value sees a row the statement has changed.
    std::vector<uint64_t> places;
    std::vector<std::vector<HeldValue>> rows;
    ETDmlUtils::FindMatchingRows(*target, *m_condition, m_isCanceled, places,
                                 [this, &rows, clauseCount]()
                                 {
                                     // One entry is added per match, in step with places, so that
                                     // rows[k] has the values for the row at places[k]. The second
                                     // walk relies on this when it indexes rows by in_found.
                                     rows.emplace_back(clauseCount);
                                     for (uint32_t i = 0; i < clauseCount; ++i)
                                     {
                                         ReadHeldValue(i, rows.back()[i]);
                                     }
                                 });
    target->Reset();
    ETDmlUtils::ForEachFoundRow(*target, places, m_isCanceled, m_rowCount,
                                [this, target, &rows, clauseCount](size_t in_found)
                                {
                                    target->OnStartRowUpdate();
                                    for (uint32_t i = 0; i < clauseCount; ++i)
                                    {
                                        WriteHeldValue(i, rows[in_found][i]);
                                    }
                                    // Reached only when every clause was written.
                                    target->OnFinishRowUpdate();
                                    // Swapping with an empty vector gives the row's memory back at
                                    // once; clear() would keep the capacity until the whole
                                    // statement had finished.
                                    std::vector<HeldValue>().swap(rows[in_found]);
                                });
}

// Updates the row the target stands on in three passes: read the held values, write them, then
// stream the rest. With a = 1 and b = 2, SET a = b, b = a first reads 2 and 1 and then writes
// them, so the columns swap; writing a before reading b's new value would leave both at 2.
void ETSearchedUpdate::UpdateCurrentRow()
{
    ETUpdatableRelationalExpr* target = GetLeftOperand();
    ETSetClauseList* clauses = GetRightOperand();
    const uint32_t clauseCount = clauses->GetChildCount();
    target->OnStartRowUpdate();

    // Every held value is read before anything of the row is written.
    for (uint32_t i = 0; i < clauseCount; ++i)
    {
        if (m_isHeld[i])
        {
            ReadHeldValue(i, m_held[i]);
        }
    }
    for (uint32_t i = 0; i < clauseCount; ++i)
    {
        if (m_isHeld[i])
        {
            WriteHeldValue(i, m_held[i]);
        }
    }
    for (uint32_t i = 0; i < clauseCount; ++i)
    {
        if (!m_isHeld[i])
        {
            // Streamed last, in list order, which is the order ChooseHeldClauses assumed when it
            // allowed the value to be streamed.
            ETDmlUtils::CopyValue(
                *target, clauses->GetColumnIndex(i), *m_requests[clauses->GetColumnIndex(i)],
                [clauses, i](ETDataRequest& io_request) { return clauses->RetrieveData(i, io_request); }, -2,
                static_cast<int32_t>(i) + 1);
        }
    }
    // Reached only when every clause was written: a row left unfinished is dropped by the table.
    target->OnFinishRowUpdate();
}

// Reads one clause's value piece by piece until RetrieveData reports that no more follows, moving
// the offset on by the length received. If a 10-byte value arrives in pieces of 4, 4 and 2 bytes,
// the offsets asked for are 0, 4 and 8. The bytes are copied out each time because the next piece
// lands in the same request buffer.
void ETSearchedUpdate::ReadHeldValue(uint32_t in_clause, HeldValue& out_held)
{
    ETSetClauseList* clauses = GetRightOperand();
    ETDataRequest& request = *m_requests[clauses->GetColumnIndex(in_clause)];
    out_held.m_pieces.clear();
    out_held.m_isDefault = false;
    out_held.m_isNull = false;
    // The request is reused from row to row, so a null or default mark left by an earlier row must
    // be cleared or it could be taken for this value's.
    request.GetSqlData()->SetNull(false);
    request.SetDefault(false);
    int32_t offset = 0;
    bool more = true;
    while (more)
    {
        request.SetOffset(offset);
        more = clauses->RetrieveData(in_clause, request);
        // A default has no data: the pieces stay empty and only the flag tells WriteHeldValue what
        // to do.
        if (request.IsDefault())
        {
            out_held.m_isDefault = true;
            return;
        }
        SqlData* data = request.GetSqlData();
        out_held.m_isNull = data->IsNull();
        const uint32_t length = out_held.m_isNull ? 0 : data->GetLength();
        // Null and zero-length values still add one empty piece, so that the loop in
        // WriteHeldValue runs once and the column does get written.
        out_held.m_pieces.emplace_back(static_cast<const char*>(data->GetBuffer()), length);
        offset += static_cast<int32_t>(length);
    }
}

// Replays the pieces at the offsets they were read from. A piece fits the request's buffer because
// it was copied out of that same column's buffer.
void ETSearchedUpdate::WriteHeldValue(uint32_t in_clause, const HeldValue& in_held)
{
    ETUpdatableRelationalExpr* target = GetLeftOperand();
    const uint16_t column = GetRightOperand()->GetColumnIndex(in_clause);
    // Errors name the clause by its one-based position in the SET list, not by its column index:
    // clause 0 is reported as 1.
    const int32_t errorColumn = static_cast<int32_t>(in_clause) + 1;
    if (in_held.m_isDefault)
    {
        if (target->WriteData(column, nullptr, 0, true))
        {
            ETDmlUtils::ThrowTruncation(-2, errorColumn);
        }
        return;
    }
    SqlData* data = m_requests[column]->GetSqlData();
    int32_t offset = 0;
    for (const std::string& piece : in_held.m_pieces)
    {
        data->SetNull(in_held.m_isNull);
        if (!in_held.m_isNull)
        {
            data->SetLength(static_cast<uint32_t>(piece.size()));
            if (!piece.empty())
            {
                std::memcpy(data->GetBuffer(), piece.data(), piece.size());
            }
        }
        // WriteData returning true means the value did not fit, which is an error here and leaves
        // the row unfinished.
        if (target->WriteData(column, data, offset, false))
        {
            ETDmlUtils::ThrowTruncation(-2, errorColumn);
        }
        offset += static_cast<int32_t>(piece.size());
    }
}

void ETSearchedUpdate::DoEndExecution()
{
    ETDmlUtils::FinishBatch(*GetLeftOperand(), m_isBatchStarted);
}

} // namespace SQLEngine
} // namespace Varav
