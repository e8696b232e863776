/*
 * Couples a temporary table with an index that maps key values to row numbers. SetIndexToCreate
 * picks a hash index or an ordered one; then, for each row, AppendRow opens a key, WriteIndexData
 * fills its columns, and the next AppendRow or OnFinishedInsertion puts the key into the index.
 * After that, Seek and Move take row numbers from the index and position the table on them. The
 * hash path reuses a single row key, while the ordered path builds a new key per row and hands it
 * to the index.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETIndexedTemporaryTable.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/Indexes/ETHashIndex.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "SQLEngine/TemporaryTable/Indexes/ETTemporaryIndexFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexedTemporaryTableUnit
{

const char PATH[] = "TemporaryTable/Indexes/ETIndexedTemporaryTable";

// Frees the segments and their bytes.
void DropSegments(std::vector<DSIExtIndexKey::Segment>* in_segments)
{
    if (nullptr != in_segments)
    {
        // The local key takes over the vector and releases it on leaving the scope.
        DSIExtIndexKey owner(in_segments);
    }
}

} // namespace ETIndexedTemporaryTableUnit

ETIndexedTemporaryTable::ETIndexedTemporaryTable(AutoPtr<DSI::TemporaryTableInfo> in_info,
                                                 ETRelationalExpr* in_source, uint8_t in_bytesPerChar,
                                                 uint32_t in_blockSize, DSI::ISwapAssistant* in_assistant)
    : ETTemporaryTable(std::move(in_info), in_source, in_bytesPerChar, in_blockSize, 1, in_assistant),
      m_pendingSegments(nullptr), m_keyColumnCount(0), m_currentRowNumber(0), m_hashIndex(nullptr),
      m_isRowKeyPending(false), m_isRowKeyMade(false)
{
}

ETIndexedTemporaryTable::~ETIndexedTemporaryTable()
{
    ETIndexedTemporaryTableUnit::DropSegments(m_pendingSegments);
    m_currentKey.Clear();
    m_rowKey.Clear();
    // This is a second, non-owning pointer to the object in m_index, so it is cleared and not
    // deleted.
    m_hashIndex = nullptr;
    m_index.Clear();
}

// Replaces the index and drops the key state of the previous one. The returned comparator belongs
// to the new index, so the pointer must not be deleted by the caller or used after the index is
// gone.
ETIndexComparator* ETIndexedTemporaryTable::SetIndexToCreate(
    const std::vector<SqlTypeMetadata*>& in_types, const std::vector<DSI::DSIColumnMetadata*>& in_columns,
    DSIExtCustomBehaviorProvider* in_provider, bool in_equalitySeeksOnly)
{
    // The comparator first: a type without comparator leaves the table as it was.
    AutoPtr<ETIndexComparator> comparator(new ETIndexComparator(in_types, in_columns, in_provider));
    ETIndexComparator* result = comparator.Get();
    AutoPtr<ITemporaryIndex> index;
    ETHashIndex* hashIndex = nullptr;
    // A hash index keeps no key order, so it is chosen just when the caller promises equality
    // seeks and the key types can be hashed; otherwise the ordered index is used.
    if (in_equalitySeeksOnly && ETHashIndex::CanHash(in_types, in_columns, in_provider))
    {
        hashIndex = new ETHashIndex(in_types, in_columns, in_provider);
        index = AutoPtr<ITemporaryIndex>(hashIndex);
    }
    else
    {
        index = ETTemporaryIndexFactory::CreateIndexImpl();
    }
    index->SetKeyComparator(std::move(comparator));
    // Cleared before m_index is replaced, so that it does not point at the old index while that is
    // being destroyed.
    m_hashIndex = nullptr;
    m_index = std::move(index);
    m_hashIndex = hashIndex;
    m_keyColumnCount = static_cast<uint32_t>(in_types.size());
    ETIndexedTemporaryTableUnit::DropSegments(m_pendingSegments);
    m_pendingSegments = nullptr;
    m_currentKey.Clear();
    m_rowKey.Clear();
    m_isRowKeyPending = false;
    if (nullptr != m_hashIndex)
    {
        // One key serves all rows of the hash path. Its segments start as NULL with capacity 0,
        // and the capacities are kept per column from row to row.
        m_rowKey = AutoPtr<DSIExtIndexKey>(new DSIExtIndexKey(new std::vector<DSIExtIndexKey::Segment>(
            m_keyColumnCount, DSIExtIndexKey::Segment(static_cast<unsigned char*>(nullptr), 0))));
        m_rowKeyCapacities.assign(m_keyColumnCount, 0);
        m_rowKeyWritten.assign(m_keyColumnCount, false);
    }
    return result;
}

// Files the key of the previous row before the new row is added, because InsertIndexKey takes the
// last row as the key's owner. With 3 rows in the table, the waiting key goes in for row 2 and
// only then is row 3 appended; the reverse order would file it under row 3.
void ETIndexedTemporaryTable::AppendRow(bool in_makeCurrent)
{
    if (nullptr != m_hashIndex)
    {
        if (m_isRowKeyPending)
        {
            InsertIndexKey();
        }
        m_rowKeyWritten.assign(m_keyColumnCount, false);
        m_isRowKeyPending = true;
        m_isRowKeyMade = false;
    }
    else if (!m_index.IsNull())
    {
        InsertIndexKey();
        // A new vector with all columns NULL, so a column that is not written for this row is
        // indexed as NULL.
        m_pendingSegments = new std::vector<DSIExtIndexKey::Segment>(
            m_keyColumnCount, DSIExtIndexKey::Segment(static_cast<unsigned char*>(nullptr), 0));
    }
    ETTemporaryTable::AppendRow(in_makeCurrent);
    if (in_makeCurrent)
    {
        m_currentRowNumber = GetRowCount() - 1;
    }
}

bool ETIndexedTemporaryTable::MoveToRowNumber(uint64_t in_row)
{
    if (!MoveAbsolute(in_row))
    {
        return false;
    }
    // Set after the move succeeded, so a failed move keeps the old number.
    m_currentRowNumber = in_row;
    return true;
}

// Sets one key column of the row opened by the last AppendRow. Both paths refuse the call once
// GetCurrentKey has made the key, since a later change could differ from what its caller has seen.
// A null pointer and a NULL value are treated alike.
void ETIndexedTemporaryTable::WriteIndexData(uint16_t in_position, SqlData* in_value)
{
    if (in_position >= m_keyColumnCount)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTemporaryTableUnit::PATH);
    }
    if (nullptr != m_hashIndex)
    {
        if (!m_isRowKeyPending || m_isRowKeyMade)
        {
            // No row is being written, or its key was already made.
            SETHROW_INVALID_OPR_IN("WriteIndexData", ETIndexedTemporaryTableUnit::PATH);
        }
        const bool isNull = (nullptr == in_value) || in_value->IsNull();
        m_rowKey->SetSegment(in_position,
                             isNull ? nullptr : static_cast<const unsigned char*>(in_value->GetBuffer()),
                             isNull ? 0 : in_value->GetLength(), m_rowKeyCapacities[in_position]);
        m_rowKeyWritten[in_position] = true;
        return;
    }
    if (nullptr == m_pendingSegments)
    {
        // No row is being written, or its key was already made.
        SETHROW_INVALID_OPR_IN("WriteIndexData", ETIndexedTemporaryTableUnit::PATH);
    }
    DSIExtIndexKey::Segment& segment = (*m_pendingSegments)[in_position];
    unsigned char* bytes = nullptr;
    uint32_t length = 0;
    if ((nullptr != in_value) && !in_value->IsNull())
    {
        length = in_value->GetLength();
        // Allocated before the old bytes are freed, so a failed allocation leaves the segment
        // intact. For length 0 this still yields a non-null pointer, which keeps an empty value
        // apart from NULL.
        bytes = new unsigned char[length];
        if (0 != length)
        {
            std::memcpy(bytes, in_value->GetBuffer(), length);
        }
    }
    // Writing the same position twice for one row replaces the first value.
    delete[] segment.first;
    segment.first = bytes;
    segment.second = length;
}

// The reused key still holds the previous row's values, so columns not written for this row are
// set to NULL. Without this, a row that skips a column would be indexed under its predecessor's
// value.
DSIExtIndexKey* ETIndexedTemporaryTable::CompleteRowKey()
{
    for (uint16_t i = 0; i < m_keyColumnCount; ++i)
    {
        if (!m_rowKeyWritten[i])
        {
            m_rowKey->SetSegment(i, nullptr, 0, m_rowKeyCapacities[i]);
            m_rowKeyWritten[i] = true;
        }
    }
    return m_rowKey.Get();
}

// Closes the key of the current row and returns it, or null when no row key is open. The table or
// its index keeps ownership. In the hash path the same object is refilled for the next row, so the
// contents are good until then.
DSIExtIndexKey* ETIndexedTemporaryTable::GetCurrentKey()
{
    if (nullptr != m_hashIndex)
    {
        if (!m_isRowKeyPending)
        {
            return nullptr;
        }
        m_isRowKeyMade = true;
        return CompleteRowKey();
    }
    if (m_currentKey.IsNull() && (nullptr != m_pendingSegments))
    {
        m_currentKey = AutoPtr<DSIExtIndexKey>(new DSIExtIndexKey(m_pendingSegments));
        // The key owns the segments now; clearing the pointer prevents a double free and makes
        // WriteIndexData refuse further writes.
        m_pendingSegments = nullptr;
    }
    return m_currentKey.Get();
}

void ETIndexedTemporaryTable::InsertIndexKey()
{
    // On the first AppendRow there is no earlier row whose key could be filed.
    if (0 == GetRowCount())
    {
        return;
    }
    if (nullptr != m_hashIndex)
    {
        const uint64_t row = GetRowCount() - 1;
        if (row > UINT32_MAX)
        {
            SETHROW_INVALID_OPR_IN("InsertIndexKey", ETIndexedTemporaryTableUnit::PATH);
        }
        m_hashIndex->InsertKey(*CompleteRowKey(), static_cast<uint32_t>(row));
        // Marks the key as filed, so OnFinishedInsertion does not insert it a second time.
        m_isRowKeyPending = false;
        return;
    }
    GetCurrentKey();
    // Moving the key out empties m_currentKey, so the next row gets its own key. A repeated call
    // finds nothing here and returns.
    AutoPtr<DSIExtIndexKey> key(std::move(m_currentKey));
    if (key.IsNull())
    {
        return;
    }
    const uint64_t row = GetRowCount() - 1;
    if (row > UINT32_MAX)
    {
        // Row numbers of the index are 32-bit.
        SETHROW_INVALID_OPR_IN("InsertIndexKey", ETIndexedTemporaryTableUnit::PATH);
    }
    m_index->Insert(std::move(key), static_cast<uint32_t>(row));
}

void ETIndexedTemporaryTable::OnFinishedInsertion()
{
    if (!m_index.IsNull())
    {
        if ((nullptr == m_hashIndex) || m_isRowKeyPending)
        {
            // The last row has no following AppendRow to file its key, so that happens here,
            // before the index is told that insertion has ended.
            InsertIndexKey();
        }
        m_index->OnFinishedInsertion();
    }
}

// Returns false without an index, when the index finds no row, or when the table cannot move to
// the row found.
bool ETIndexedTemporaryTable::Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType)
{
    uint32_t row = 0;
    if (m_index.IsNull() || !m_index->Seek(in_key, in_seekType, row))
    {
        return false;
    }
    return MoveToRowNumber(row);
}

bool ETIndexedTemporaryTable::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    // Without an index this is an ordinary table move. With one, the next row comes from the
    // index, following the last Seek or step, and the direction and offset are not consulted.
    if (m_index.IsNull())
    {
        const bool moved = ETTemporaryTable::Move(in_direction, in_offset);
        if (moved)
        {
            m_currentRowNumber = GetCurrentRow();
        }
        return moved;
    }
    uint32_t row = 0;
    if (!m_index->Next(row))
    {
        return false;
    }
    return MoveToRowNumber(row);
}

} // namespace SQLEngine
} // namespace Varav
