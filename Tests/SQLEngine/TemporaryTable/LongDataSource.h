// A relation for the temporary-table tests: an INTEGER column and long text columns whose
// values it hands out in windows from the offset asked, with bookmarks of its rows or none,
// counting what it is asked.
#ifndef VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_LONGDATASOURCE_H
#define VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_LONGDATASOURCE_H

#include "DSI/FakeColumns.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sqlext.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Both vectors are indexed by long column from zero, so column 1 of the relation reads entry 0.
// m_isNull needs an entry for every long column that is read, as a missing one makes at() throw;
// m_texts is looked up only where the flag is false.
struct SourceRow
{
    // Column 0, which is handed out as not NULL for every row.
    int32_t m_key;
    // One per long column; m_isNull marks NULLs.
    std::vector<std::string> m_texts;
    std::vector<bool> m_isNull;
};

// The cursor is a row number: -1 before the first row, 0 to n-1 on a row, n past the last. The
// counters are public for tests to read, and nothing here sets them back.
class LongDataSource : public SQLEngine::ETRelationalExpr
{
public:
    // in_bookmarkSize 0: the source cannot bookmark; otherwise bookmarks of that many bytes
    // (the row number first).
    LongDataSource(const std::vector<SourceRow>& in_rows, uint16_t in_longColumns, uint32_t in_bookmarkSize)
        : m_rows(in_rows), m_bookmarkSize(in_bookmarkSize)
    {
        m_columns.Add(SQL_INTEGER);
        for (uint16_t i = 0; i < in_longColumns; ++i)
        {
            m_columns.Add(SQL_LONGVARCHAR, 1 << 20);
        }
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_TABLE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("LongDataSource"); }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }

    // A reopened source starts again before its first row, whatever row it stood on.
    void Open(DSI::DSICursorType) override
    {
        ++m_opens;
        m_isOpen = true;
        m_position = -1;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override { m_position = -1; }
    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns.GetColumn(in_column); }
    DSI::IColumns* GetColumns() override { return &m_columns; }
    uint16_t GetColumnCount() override { return m_columns.GetColumnCount(); }
    uint64_t GetRowCount() override { return m_rows.size(); }
    bool IsOffsetSupported() override { return false; }

    uint32_t GetBookmarkSize() override { return m_bookmarkSize; }
    // The buffer must hold m_bookmarkSize bytes. With a size of 12 it gets the eight bytes of the
    // position and four zeros, so two bookmarks of one row are equal byte for byte; with a size of
    // 4 it gets just the first four bytes of the position.
    void GetBookmark(uint8_t* out_bookmark) override
    {
        ++m_bookmarksGiven;
        std::memset(out_bookmark, 0, m_bookmarkSize);
        std::memcpy(out_bookmark, &m_position, std::min<size_t>(sizeof(m_position), m_bookmarkSize));
    }
    // Going to a bookmark while closed throws instead of returning false, so a test fails at once
    // when its caller closes the source too early.
    bool GotoBookmark(const uint8_t* in_bookmark) override
    {
        if (!m_isOpen)
        {
            throw std::runtime_error("a closed source was asked to go to a bookmark");
        }
        ++m_gotos;
        // A bookmark under eight bytes overwrites only part of the position. Without this, the
        // remaining bytes of an earlier -1 would stay set and give a wrong row.
        m_position = 0;
        std::memcpy(&m_position, in_bookmark, std::min<size_t>(sizeof(m_position), m_bookmarkSize));
        return true;
    }

    bool RetrieveData(uint16_t in_column, SQLEngine::ETDataRequest& io_request) override
    {
        // Turns a caller that loops without end into a failing test. The count runs over all
        // columns and all opens of this object, so call 100001 throws.
        if (++m_retrieves > 100000)
        {
            throw std::runtime_error("the source was asked for the same value over and over");
        }
        Support::SqlData* data = io_request.GetSqlData();
        // Before the first row or past the last one at() throws: -1 becomes a huge index, and n is
        // one too far.
        const SourceRow& row = m_rows.at(static_cast<size_t>(m_position));
        if (0 == in_column)
        {
            data->SetNull(false);
            std::memcpy(data->GetBuffer(), &row.m_key, sizeof(row.m_key));
            return false;
        }
        const size_t index = in_column - 1u;
        if (row.m_isNull.at(index))
        {
            data->SetNull(true);
            return false;
        }
        const std::string& text = row.m_texts.at(index);
        // An offset past the end is cut to the text's size, which gives zero bytes and no more
        // data rather than a read outside the string.
        const size_t offset = std::min<size_t>(static_cast<size_t>(io_request.GetOffset()), text.size());
        size_t length = text.size() - offset;
        bool more = false;
        // A negative size means no limit. For 10 bytes read in windows of 4, offset 4 leaves 6, so
        // 4 are given and true is returned; offset 8 leaves 2, which fit, so the result is false.
        // A window exactly as long as the rest also returns false.
        if ((0 <= io_request.GetMaxSize()) && (static_cast<size_t>(io_request.GetMaxSize()) < length))
        {
            length = static_cast<size_t>(io_request.GetMaxSize());
            more = true;
        }
        data->SetNull(false);
        data->SetLength(static_cast<uint32_t>(length));
        if (0 < length)
        {
            std::memcpy(data->GetBuffer(), text.data() + offset, length);
        }
        return more;
    }

    std::vector<SourceRow> m_rows;
    FakeColumns m_columns;
    uint32_t m_bookmarkSize;
    int64_t m_position = -1;
    bool m_isOpen = false;
    int m_opens = 0;
    int m_gotos = 0;
    int m_bookmarksGiven = 0;
    int m_retrieves = 0;

protected:
    bool DoMove(const SQLEngine::ETMoveRequest& in_request) override
    {
        if (DSI::DSI_DIR_NEXT != in_request.m_direction)
        {
            throw std::runtime_error("only next");
        }
        // The position stops at the row count, so further moves keep returning false. With 3 rows,
        // a move from 2 sets 3, and the next one sets 3 again; with no rows the first move goes
        // from -1 to 0 and fails.
        if (m_position + 1 >= static_cast<int64_t>(m_rows.size()))
        {
            m_position = static_cast<int64_t>(m_rows.size());
            return false;
        }
        ++m_position;
        return true;
    }
};

} // namespace Tests
} // namespace Varav

#endif
