#include "SQLEngine/TemporaryTable/Indexes/ETIndexedTemporaryTable.h"

#include "SQLEngine/DSIExt/SEThrow.h"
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
        DSIExtIndexKey owner(in_segments);
    }
}

} // namespace ETIndexedTemporaryTableUnit

ETIndexedTemporaryTable::ETIndexedTemporaryTable(AutoPtr<DSI::TemporaryTableInfo> in_info,
                                                 ETRelationalExpr* in_source, uint8_t in_bytesPerChar,
                                                 uint32_t in_blockSize, DSI::ISwapAssistant* in_assistant)
    : ETTemporaryTable(std::move(in_info), in_source, in_bytesPerChar, in_blockSize, 1, in_assistant),
      m_pendingSegments(nullptr), m_keyColumnCount(0), m_currentRowNumber(0)
{
}

ETIndexedTemporaryTable::~ETIndexedTemporaryTable()
{
    ETIndexedTemporaryTableUnit::DropSegments(m_pendingSegments);
    m_currentKey.Clear();
    m_index.Clear();
}

ETIndexComparator* ETIndexedTemporaryTable::SetIndexToCreate(const std::vector<SqlTypeMetadata*>& in_types,
                                                             const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                                                             DSIExtCustomBehaviorProvider* in_provider)
{
    // The comparator first: a type without comparator leaves the table as it was.
    AutoPtr<ETIndexComparator> comparator(new ETIndexComparator(in_types, in_columns, in_provider));
    ETIndexComparator* result = comparator.Get();
    AutoPtr<ITemporaryIndex> index = ETTemporaryIndexFactory::CreateIndexImpl();
    index->SetKeyComparator(std::move(comparator));
    m_index = std::move(index);
    m_keyColumnCount = static_cast<uint32_t>(in_types.size());
    ETIndexedTemporaryTableUnit::DropSegments(m_pendingSegments);
    m_pendingSegments = nullptr;
    m_currentKey.Clear();
    return result;
}

void ETIndexedTemporaryTable::AppendRow(bool in_makeCurrent)
{
    if (!m_index.IsNull())
    {
        InsertIndexKey();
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
    m_currentRowNumber = in_row;
    return true;
}

void ETIndexedTemporaryTable::WriteIndexData(uint16_t in_position, SqlData* in_value)
{
    if (in_position >= m_keyColumnCount)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedTemporaryTableUnit::PATH);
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
        bytes = new unsigned char[length];
        if (0 != length)
        {
            std::memcpy(bytes, in_value->GetBuffer(), length);
        }
    }
    delete[] segment.first;
    segment.first = bytes;
    segment.second = length;
}

DSIExtIndexKey* ETIndexedTemporaryTable::GetCurrentKey()
{
    if (m_currentKey.IsNull() && (nullptr != m_pendingSegments))
    {
        m_currentKey = AutoPtr<DSIExtIndexKey>(new DSIExtIndexKey(m_pendingSegments));
        m_pendingSegments = nullptr;
    }
    return m_currentKey.Get();
}

void ETIndexedTemporaryTable::InsertIndexKey()
{
    if (0 == GetRowCount())
    {
        return;
    }
    GetCurrentKey();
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
        InsertIndexKey();
        m_index->OnFinishedInsertion();
    }
}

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
