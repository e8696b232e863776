// A result set kept in memory for the output converter tests: raw value bytes per cell (or
// NULL), handed out in parts no larger than the caller asks for and, when set, no larger than
// a part limit of its own.
#ifndef VARAV_TESTS_ODBC_FAKERESULT_H
#define VARAV_TESTS_ODBC_FAKERESULT_H

#include "DSI/Client/IBulkProcessor.h"
#include "DSI/Client/IResult.h"
#include "DSI/FakeColumns.h"
#include "Support/TypedDataWrapper/PointerArrayColumnSegment.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

class FakeResult : public DSI::IResult
{
public:
    typedef std::vector<std::optional<std::string>> Row;

    FakeColumns& Columns() { return m_columns; }
    void AddRow(const Row& in_row) { m_rows.push_back(in_row); }

    // The most bytes one RetrieveData hands out (-1: no limit of its own).
    void SetPartLimit(int32_t in_limit) { m_partLimit = in_limit; }

    // Whether the values are whole in memory (a streaming store's are not).
    void SetWholeValues(bool in_hasWholeValues) { m_hasWholeValues = in_hasWholeValues; }
    bool HasWholeValues() override { return m_hasWholeValues; }

    // Back before the first row.
    void Rewind()
    {
        m_row = 0;
        m_next = 0;
    }

    // Positions on the given 0-based row; Move goes on from there.
    void SetRow(size_t in_row)
    {
        m_row = in_row;
        m_next = in_row + 1;
    }

    int32_t GetRetrieveCount() const { return m_retrieveCount; }

    // The bytes of cells RetrieveData has handed out: the work a reader made the store do.
    uint64_t GetBytesHandedOut() const { return m_bytesHandedOut; }

    // Whether the result takes block fetches, and the most rows one segment carries.
    void SetBulk(bool in_isBulk, uint32_t in_segmentRows = 2)
    {
        m_isBulk = in_isBulk;
        m_segmentRows = in_segmentRows;
    }

    // Hands each processor its column of the next rows, in segments of at most the segment
    // size; the values point into the cells.
    uint32_t BulkFetch(uint32_t in_rowsetSize,
                       const std::vector<DSI::IBulkProcessor*>& in_processors) override
    {
        uint32_t fetched = 0;
        while ((fetched < in_rowsetSize) && (m_next < m_rows.size()))
        {
            const uint32_t count = static_cast<uint32_t>(
                std::min<size_t>({static_cast<size_t>(in_rowsetSize - fetched),
                                  static_cast<size_t>(m_segmentRows), m_rows.size() - m_next}));
            for (DSI::IBulkProcessor* processor : in_processors)
            {
                const uint16_t column = processor->GetColumnIndex();
                std::vector<Support::ColumnSegmentEntry> entries;
                for (uint32_t i = 0; i < count; ++i)
                {
                    const std::optional<std::string>& cell = m_rows[m_next + i].at(column);
                    entries.push_back(
                        cell ? Support::ColumnSegmentEntry{cell->data(), static_cast<int32_t>(cell->size())}
                             : Support::ColumnSegmentEntry{nullptr, Support::COLUMN_SEGMENT_NULL_LENGTH});
                }
                Support::PointerArrayColumnSegment segment;
                segment.kind = Support::COLUMN_SEGMENT_POINTER_ARRAY;
                segment.rowCount = count;
                segment.entries = entries.data();
                processor->Process(segment);
            }
            m_next += count;
            m_row = m_next - 1;
            fetched += count;
        }
        return fetched;
    }
    void CloseCursor() override {}
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return true; }

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override
    {
        ++m_retrieveCount;
        const std::optional<std::string>& cell = m_rows.at(m_row).at(in_column);
        if (!cell)
        {
            io_data->SetNull(true);
            return false;
        }
        const Support::SqlTypeMetadata* const metadata = io_data->GetMetadata();
        const bool isVariable = metadata->IsAnyCharacterType() || metadata->IsBinaryType();
        if (!isVariable)
        {
            std::memcpy(io_data->GetBuffer(), cell->data(),
                        std::min<size_t>(cell->size(), io_data->GetLength()));
            return false;
        }
        const size_t offset = std::min<size_t>(static_cast<size_t>(in_offset), cell->size());
        size_t count = cell->size() - offset;
        if (in_maxSize >= 0)
        {
            count = std::min<size_t>(count, static_cast<size_t>(in_maxSize));
        }
        if (m_partLimit >= 0)
        {
            count = std::min<size_t>(count, static_cast<size_t>(m_partLimit));
        }
        io_data->SetLength(static_cast<uint32_t>(count));
        m_bytesHandedOut += count;
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), cell->data() + offset, count);
        }
        return offset + count < cell->size();
    }

    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return UINT64_MAX; }
    DSI::IColumns* GetSelectColumns() override { return &m_columns; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return m_isBulk; }
    void SetCursorType(DSI::DSICursorType) override {}
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSI::DSIDirection, int32_t) override
    {
        if (m_next >= m_rows.size())
        {
            return false;
        }
        m_row = m_next++;
        return true;
    }

private:
    FakeColumns m_columns;
    std::vector<Row> m_rows;
    size_t m_row = 0;
    size_t m_next = 0;
    int32_t m_partLimit = -1;
    bool m_hasWholeValues = false;
    int32_t m_retrieveCount = 0;
    uint64_t m_bytesHandedOut = 0;
    bool m_isBulk = false;
    uint32_t m_segmentRows = 2;
};

} // namespace Tests
} // namespace Varav

#endif
