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
#include <functional>
#include <utility>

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
      m_isBookmarkOrdered(in_isBookmarkOrdered), m_builtVersion(0), m_next(0)
{
    if (m_lookup.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    std::memset(m_bookmark, 0, sizeof(m_bookmark));
    const TestStoreSeedTable& table = m_lookup->GetRows()->GetTable();
    m_orderKey = m_metadata.GetName().GetAsUTF8();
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
        // The column's collation is the case-blind one or the default, as the table describes it.
        m_orderKey += '\n' + std::to_string(column) + (m_descending.back() ? " D" : " A") +
                      (described.ignoresCase ? " I" : "");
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
    m_entries.reset();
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
    if (m_entries && (version == m_builtVersion))
    {
        return;
    }
    const uint16_t count = static_cast<uint16_t>(m_comparators.size());
    m_entries = rows->GetSortedRows(m_orderKey,
                                    [this, count](const Entry& in_left, const Entry& in_right)
                                    {
                                        for (uint16_t k = 0; k < count; ++k)
                                        {
                                            int32_t order =
                                                CompareValues(k, ValueOf(in_left, k), ValueOf(in_right, k));
                                            if (0 != order)
                                            {
                                                return m_descending[k] ? (order > 0) : (order < 0);
                                            }
                                        }
                                        return in_left.m_slot < in_right.m_slot;
                                    });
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

int32_t TestStoreIndex::PlaceAgainst(const Entry& in_entry, uint16_t in_indexColumn,
                                     const DSIExtKeySegment& in_segment) const
{
    const int32_t order = CompareToSegment(in_indexColumn, ValueOf(in_entry, in_indexColumn), in_segment);
    return m_descending[in_indexColumn] ? -order : order;
}

void TestStoreIndex::SeekLast(size_t in_low, size_t in_high, uint16_t in_indexColumn,
                              const DSIExtColumnCondition& in_condition)
{
    const std::vector<Entry>& entries = *m_entries;
    const bool descending = m_descending[in_indexColumn];
    // The runs of entries that satisfy the condition, each given by where its entries stand:
    // negative before the run, zero in it, positive after it. No condition but equality holds for
    // NULL, which sorts first (last when descending).
    std::vector<std::pair<size_t, size_t>> runs;
    auto addRun = [&](const std::function<int32_t(const Entry&)>& in_place)
    {
        std::vector<Entry>::const_iterator first = entries.begin() + static_cast<std::ptrdiff_t>(in_low);
        std::vector<Entry>::const_iterator last = entries.begin() + static_cast<std::ptrdiff_t>(in_high);
        std::vector<Entry>::const_iterator begin =
            std::partition_point(first, last, [&](const Entry& in_entry) { return in_place(in_entry) < 0; });
        std::vector<Entry>::const_iterator end =
            std::partition_point(begin, last, [&](const Entry& in_entry) { return in_place(in_entry) <= 0; });
        if (begin != end)
        {
            runs.push_back(std::make_pair(static_cast<size_t>(begin - entries.begin()),
                                          static_cast<size_t>(end - entries.begin())));
        }
    };
    auto nullPlace = [&](const Entry& in_entry)
    { return ValueOf(in_entry, in_indexColumn).IsNull() ? (descending ? 1 : -1) : 0; };
    switch (in_condition.GetConditionType())
    {
    case DSIEXT_COLUMN_NOT_NULL:
        addRun(nullPlace);
        break;
    case DSIEXT_COLUMN_RANGE:
    {
        const DSIExtColumnRangeCondition& range = *in_condition.GetAsColumnRange();
        const bool hasMinimum = (DSIEXT_ENDPOINT_UNBOUNDED != range.GetMinimumType());
        const bool hasMaximum = (DSIEXT_ENDPOINT_UNBOUNDED != range.GetMaximumType());
        const DSIExtKeySegment minimum = hasMinimum ? range.GetMinimumSegment() : DSIExtKeySegment();
        const DSIExtKeySegment maximum = hasMaximum ? range.GetMaximumSegment() : DSIExtKeySegment();
        if ((hasMinimum && minimum.IsNull()) || (hasMaximum && maximum.IsNull()))
        {
            break;
        }
        const bool minimumExcluded = (DSIEXT_ENDPOINT_EXCLUSIVE == range.GetMinimumType());
        const bool maximumExcluded = (DSIEXT_ENDPOINT_EXCLUSIVE == range.GetMaximumType());
        addRun(
            [&](const Entry& in_entry)
            {
                const int32_t null = nullPlace(in_entry);
                if (0 != null)
                {
                    return null;
                }
                SqlData& value = ValueOf(in_entry, in_indexColumn);
                int32_t order = 0;
                const bool belowMinimum =
                    hasMinimum && (((order = CompareToSegment(in_indexColumn, value, minimum)) < 0) ||
                                   ((0 == order) && minimumExcluded));
                const bool aboveMaximum =
                    hasMaximum && (((order = CompareToSegment(in_indexColumn, value, maximum)) > 0) ||
                                   ((0 == order) && maximumExcluded));
                // The side the entries come from first wins, so that an empty range (minimum
                // above maximum) still places the entries in order.
                if (descending ? aboveMaximum : belowMinimum)
                {
                    return -1;
                }
                return (belowMinimum || aboveMaximum) ? 1 : 0;
            });
        break;
    }
    case DSIEXT_COLUMN_IN_SET:
        for (const DSIExtKeySegment& key : in_condition.GetAsColumnInSet()->GetKeyData())
        {
            if (!key.IsNull())
            {
                addRun(
                    [&](const Entry& in_entry)
                    {
                        const int32_t null = nullPlace(in_entry);
                        return (0 != null) ? null : PlaceAgainst(in_entry, in_indexColumn, key);
                    });
            }
        }
        // Keys that repeat (or compare equal) find the same run; runs of different keys do
        // not overlap.
        std::sort(runs.begin(), runs.end());
        runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
        break;
    default:
        SETHROW_INVALID_ARG();
    }
    for (const std::pair<size_t, size_t>& run : runs)
    {
        for (size_t i = run.first; i < run.second; ++i)
        {
            m_result.push_back(i);
        }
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
    const std::vector<Entry>& entries = *m_entries;
    size_t high = entries.size();
    if (nullptr != in_condition)
    {
        const std::vector<DSIExtKeySegment>& segments = in_condition->GetEqualitySegments();
        const bool hasLast = in_condition->HasLastColumnCondition();
        if (segments.size() + (hasLast ? 1U : 0U) > count)
        {
            SETHROW_INVALID_ARG();
        }
        // The entries are sorted by key: those with the equality values form one run.
        low = static_cast<size_t>(std::partition_point(entries.begin(), entries.end(),
                                                       [&](const Entry& in_entry)
                                                       { return ComparePrefix(in_entry, segments) < 0; }) -
                                  entries.begin());
        high = static_cast<size_t>(std::partition_point(entries.begin() + static_cast<std::ptrdiff_t>(low),
                                                        entries.end(), [&](const Entry& in_entry)
                                                        { return ComparePrefix(in_entry, segments) <= 0; }) -
                                   entries.begin());
        if (hasLast)
        {
            const DSIExtColumnCondition& last = in_condition->GetLastColumnCondition();
            SeekLast(low, high, static_cast<uint16_t>(segments.size()), last);
            low = high;
        }
    }
    for (size_t i = low; i < high; ++i)
    {
        m_result.push_back(i);
    }
    if (m_isBookmarkOrdered)
    {
        std::sort(m_result.begin(), m_result.end(), [&entries](size_t in_left, size_t in_right)
                  { return entries[in_left].m_slot < entries[in_right].m_slot; });
    }
}

bool TestStoreIndex::MoveToNextRow()
{
    while (m_next < m_result.size())
    {
        const Entry& entry = (*m_entries)[m_result[m_next++]];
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
