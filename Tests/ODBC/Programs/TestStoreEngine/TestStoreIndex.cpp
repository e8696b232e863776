#include "TestStoreIndex.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/ETCharCellComparator.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETTrimCharCellComparator.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreIndex::TestStoreIndex(const TestStoreIndexMetadata& in_metadata, SharedPtr<DSIExtResultSet> in_owner,
                               SharedPtr<TestStoreTable> in_lookup, TestStoreSwitches in_switches,
                               bool in_canBeBookmarkSource, bool in_isBookmarkOrdered)
    : m_metadata(in_metadata), m_owner(std::move(in_owner)), m_lookup(std::move(in_lookup)),
      m_switches(std::move(in_switches)), m_canBeBookmarkSource(in_canBeBookmarkSource),
      m_isBookmarkOrdered(in_isBookmarkOrdered), m_isBuilt(false), m_builtVersion(0), m_next(0)
{
    if (m_lookup.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    std::memset(m_bookmark, 0, sizeof(m_bookmark));
    const TestStoreSeedTable& table = m_lookup->GetRows()->GetTable();
    for (size_t i = 0; i < m_metadata.GetTableColumns().size(); ++i)
    {
        const uint16_t column = m_metadata.GetTableColumns()[i];
        if (column >= table.columns.size())
        {
            SETHROW_INVALID_ARG();
        }
        const TestStoreSeedColumn& described = *table.columns[column];
        SqlTypeMetadata& type = *described.metadata.Get();
        // Keys compare under the column's own collation, as the engine compares its values.
        SharedPtr<DSI::ICollation> collation =
            m_lookup->GetSelectColumns()->GetColumn(column)->GetCollation();
        if (collation.IsNull())
        {
            collation = DSI::DSIColumnMetadata::GetDefaultCollation();
        }
        m_collations.push_back(collation);
        if ((SQL_CHAR == described.sqlType) || (SQL_WCHAR == described.sqlType))
        {
            // Fixed-length text compares without its padding.
            m_comparators.push_back(new ETTrimCharCellComparator(
                collation->CreateCollator(type.GetEncoding()), type.GetEncoding()));
        }
        else
        {
            m_comparators.push_back(ETKeySet::CreateCellComparator(type, collation.Get(), nullptr).Detach());
        }
        m_descending.push_back(SORT_DESCENDING == m_metadata.GetIndexColumns()[i]->GetSortOrder());
    }
}

TestStoreIndex::~TestStoreIndex() {}

void TestStoreIndex::Open()
{
    Build();
    m_result.clear();
    m_next = 0;
    m_tableBookmark = nullptr;
}

void TestStoreIndex::Close()
{
    m_entries.clear();
    m_isBuilt = false;
    m_result.clear();
    m_next = 0;
    m_tableBookmark = nullptr;
    m_lookup->CloseCursor();
}

SqlData& TestStoreIndex::ValueOf(const Entry& in_entry, uint16_t in_indexColumn) const
{
    return *(*in_entry.m_row)[m_metadata.GetTableColumns()[in_indexColumn]];
}

int32_t TestStoreIndex::CompareValues(uint16_t in_indexColumn, SqlData& in_left, SqlData& in_right) const
{
    if (in_left.IsNull() || in_right.IsNull())
    {
        return (in_left.IsNull() ? 0 : 1) - (in_right.IsNull() ? 0 : 1);
    }
    static const unsigned char kNothing = 0;
    const unsigned char* left =
        (0 == in_left.GetLength()) ? &kNothing : static_cast<const unsigned char*>(in_left.GetBuffer());
    const unsigned char* right =
        (0 == in_right.GetLength()) ? &kNothing : static_cast<const unsigned char*>(in_right.GetBuffer());
    return m_comparators[in_indexColumn]->Compare(left, in_left.GetLength(), right, in_right.GetLength());
}

int32_t TestStoreIndex::CompareToSegment(uint16_t in_indexColumn, SqlData& in_value,
                                         const DSIExtKeySegment& in_segment) const
{
    if (in_value.IsNull() || in_segment.IsNull())
    {
        return (in_value.IsNull() ? 0 : 1) - (in_segment.IsNull() ? 0 : 1);
    }
    static const unsigned char kNothing = 0;
    const unsigned char* value =
        (0 == in_value.GetLength()) ? &kNothing : static_cast<const unsigned char*>(in_value.GetBuffer());
    return m_comparators[in_indexColumn]->Compare(value, in_value.GetLength(), in_segment.m_data,
                                                  in_segment.m_length);
}

void TestStoreIndex::Build()
{
    const std::shared_ptr<TestStoreTableRows>& rows = m_lookup->GetRows();
    const uint64_t version = rows->GetVersion();
    if (m_isBuilt && (version == m_builtVersion))
    {
        return;
    }
    m_entries.clear();
    const uint64_t slots = rows->GetSlotCount();
    for (uint64_t slot = 0; slot < slots; ++slot)
    {
        TestStoreTableRows::Row row = rows->GetRow(slot);
        if (row)
        {
            m_entries.push_back(Entry{slot, std::move(row)});
        }
    }
    const uint16_t count = static_cast<uint16_t>(m_comparators.size());
    std::sort(m_entries.begin(), m_entries.end(),
              [this, count](const Entry& in_left, const Entry& in_right)
              {
                  for (uint16_t k = 0; k < count; ++k)
                  {
                      int32_t order = CompareValues(k, ValueOf(in_left, k), ValueOf(in_right, k));
                      if (0 != order)
                      {
                          return m_descending[k] ? (order > 0) : (order < 0);
                      }
                  }
                  return in_left.m_slot < in_right.m_slot;
              });
    m_isBuilt = true;
    m_builtVersion = version;
    m_result.clear();
    m_next = 0;
}

int32_t TestStoreIndex::ComparePrefix(const Entry& in_entry,
                                      const std::vector<DSIExtKeySegment>& in_segments) const
{
    for (uint16_t k = 0; k < in_segments.size(); ++k)
    {
        const int32_t order = CompareToSegment(k, ValueOf(in_entry, k), in_segments[k]);
        if (0 != order)
        {
            return m_descending[k] ? -order : order;
        }
    }
    return 0;
}

bool TestStoreIndex::MatchesLast(const Entry& in_entry, uint16_t in_indexColumn,
                                 const DSIExtColumnCondition& in_condition) const
{
    SqlData& value = ValueOf(in_entry, in_indexColumn);
    if (value.IsNull())
    {
        // No condition but equality holds for NULL.
        return false;
    }
    switch (in_condition.GetConditionType())
    {
    case DSIEXT_COLUMN_NOT_NULL:
        return true;
    case DSIEXT_COLUMN_RANGE:
    {
        const DSIExtColumnRangeCondition& range = *in_condition.GetAsColumnRange();
        if (DSIEXT_ENDPOINT_UNBOUNDED != range.GetMinimumType())
        {
            const DSIExtKeySegment minimum = range.GetMinimumSegment();
            if (minimum.IsNull())
            {
                return false;
            }
            const int32_t order = CompareToSegment(in_indexColumn, value, minimum);
            if ((order < 0) || ((0 == order) && (DSIEXT_ENDPOINT_EXCLUSIVE == range.GetMinimumType())))
            {
                return false;
            }
        }
        if (DSIEXT_ENDPOINT_UNBOUNDED != range.GetMaximumType())
        {
            const DSIExtKeySegment maximum = range.GetMaximumSegment();
            if (maximum.IsNull())
            {
                return false;
            }
            const int32_t order = CompareToSegment(in_indexColumn, value, maximum);
            if ((order > 0) || ((0 == order) && (DSIEXT_ENDPOINT_EXCLUSIVE == range.GetMaximumType())))
            {
                return false;
            }
        }
        return true;
    }
    case DSIEXT_COLUMN_IN_SET:
        for (const DSIExtKeySegment& key : in_condition.GetAsColumnInSet()->GetKeyData())
        {
            if (!key.IsNull() && (0 == CompareToSegment(in_indexColumn, value, key)))
            {
                return true;
            }
        }
        return false;
    default:
        SETHROW_INVALID_ARG();
    }
}

void TestStoreIndex::Seek(DSIExtSeekCondition* in_condition)
{
    if (m_switches)
    {
        m_switches("Seek");
    }
    Build();
    m_result.clear();
    m_next = 0;
    m_tableBookmark = nullptr;
    const uint16_t count = static_cast<uint16_t>(m_comparators.size());
    size_t low = 0;
    size_t high = m_entries.size();
    if (nullptr != in_condition)
    {
        const std::vector<DSIExtKeySegment>& segments = in_condition->GetEqualitySegments();
        const bool hasLast = in_condition->HasLastColumnCondition();
        if (segments.size() + (hasLast ? 1U : 0U) > count)
        {
            SETHROW_INVALID_ARG();
        }
        // The entries are sorted by key: those with the equality values form one run.
        low = static_cast<size_t>(std::partition_point(m_entries.begin(), m_entries.end(),
                                                       [&](const Entry& in_entry)
                                                       { return ComparePrefix(in_entry, segments) < 0; }) -
                                  m_entries.begin());
        high = static_cast<size_t>(std::partition_point(m_entries.begin() + static_cast<std::ptrdiff_t>(low),
                                                        m_entries.end(), [&](const Entry& in_entry)
                                                        { return ComparePrefix(in_entry, segments) <= 0; }) -
                                   m_entries.begin());
        if (hasLast)
        {
            const DSIExtColumnCondition& last = in_condition->GetLastColumnCondition();
            const uint16_t column = static_cast<uint16_t>(segments.size());
            for (size_t i = low; i < high; ++i)
            {
                if (MatchesLast(m_entries[i], column, last))
                {
                    m_result.push_back(i);
                }
            }
            low = high;
        }
    }
    for (size_t i = low; i < high; ++i)
    {
        m_result.push_back(i);
    }
    if (m_isBookmarkOrdered)
    {
        std::sort(m_result.begin(), m_result.end(), [this](size_t in_left, size_t in_right)
                  { return m_entries[in_left].m_slot < m_entries[in_right].m_slot; });
    }
}

bool TestStoreIndex::MoveToNextRow()
{
    while (m_next < m_result.size())
    {
        const Entry& entry = m_entries[m_result[m_next++]];
        std::memcpy(m_bookmark, &entry.m_slot, sizeof(m_bookmark));
        // A row deleted since the seek is passed over.
        if (m_lookup->GotoBookmark(m_bookmark))
        {
            m_tableBookmark = m_bookmark;
            return true;
        }
    }
    m_tableBookmark = nullptr;
    return false;
}

void TestStoreIndex::Reset()
{
    m_next = 0;
    m_tableBookmark = nullptr;
}

void TestStoreIndex::RequireRow(const char* in_operation) const
{
    if (nullptr == m_tableBookmark)
    {
        SETHROW_INVALID_OPR(in_operation);
    }
}

bool TestStoreIndex::RetrieveData(uint16_t in_indexColumn, SqlData* io_data, int32_t in_offset,
                                  int32_t in_maxSize)
{
    RequireRow("RetrieveData");
    if (in_indexColumn >= m_metadata.GetTableColumns().size())
    {
        SETHROW_INVALID_ARG();
    }
    return m_lookup->RetrieveData(m_metadata.GetTableColumns()[in_indexColumn], io_data, in_offset,
                                  in_maxSize);
}

bool TestStoreIndex::WriteData(uint16_t in_indexColumn, SqlData* in_data, int32_t in_offset,
                               bool in_isDefault)
{
    if (in_indexColumn >= m_metadata.GetTableColumns().size())
    {
        SETHROW_INVALID_ARG();
    }
    return m_lookup->WriteData(m_metadata.GetTableColumns()[in_indexColumn], in_data, in_offset,
                               in_isDefault);
}

void TestStoreIndex::DeleteRow()
{
    RequireRow("DeleteRow");
    m_lookup->DeleteRow();
}

void TestStoreIndex::OnStartRowUpdate()
{
    RequireRow("OnStartRowUpdate");
    m_lookup->OnStartRowUpdate();
}

void TestStoreIndex::OnFinishRowUpdate()
{
    m_lookup->OnFinishRowUpdate();
}

void TestStoreIndex::OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount)
{
    m_lookup->OnStartDMLBatch(in_type, in_rowCount);
}

void TestStoreIndex::OnFinishDMLBatch()
{
    m_lookup->OnFinishDMLBatch();
}

} // namespace TestStore
} // namespace Varav
