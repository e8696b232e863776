#include "TestStoreIndex.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// A key segment as a value of the store (the same bytes; a null pointer for NULL).
TestStoreTableRows::Value SegmentValue(const DSIExtKeySegment& in_segment)
{
    TestStoreTableRows::Value value;
    value.m_bytes = in_segment.m_data;
    value.m_length = in_segment.m_length;
    return value;
}

} // namespace

TestStoreIndex::TestStoreIndex(const TestStoreIndexMetadata& in_metadata, SharedPtr<DSIExtResultSet> in_owner,
                               SharedPtr<TestStoreTable> in_lookup, TestStoreSwitches in_switches,
                               bool in_canBeBookmarkSource, bool in_isBookmarkOrdered)
    : m_metadata(in_metadata), m_owner(std::move(in_owner)), m_lookup(std::move(in_lookup)),
      m_switches(std::move(in_switches)), m_canBeBookmarkSource(in_canBeBookmarkSource),
      m_isBookmarkOrdered(in_isBookmarkOrdered), m_next(0), m_wholeEnd(0)
{
    if (m_lookup.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    std::memset(m_bookmark, 0, sizeof(m_bookmark));
    m_rows = m_lookup->GetRows();
    std::vector<TestStoreSeedIndexColumn> columns;
    for (size_t i = 0; i < m_metadata.GetTableColumns().size(); ++i)
    {
        TestStoreSeedIndexColumn column;
        column.column = m_metadata.GetTableColumns()[i];
        column.sortOrder = (SORT_DESCENDING == m_metadata.GetIndexColumns()[i]->GetSortOrder()) ? 1 : 0;
        columns.push_back(column);
    }
    // The rows made the index when the seed loaded or the index was created; an index they do not
    // have yet is made now, once.
    m_orderName = m_rows->AddIndex(columns);
    std::unique_lock<std::mutex> lock = m_rows->Lock();
    m_order = m_rows->IndexLocked(m_orderName).m_order;
}

TestStoreIndex::~TestStoreIndex() {}

void TestStoreIndex::Open()
{
    m_result.clear();
    m_next = 0;
    m_wholeEnd = 0;
    m_tableBookmark = nullptr;
}

void TestStoreIndex::Close()
{
    m_result.clear();
    m_next = 0;
    m_wholeEnd = 0;
    m_tableBookmark = nullptr;
    m_lookup->CloseCursor();
}

int32_t TestStoreIndex::ComparePrefix(uint32_t in_slot,
                                      const std::vector<DSIExtKeySegment>& in_segments) const
{
    for (uint16_t k = 0; k < in_segments.size(); ++k)
    {
        const int32_t order = m_order->CompareInOrder(k, ValueOf(in_slot, k), SegmentValue(in_segments[k]));
        if (0 != order)
        {
            return order;
        }
    }
    return 0;
}

void TestStoreIndex::SeekLast(const TestStoreRowIndex& in_index,
                              const std::vector<DSIExtKeySegment>& in_segments, uint16_t in_indexColumn,
                              const DSIExtColumnCondition& in_condition)
{
    const bool descending = m_order->IsDescending(in_indexColumn);
    // The runs of slots that satisfy the condition, each given by where a slot stands: negative
    // before the run, zero in it, positive after it; slots of other equality values stand before
    // or after every run. No condition but equality holds for NULL, which sorts first (last when
    // descending).
    std::vector<std::pair<TestStoreRowIndex::Place, TestStoreRowIndex::Place>> runs;
    auto addRun = [&](auto in_place)
    {
        const TestStoreRowIndex::Place begin = in_index.Find(
            [&](uint32_t in_slot)
            {
                const int32_t prefix = ComparePrefix(in_slot, in_segments);
                return (prefix < 0) || ((0 == prefix) && (in_place(in_slot) < 0));
            });
        const TestStoreRowIndex::Place end = in_index.Find(
            [&](uint32_t in_slot)
            {
                const int32_t prefix = ComparePrefix(in_slot, in_segments);
                return (prefix < 0) || ((0 == prefix) && (in_place(in_slot) <= 0));
            });
        runs.push_back(std::make_pair(begin, end));
    };
    auto nullPlace = [&](uint32_t in_slot)
    { return ValueOf(in_slot, in_indexColumn).IsNull() ? (descending ? 1 : -1) : 0; };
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
            [&](uint32_t in_slot)
            {
                const int32_t null = nullPlace(in_slot);
                if (0 != null)
                {
                    return null;
                }
                const Value value = ValueOf(in_slot, in_indexColumn);
                int32_t order = 0;
                const bool belowMinimum =
                    hasMinimum &&
                    (((order = m_order->CompareValues(in_indexColumn, value, SegmentValue(minimum))) < 0) ||
                     ((0 == order) && minimumExcluded));
                const bool aboveMaximum =
                    hasMaximum &&
                    (((order = m_order->CompareValues(in_indexColumn, value, SegmentValue(maximum))) > 0) ||
                     ((0 == order) && maximumExcluded));
                // The side the slots come from first wins, so that an empty range (minimum
                // above maximum) still places the slots in order.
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
                    [&](uint32_t in_slot)
                    {
                        const int32_t null = nullPlace(in_slot);
                        return (0 != null)
                                   ? null
                                   : m_order->CompareInOrder(in_indexColumn, ValueOf(in_slot, in_indexColumn),
                                                             SegmentValue(key));
                    });
            }
        }
        break;
    default:
        SETHROW_INVALID_ARG();
    }
    // Keys that repeat (or compare equal) find the same run; runs of different keys do not
    // overlap. In index order, each run once.
    auto before = [](const TestStoreRowIndex::Place& in_left, const TestStoreRowIndex::Place& in_right)
    {
        return (in_left.m_block < in_right.m_block) ||
               ((in_left.m_block == in_right.m_block) && (in_left.m_offset < in_right.m_offset));
    };
    std::sort(runs.begin(), runs.end(), [&before](const auto& in_left, const auto& in_right)
              { return before(in_left.first, in_right.first); });
    TestStoreRowIndex::Place reached;
    bool any = false;
    for (const std::pair<TestStoreRowIndex::Place, TestStoreRowIndex::Place>& run : runs)
    {
        const TestStoreRowIndex::Place first = (any && before(run.first, reached)) ? reached : run.first;
        if (!before(first, run.second))
        {
            continue;
        }
        in_index.Visit(first, run.second, [this](uint32_t in_slot) { m_result.push_back(in_slot); });
        reached = run.second;
        any = true;
    }
}

void TestStoreIndex::Seek(DSIExtSeekCondition* in_condition)
{
    if (m_switches)
    {
        m_switches("Seek");
    }
    // The condition stays the caller's: a copy serves a reset after the rows changed.
    m_condition = (nullptr == in_condition) ? AutoPtr<DSIExtSeekCondition>() : in_condition->Clone();
    m_hasSeek = true;
    Find(m_condition.Get());
}

void TestStoreIndex::Find(DSIExtSeekCondition* in_condition)
{
    m_seekVersion = m_rows->GetVersion();
    m_result.clear();
    m_next = 0;
    m_wholeEnd = 0;
    m_tableBookmark = nullptr;
    const uint16_t count = static_cast<uint16_t>(m_order->GetColumnCount());
    bool isWhole = false;
    {
        std::unique_lock<std::mutex> lock = m_rows->Lock();
        const TestStoreRowIndex& index = m_rows->IndexLocked(m_orderName).GetSlots();
        const std::vector<DSIExtKeySegment> none;
        const std::vector<DSIExtKeySegment>& segments =
            (nullptr == in_condition) ? none : in_condition->GetEqualitySegments();
        const bool hasLast = (nullptr != in_condition) && in_condition->HasLastColumnCondition();
        if (segments.size() + (hasLast ? 1U : 0U) > count)
        {
            SETHROW_INVALID_ARG();
        }
        if (hasLast)
        {
            SeekLast(index, segments, static_cast<uint16_t>(segments.size()),
                     in_condition->GetLastColumnCondition());
        }
        else if (segments.empty() && m_isBookmarkOrdered)
        {
            // Every row in bookmark order: the rows' own order, slot by slot, with nothing to
            // sort.
            isWhole = true;
        }
        else
        {
            // The slots are sorted by key: those with the equality values form one run, walked
            // from its first slot up to the first slot past it (no second search).
            const TestStoreRowIndex::Place low =
                index.Find([&](uint32_t in_slot) { return ComparePrefix(in_slot, segments) < 0; });
            index.VisitWhile(low, index.End(), false,
                             [&](uint32_t in_slot)
                             {
                                 if (0 != ComparePrefix(in_slot, segments))
                                 {
                                     return false;
                                 }
                                 m_result.push_back(in_slot);
                                 return true;
                             });
        }
    }
    if (isWhole)
    {
        m_wholeEnd = m_rows->GetSlotCount();
    }
    else if (m_isBookmarkOrdered)
    {
        std::sort(m_result.begin(), m_result.end());
    }
}

bool TestStoreIndex::MoveToNextRow()
{
    const uint64_t end = (0 != m_wholeEnd) ? m_wholeEnd : m_result.size();
    while (m_next < end)
    {
        const uint64_t slot = (0 != m_wholeEnd) ? m_next++ : m_result[static_cast<size_t>(m_next++)];
        std::memcpy(m_bookmark, &slot, sizeof(m_bookmark));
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
    // Rows changed since the seek (by an earlier parameter set of the statement, say) may have
    // entered or left it: the seek is made again, as an index that reads its live rows would.
    if (m_hasSeek && (m_rows->GetVersion() != m_seekVersion))
    {
        Find(m_condition.Get());
        return;
    }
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
