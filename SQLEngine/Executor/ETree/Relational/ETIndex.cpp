/*
 * Reads a table's rows and columns through an index, translating table column numbers into index
 * column numbers. An optional generator supplies the seek conditions; without one the index is
 * sought with no condition. The first move after Open performs the seek, and later moves step
 * through the index, going on to the generator's next condition when one runs out. Reset makes the
 * generator start over and seeks at once, since its condition may have changed. Moves go forward
 * only, and there are no bookmarks.
 */
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexDetail
{

const char PATH[] = "ETree/Relational/ETIndex";

} // namespace ETIndexDetail

ETIndex::ETIndex(SharedPtr<DSIExtResultSet> in_resultSet, AutoPtr<DSIExtIndex> in_index,
                 AutoPtr<ETSeekConditionGenerator> in_generator, bool in_isOuterJoin)
    : m_resultSet(in_resultSet), m_index(std::move(in_index)), m_generator(std::move(in_generator)),
      m_isOuterJoin(in_isOuterJoin), m_isOpen(false), m_isSeekDone(false), m_hasRow(false),
      m_isExhausted(false)
{
    if (m_resultSet.IsNull() || m_index.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    // Table columns the index does not carry keep the invalid number. For 4 table columns and the
    // entries 0 to 1 and 3 to 0, the map becomes 1, invalid, invalid, 0.
    m_columnMap.assign(m_resultSet->GetSelectColumns()->GetColumnCount(), SE_INVALID_COLUMN_NUMBER);
    const IUseableIndexMetadata* metadata = m_index->GetIndexMetadata();
    if (nullptr == metadata)
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    for (const std::pair<const uint16_t, uint16_t>& entry : metadata->GetColumnMap())
    {
        // A map naming a column the table does not have would write past the map.
        if (entry.first >= m_columnMap.size())
        {
            SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
        }
        m_columnMap[entry.first] = entry.second;
    }
}

ETIndex::~ETIndex()
{
    ReleaseChild(m_generator);
}

void ETIndex::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndex(this);
}

// The generator is the only child and may be absent, so callers must check this count before
// asking for child 0.
uint32_t ETIndex::GetChildCount() const
{
    return m_generator.IsNull() ? 0 : 1;
}

ETNode* ETIndex::GetChild(uint32_t in_index) const
{
    if ((0 != in_index) || m_generator.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    return m_generator.Get();
}

varav_wstring ETIndex::GetLogString() const
{
    return varav_wstring("ETIndex");
}

void ETIndex::Open(DSI::DSICursorType in_cursorType)
{
    if (DSI::DSI_FORWARD_ONLY != in_cursorType)
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    SECheckRowStackLeft();
    m_index->Open();
    if (!m_generator.IsNull())
    {
        m_generator->Open();
    }
    m_isOpen = true;
}

void ETIndex::Close()
{
    SECheckRowStackLeft();
    m_index->Close();
    if (!m_generator.IsNull())
    {
        m_generator->Close();
    }
    m_isOpen = false;
    // Makes the first move after reopening seek again, even if the generator reports an unchanged
    // condition.
    m_isSeekDone = false;
}

void ETIndex::Reset()
{
    // The index stands in for the table: the table hears the reset as a scan of it would make
    // it (a data change's parameter set starts there), and no row stays current.
    m_resultSet->Reset();
    // Cleared so that an outer join reads NULL until a move finds a row.
    m_hasRow = false;
    SeekAndReset();
}

DSI::IColumn* ETIndex::GetColumn(uint16_t in_column)
{
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    return GetColumns()->GetColumn(in_column);
}

DSI::IColumns* ETIndex::GetColumns()
{
    return m_resultSet->GetSelectColumns();
}

uint16_t ETIndex::GetColumnCount()
{
    return GetColumns()->GetColumnCount();
}

bool ETIndex::GetDataNeeded(uint16_t in_column)
{
    return m_resultSet->GetDataNeeded(in_column);
}

// May return SE_INVALID_COLUMN_NUMBER, which tells the caller that the index lacks the column;
// MapCarriedColumn turns that answer into an error.
uint16_t ETIndex::GetMappedColumnIndex(uint16_t in_column) const
{
    if (in_column >= m_columnMap.size())
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    return m_columnMap[in_column];
}

uint16_t ETIndex::MapCarriedColumn(uint16_t in_column) const
{
    const uint16_t indexColumn = GetMappedColumnIndex(in_column);
    // The index has no value for a column it does not carry; asking it for column 65535 would
    // leave the answer to chance.
    if (SE_INVALID_COLUMN_NUMBER == indexColumn)
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    return indexColumn;
}

bool ETIndex::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    // Mapped before the NULL case, so a column the index does not carry is an error even when
    // there is no row.
    const uint16_t indexColumn = MapCarriedColumn(in_column);
    // An outer join may read this side after its rows have run out; NULL then pads the row.
    if (m_isOuterJoin && !m_hasRow)
    {
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    return m_index->RetrieveData(indexColumn, io_request.GetSqlData(), io_request.GetOffset(),
                                 io_request.GetMaxSize());
}

bool ETIndex::DoMove(const ETMoveRequest& in_request)
{
    if (DSI::DSI_DIR_NEXT != in_request.m_direction)
    {
        SETHROW_INVALID_ARG_IN(ETIndexDetail::PATH);
    }
    return MoveToNextRow();
}

void ETIndex::GetBookmark(uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GetBookmark", ETIndexDetail::PATH);
}

bool ETIndex::GotoBookmark(const uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GotoBookmark", ETIndexDetail::PATH);
}

void ETIndex::AppendRow()
{
    SETHROW_INVALID_OPR_IN("AppendRow", ETIndexDetail::PATH);
}

// Data changes go to the index and not to m_resultSet, as do the notices around batches and rows
// below.
void ETIndex::DeleteRow()
{
    m_index->DeleteRow();
}

void ETIndex::OnFinishDMLBatch()
{
    m_index->OnFinishDMLBatch();
}

void ETIndex::OnFinishRowUpdate()
{
    m_index->OnFinishRowUpdate();
}

void ETIndex::OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount)
{
    m_index->OnStartDMLBatch(in_type, in_rowCount);
}

void ETIndex::OnStartRowUpdate()
{
    m_index->OnStartRowUpdate();
}

bool ETIndex::WriteData(uint16_t in_column, SqlData* in_data, int32_t in_offset, bool in_isDefault)
{
    return m_index->WriteData(MapCarriedColumn(in_column), in_data, in_offset, in_isDefault);
}

// Positions the index for the generator's current condition. The result says whether the rows may
// differ from those of the previous seek; ETIndexBookmarkSource passes it on from its own Reset.
bool ETIndex::Seek()
{
    if (m_generator.IsNull())
    {
        m_index->Seek(nullptr);
        return false;
    }
    switch (m_generator->GenerateSeekCondition())
    {
    case ET_SEEK_CONDITION_UNCHANGED:
        // Unchanged is only enough if a move has already sought; otherwise the index may not hold
        // the condition yet, and the code below seeks.
        if (m_isSeekDone)
        {
            // The index already holds this condition: rewind rather than seek again.
            m_index->Reset();
            return false;
        }
        m_isExhausted = false;
        m_index->Seek(m_generator->GetGeneratedSeekCondition());
        return true;
    case ET_SEEK_CONDITION_CHANGED:
        // Lifts the mark of an earlier condition without matches; otherwise MoveToNextRow would
        // keep reporting the end.
        m_isExhausted = false;
        m_index->Seek(m_generator->GetGeneratedSeekCondition());
        return true;
    case ET_SEEK_CONDITION_NO_MATCH:
    {
        // The index is left alone, as no row can match. Only the first such answer is a change: a
        // second one in a row again stands for an empty set, so it returns false.
        const bool wasExhausted = m_isExhausted;
        m_isExhausted = true;
        return !wasExhausted;
    }
    default:
        SETHROW_INVALID_OPR_IN("Seek", ETIndexDetail::PATH);
    }
}

bool ETIndex::SeekAndReset()
{
    if (m_generator.IsNull())
    {
        m_index->Reset();
        return false;
    }
    // The generator is reset before Seek asks it for a condition, so that the answer reflects the
    // new pass.
    m_generator->Reset();
    return Seek();
}

bool ETIndex::MoveToNextRow()
{
    // The seek waits for the first move, after Open has opened both the index and the generator.
    if (!m_isSeekDone)
    {
        Seek();
        m_isSeekDone = true;
    }
    // The index was not sought for a condition without matches and may still hold an earlier one,
    // whose rows must not be returned.
    if (m_isExhausted)
    {
        m_hasRow = false;
        return false;
    }
    m_hasRow = m_index->MoveToNextRow();
    // A generation of several conditions: each one's rows in turn.
    while (!m_hasRow && !m_generator.IsNull() && m_generator->NextSeekCondition())
    {
        // Conditions with 2, 0 and 1 rows give three successful moves: the loop passes over the
        // empty one within a single call.
        m_index->Seek(m_generator->GetGeneratedSeekCondition());
        m_hasRow = m_index->MoveToNextRow();
    }
    return m_hasRow;
}

// True warns that rows may come from several seeks one after another, so an order that holds
// within one seek need not hold across them.
bool ETIndex::MaySeekSeveralConditions() const
{
    return !m_generator.IsNull() && m_generator->MaySeekSeveralConditions();
}

} // namespace SQLEngine
} // namespace Varav
