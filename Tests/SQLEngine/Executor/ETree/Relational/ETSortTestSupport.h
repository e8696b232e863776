// Inputs for the sort and top tests: a relation over rows that a function makes (any number of
// them, without a table behind), with INTEGER, BIGINT and VARCHAR columns, counters of what was
// asked of it and a row count it may keep to itself; a count expression for TOP that converts as
// the conversion framework would; and the data-engine context of the seeded store with NULLs
// sorting low.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORTTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORTTESTSUPPORT_H

#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETSortSupport
{

// Nullable columns of the given SQL types (INTEGER, BIGINT, VARCHAR of 64 bytes or LONGVARCHAR of
// 8000), named c0, c1, ...
inline Support::AutoPtr<DSI::IColumns> Columns(const std::vector<int16_t>& in_types)
{
    // The columns added below are made here and kept nowhere else, so the collection is created
    // with true; ETSortTreeTest passes false for columns that belong to its table.
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    for (size_t i = 0; i < in_types.size(); ++i)
    {
        // Held by an AutoPtr until the column takes it, so an exception in between does not leak
        // it.
        Support::AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_types[i]);
        // Only the two character types get a length here; the integer types keep what the factory
        // gave them.
        if (SQL_VARCHAR == in_types[i])
        {
            type->SetLengthOrIntervalPrecision(64);
        }
        else if (SQL_LONGVARCHAR == in_types[i])
        {
            type->SetLengthOrIntervalPrecision(8000);
        }
        DSI::DSIColumnMetadata* metadata = new DSI::DSIColumnMetadata();
        metadata->m_name = Support::varav_wstring("c" + std::to_string(i));
        metadata->m_nullable = 1;
        // Copied from the type, so it has to come after the lengths are set above and before
        // Detach gives the type away below.
        metadata->m_columnLength = type->GetLengthOrIntervalPrecision();
        columns->AddColumn(new DSI::DSIResultSetColumn(type.Detach(), metadata));
    }
    return Support::AutoPtr<DSI::IColumns>(columns.Detach());
}

// One cell: NULL, a number (integer columns) or a text (character columns).
struct Cell
{
    Cell() : m_isNull(true), m_number(0) {}
    // A literal 0 fits this constructor and the const char* one equally well, so Cell(0) does not
    // compile; cast it to int64_t as the generated inputs do.
    Cell(int64_t in_number) : m_isNull(false), m_number(in_number) {}
    // The text must not be a null pointer, since a std::string is built from it; a NULL cell is
    // Cell().
    Cell(const char* in_text) : m_isNull(false), m_number(0), m_text(in_text) {}
    Cell(std::string in_text) : m_isNull(false), m_number(0), m_text(std::move(in_text)) {}

    bool m_isNull;
    int64_t m_number;
    std::string m_text;
};

// Both indexes count from 0. Rows calls the maker anew for each retrieval, so it must give the
// same cell each time for the same row and column; a text read in pieces would otherwise be
// stitched together from different values.
typedef std::function<Cell(uint64_t in_row, uint16_t in_column)> CellMaker;

// A forward-only relation of in_rows rows whose cells in_cells makes.
class Rows : public SQLEngine::ETRelationalExpr
{
public:
    Rows(const std::vector<int16_t>& in_types, uint64_t in_rows, CellMaker in_cells)
        : m_types(in_types), m_columns(Columns(in_types)), m_rowCount(in_rows), m_cells(std::move(in_cells))
    {
    }

    // A relation over the rows given.
    static Rows* Of(const std::vector<int16_t>& in_types, const std::vector<std::vector<Cell>>& in_rows)
    {
        // The rows are captured by value because the relation outlives the caller's vector. Cells
        // are indexed unchecked, so each row needs at least as many cells as there are types. The
        // caller owns the returned object.
        return new Rows(in_types, in_rows.size(), [in_rows](uint64_t in_row, uint16_t in_column)
                        { return in_rows[in_row][in_column]; });
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_TABLE; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("Rows"); }

    void Open(DSI::DSICursorType) override
    {
        // The counters run on across Open, Close and Reset, which is how the tests compare work
        // before and after; only the position goes back to before the first row.
        ++m_opens;
        m_isOpen = true;
        m_row = -1;
    }
    void Close() override
    {
        ++m_closes;
        m_isOpen = false;
    }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override
    {
        // Counted apart from Open, so a test can tell a rewound input from a reopened one.
        ++m_resets;
        m_row = -1;
    }

    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns->GetColumn(in_column); }
    DSI::IColumns* GetColumns() override { return m_columns.Get(); }
    uint16_t GetColumnCount() override { return static_cast<uint16_t>(m_types.size()); }
    // With m_knowsRowCount set to false the relation still ends after m_rowCount rows but does not
    // tell its reader beforehand.
    uint64_t GetRowCount() override { return m_knowsRowCount ? m_rowCount : ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }

    // Needs a preceding Move that returned true: at -1 the cast would turn the position into a
    // huge row number. A true result means that more of the value is left, which only character
    // values can give.
    bool RetrieveData(uint16_t in_column, SQLEngine::ETDataRequest& io_request) override
    {
        const Cell cell = m_cells(static_cast<uint64_t>(m_row), in_column);
        Support::SqlData* value = io_request.GetSqlData();
        // Set in both cases, so a request reused from a NULL cell does not stay NULL.
        value->SetNull(cell.m_isNull);
        if (cell.m_isNull)
        {
            return false;
        }
        switch (m_types[in_column])
        {
        case SQL_INTEGER:
        {
            // The buffer of an INTEGER takes four bytes, so the number is narrowed first; makers
            // have to keep such cells within the 32-bit range.
            const int32_t number = static_cast<int32_t>(cell.m_number);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
            return false;
        }
        case SQL_BIGINT:
            std::memcpy(value->GetBuffer(), &cell.m_number, sizeof(cell.m_number));
            return false;
        // All other types are served as text, cut by the request's offset and maximum size.
        default:
            return DSI::DSITypeUtilities::OutputVarCharStringData(cell.m_text, value, io_request.GetOffset(),
                                                                  io_request.GetMaxSize());
        }
    }

    int m_opens = 0;
    int m_closes = 0;
    int m_resets = 0;
    // Counts failing moves too: reading six rows to the end takes 7 moves, six that land and one
    // that finds the end.
    uint64_t m_moves = 0;
    bool m_knowsRowCount = true;

protected:
    bool DoMove(const SQLEngine::ETMoveRequest& in_request) override
    {
        ++m_moves;
        // Makes a reader that asks a forward-only input for anything but the next row fail the
        // test instead of silently getting wrong rows.
        if (DSI::DSI_DIR_NEXT != in_request.m_direction)
        {
            ADD_FAILURE() << "a move other than next: " << in_request.m_direction;
            return false;
        }
        // The comparison is signed because the position starts at -1. With six rows, position 5
        // gives 6 >= 6, so the position becomes 6 and stays there however often the move is
        // repeated; with no rows the first move already ends at 0.
        if (m_row + 1 >= static_cast<int64_t>(m_rowCount))
        {
            m_row = static_cast<int64_t>(m_rowCount);
            return false;
        }
        ++m_row;
        return true;
    }

private:
    std::vector<int16_t> m_types;
    Support::AutoPtr<DSI::IColumns> m_columns;
    uint64_t m_rowCount;
    CellMaker m_cells;
    // -1 before the first row, 0 to m_rowCount - 1 on a row, m_rowCount after the last.
    int64_t m_row = -1;
    bool m_isOpen = false;
};

// A TOP count or percentage: NULL, an integer or a number. Read as unsigned BIGINT, a negative or
// fractional value fails as the conversion would (22003); read as DOUBLE, any value converts.
class Count : public SQLEngine::ETValueExpr
{
public:
    static Support::SharedPtr<SQLEngine::ETValueExpr> Null() { return Make(true, 0); }
    // A double holds whole numbers exactly only up to 2^53, so larger counts may be rounded before
    // they are read.
    static Support::SharedPtr<SQLEngine::ETValueExpr> Of(double in_value) { return Make(false, in_value); }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_LITERAL; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("Count"); }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }

    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        Support::SqlData* value = io_request.GetSqlData();
        value->SetNull(m_isNull);
        if (m_isNull)
        {
            // What the buffer held before, as a NULL leaves it.
            return false;
        }
        // The type of the caller's request, not the count itself, decides between the two
        // readings.
        if (SQL_DOUBLE == value->GetMetadata()->GetSqlType())
        {
            std::memcpy(value->GetBuffer(), &m_value, sizeof(m_value));
            return false;
        }
        // The largest uint64_t rounds up to 2^64 as a double, so >= refuses 2^64 itself and the
        // cast below stays defined. For example 3 passes, -1 fails the first test and 2.5 the
        // second, as its floor is 2.
        if ((m_value < 0) || (m_value != std::floor(m_value)) ||
            (m_value >= static_cast<double>(std::numeric_limits<uint64_t>::max())))
        {
            throw Support::ErrorException(Support::DIAG_NUMERIC_VAL_OUT_OF_RANGE, 2,
                                          Support::varav_wstring("NumericValueOutOfRange"));
        }
        const uint64_t number = static_cast<uint64_t>(m_value);
        // Writes eight bytes for every type but DOUBLE, so the request must have a buffer of that
        // size.
        std::memcpy(value->GetBuffer(), &number, sizeof(number));
        return false;
    }

private:
    static Support::SharedPtr<SQLEngine::ETValueExpr> Make(bool in_isNull, double in_value)
    {
        Count* count = new Count();
        count->m_isNull = in_isNull;
        count->m_value = in_value;
        return Support::SharedPtr<SQLEngine::ETValueExpr>(count);
    }

    bool m_isNull = false;
    double m_value = 0;
    bool m_isOpen = false;
};

// The seeded store's SQL engine with SQL_NULL_COLLATION in_nullCollation on its connection, and
// the data-engine context of a statement prepared on it.
class Store
{
public:
    explicit Store(const char* in_nullCollation = "1")
        : m_engine(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed",
                   {{"connection.89", in_nullCollation}})
    {
        try
        {
            m_engine.Engine().PrepareQuery(Support::varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        }
        catch (const Support::ErrorException& e)
        {
            // Only the context is wanted; it is made before anything that may refuse the query.
            m_refusal = e.GetMessageKeyOrText().GetAsUTF8();
        }
        // Reached whether or not the query was refused, as the handler above swallows the
        // exception.
        m_context = m_engine.Engine().GetContext();
    }

    // The pointer is lent and m_context keeps the reference, so declare the Store before the sort
    // that uses it.
    SQLEngine::DSIExtDataEngineContext* Context() { return m_context.Get(); }
    AEStoreTest::StoreEngine& Engine() { return m_engine; }

private:
    AEStoreTest::StoreEngine m_engine;
    // Declared after m_engine and therefore released before the engine is destroyed.
    Support::SharedPtr<SQLEngine::DSIExtDataEngineContext> m_context;
    std::string m_refusal;
};

// The rows of a relation as text, "|" between cells, "NULL" for NULL; character values read in
// pieces of at most in_piece bytes (-1: whole at once).
inline std::vector<std::string> ReadAll(SQLEngine::ETRelationalExpr& io_relation,
                                        uint64_t in_limit = UINT64_MAX, int32_t in_piece = -1)
{
    std::vector<std::string> rows;
    const uint16_t columns = io_relation.GetColumnCount();
    // One request per column, made once and reused for all rows; its buffer follows the column's
    // own metadata.
    std::vector<Support::AutoPtr<SQLEngine::ETDataRequest>> requests;
    for (uint16_t column = 0; column < columns; ++column)
    {
        requests.emplace_back(new SQLEngine::ETDataRequest());
        requests.back()->CreateSqlData(io_relation.GetColumn(column)->GetMetadata(), true);
        requests.back()->SetMaxSize(in_piece);
    }
    const SQLEngine::ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
    // The limit is tested before the move, so reading stops on the last row returned without
    // stepping past it. After ReadAll(relation, 2) another call goes on with the third row. The
    // relation must already be open.
    while ((rows.size() < in_limit) && io_relation.Move(next))
    {
        std::string row;
        for (uint16_t column = 0; column < columns; ++column)
        {
            SQLEngine::ETDataRequest& request = *requests[column];
            Support::SqlData* value = request.GetSqlData();
            row += column ? "|" : "";
            std::string text;
            bool more = true;
            // Each turn fetches one piece, starting where the last one ended. A text of 301 bytes
            // read in full pieces of 97 comes from offsets 0, 97, 194 and 291, the last bringing
            // 10 bytes.
            for (int32_t offset = 0; more;)
            {
                // Clears the NULL that an earlier row may have left in the shared request.
                value->SetNull(false);
                request.SetOffset(offset);
                more = io_relation.RetrieveData(column, request);
                if (value->IsNull())
                {
                    // A character cell holding the text NULL reads the same, so test data should
                    // not contain one.
                    text = "NULL";
                    break;
                }
                const int16_t type = value->GetMetadata()->GetSqlType();
                // Integers arrive whole in one retrieval, so the loop ends here whatever the piece
                // size.
                if ((SQL_INTEGER == type) || (SQL_BIGINT == type))
                {
                    int64_t number = 0;
                    if (SQL_INTEGER == type)
                    {
                        int32_t narrow = 0;
                        std::memcpy(&narrow, value->GetBuffer(), sizeof(narrow));
                        number = narrow;
                    }
                    else
                    {
                        std::memcpy(&number, value->GetBuffer(), sizeof(number));
                    }
                    text = std::to_string(number);
                    break;
                }
                // Appended by length, so zero bytes inside a value are kept.
                text.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
                // Without this check the offset would stand still and the loop would never end.
                if (more && (0 == value->GetLength()))
                {
                    ADD_FAILURE() << "a piece that leaves more brought nothing";
                    break;
                }
                // Advances by what actually came rather than by in_piece, so shorter pieces leave
                // no gap.
                offset += static_cast<int32_t>(value->GetLength());
            }
            row += text;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace ETSortSupport
} // namespace Tests
} // namespace Varav

#endif
