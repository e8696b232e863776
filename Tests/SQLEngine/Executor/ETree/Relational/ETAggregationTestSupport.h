// Inputs for the aggregation and distinct tests: a relation over rows held in memory that moves
// next and prior (as a sort does) and may hand character values out in small pieces, a count
// and an integer sum that behave as aggregate functions (start, take in a row, give the value),
// a value that reads a column of a relation, and a reader of typed output rows.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATIONTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATIONTESTSUPPORT_H

#include "Executor/ETree/Relational/ETSortTestSupport.h"

#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <algorithm>

namespace Varav
{
namespace Tests
{
namespace ETAggregationSupport
{

using ETSortSupport::Cell;

// Rows in memory, moving next and prior; a next past the end fails and leaves the relation on
// its last row. Character values come in pieces of at most m_piece bytes when it is set.
class SortedRows : public SQLEngine::ETRelationalExpr
{
public:
    SortedRows(const std::vector<int16_t>& in_types, const std::vector<std::vector<Cell>>& in_rows)
        : m_types(in_types), m_columns(ETSortSupport::Columns(in_types)), m_rows(in_rows)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_TABLE; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("SortedRows"); }
    void Open(DSI::DSICursorType) override
    {
        m_isOpen = true;
        m_row = -1;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override { m_row = -1; }
    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns->GetColumn(in_column); }
    DSI::IColumns* GetColumns() override { return m_columns.Get(); }
    uint16_t GetColumnCount() override { return static_cast<uint16_t>(m_types.size()); }
    uint64_t GetRowCount() override { return m_rows.size(); }
    bool IsOffsetSupported() override { return false; }
    uint32_t GetBookmarkSize() override { return sizeof(int64_t); }
    void GetBookmark(uint8_t* out_bookmark) override { std::memcpy(out_bookmark, &m_row, sizeof(m_row)); }
    bool GotoBookmark(const uint8_t* in_bookmark) override
    {
        ++m_bookmarkMoves;
        std::memcpy(&m_row, in_bookmark, sizeof(m_row));
        return (0 <= m_row) && (m_row < static_cast<int64_t>(m_rows.size()));
    }

    bool RetrieveData(uint16_t in_column, SQLEngine::ETDataRequest& io_request) override
    {
        ++m_reads;
        const Cell& cell = m_rows.at(static_cast<size_t>(m_row)).at(in_column);
        Support::SqlData* value = io_request.GetSqlData();
        value->SetNull(cell.m_isNull);
        if (cell.m_isNull)
        {
            return false;
        }
        if (SQL_INTEGER == m_types[in_column])
        {
            const int32_t number = static_cast<int32_t>(cell.m_number);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
            return false;
        }
        int32_t maxSize = io_request.GetMaxSize();
        if (0 < m_piece)
        {
            maxSize = (maxSize < 0) ? m_piece : std::min(maxSize, m_piece);
        }
        return DSI::DSITypeUtilities::OutputVarCharStringData(cell.m_text, value, io_request.GetOffset(),
                                                              maxSize);
    }

    int32_t m_piece = 0;
    int m_reads = 0;
    int m_bookmarkMoves = 0;

protected:
    bool DoMove(const SQLEngine::ETMoveRequest& in_request) override
    {
        if (DSI::DSI_DIR_PRIOR == in_request.m_direction)
        {
            if (m_row <= 0)
            {
                m_row = -1;
                return false;
            }
            --m_row;
            return true;
        }
        if (m_row + 1 >= static_cast<int64_t>(m_rows.size()))
        {
            return false;
        }
        ++m_row;
        return true;
    }

private:
    std::vector<int16_t> m_types;
    Support::AutoPtr<DSI::IColumns> m_columns;
    std::vector<std::vector<Cell>> m_rows;
    int64_t m_row = -1;
    bool m_isOpen = false;
};

// An aggregate over the integer column of a relation: the count of rows taken in, or the sum of
// the column's non-NULL values (NULL while there is none).
class Aggregate : public SQLEngine::ETValueExpr
{
public:
    Aggregate(SQLEngine::ETRelationalExpr* in_input, uint16_t in_column, bool in_isSum)
        : m_input(in_input), m_column(in_column), m_isSum(in_isSum), m_request(SQL_INTEGER, false)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_AGGREGATE_FN; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("Aggregate"); }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override
    {
        m_count = 0;
        m_sum = 0;
        m_hasValue = false;
    }
    void Update() override
    {
        ++m_count;
        if (m_isSum)
        {
            m_request.GetSqlData()->SetNull(false);
            m_input->RetrieveData(m_column, m_request);
            if (!m_request.GetSqlData()->IsNull())
            {
                int32_t number = 0;
                std::memcpy(&number, m_request.GetSqlData()->GetBuffer(), sizeof(number));
                m_sum += number;
                m_hasValue = true;
            }
        }
    }
    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        Support::SqlData* value = io_request.GetSqlData();
        const bool isNull = m_isSum && !m_hasValue;
        value->SetNull(isNull);
        if (!isNull)
        {
            const int32_t number = static_cast<int32_t>(m_isSum ? m_sum : m_count);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
        }
        return false;
    }

private:
    SQLEngine::ETRelationalExpr* m_input;
    uint16_t m_column;
    bool m_isSum;
    SQLEngine::ETDataRequest m_request;
    int64_t m_count = 0;
    int64_t m_sum = 0;
    bool m_hasValue = false;
    bool m_isOpen = false;
};

// The value of a column of a relation's current row.
class ColumnOf : public SQLEngine::ETValueExpr
{
public:
    ColumnOf(SQLEngine::ETRelationalExpr* in_input, uint16_t in_column)
        : m_input(in_input), m_column(in_column)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("ColumnOf"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        return m_input->RetrieveData(m_column, io_request);
    }

private:
    SQLEngine::ETRelationalExpr* m_input;
    uint16_t m_column;
};

// The rows of a relation whose output columns have the given SQL types (INTEGER or VARCHAR), read
// whole: "|" between cells, "NULL" for NULL.
inline std::vector<std::string> ReadTyped(SQLEngine::ETRelationalExpr& io_relation,
                                          const std::vector<int16_t>& in_types)
{
    std::vector<std::string> rows;
    const SQLEngine::ETMoveRequest next(DSI::DSI_DIR_NEXT, 0);
    while (io_relation.Move(next))
    {
        std::string row;
        for (uint16_t column = 0; column < in_types.size(); ++column)
        {
            Support::AutoPtr<Support::SqlTypeMetadata> type =
                Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_types[column]);
            if (SQL_INTEGER != in_types[column])
            {
                type->SetLengthOrIntervalPrecision(8000);
            }
            SQLEngine::ETDataRequest request(type.Get(), true);
            request.SetMaxSize(-1);
            Support::SqlData* value = request.GetSqlData();
            value->SetNull(false);
            io_relation.RetrieveData(column, request);
            row += column ? "|" : "";
            if (value->IsNull())
            {
                row += "NULL";
            }
            else if (SQL_INTEGER == in_types[column])
            {
                int32_t number = 0;
                std::memcpy(&number, value->GetBuffer(), sizeof(number));
                row += std::to_string(number);
            }
            else
            {
                row.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace ETAggregationSupport
} // namespace Tests
} // namespace Varav

#endif
