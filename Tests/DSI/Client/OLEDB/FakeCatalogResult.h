// A catalog result served from rows given as data, for the result adapter tests: columns of
// chosen SQL types, values as NULL, integers or texts, and a record of what was asked of it.
#ifndef VARAV_TESTS_DSI_CLIENT_OLEDB_FAKECATALOGRESULT_H
#define VARAV_TESTS_DSI_CLIENT_OLEDB_FAKECATALOGRESULT_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"
#include "DSI/DSIException.h"
#include "Common/EncodingTestUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// One cell of a row. m_kind decides which of the other fields counts: m_int for INT, m_text for
// TEXT and neither for NUL.
struct FakeValue
{
    enum Kind
    {
        NUL,
        INT,
        TEXT
    };
    Kind m_kind;
    int64_t m_int;
    std::string m_text;
};

inline FakeValue N()
{
    return FakeValue{FakeValue::NUL, 0, ""};
}
inline FakeValue I(int64_t in_value)
{
    return FakeValue{FakeValue::INT, in_value, ""};
}
inline FakeValue T(const std::string& in_text)
{
    return FakeValue{FakeValue::TEXT, 0, in_text};
}

// Keeps its own row position, which starts before the first row, so Move has to be called before
// RetrieveData. The data members are public so that tests can set up a failure or read the records
// directly.
class FakeCatalogResult : public DSI::IResult
{
public:
    // Every column not typed in in_types is VARCHAR; rows may be shorter than the column count
    // (the rest is NULL).
    FakeCatalogResult(uint16_t in_columnCount, const std::map<uint16_t, int16_t>& in_types,
                      const std::vector<std::vector<FakeValue>>& in_rows, bool* out_deleted = nullptr)
        : m_rows(in_rows), m_deleted(out_deleted)
    {
        for (uint16_t column = 0; column < in_columnCount; ++column)
        {
            const auto found = in_types.find(column);
            const int16_t type = (in_types.end() == found) ? SQL_VARCHAR : found->second;
            // Detach gives up the new column's ownership to m_columns. The names follow the index:
            // SOURCE_0, SOURCE_1 and so on.
            m_columns.AddColumn(DSI::SchemaResultAdapter::CreateColumn(
                                    ("SOURCE_" + std::to_string(column)).c_str(), type, false, 1)
                                    .Detach());
        }
    }

    ~FakeCatalogResult() override
    {
        // The flag is optional and belongs to the test; it must outlive this object.
        if (nullptr != m_deleted)
        {
            *m_deleted = true;
        }
    }

    uint32_t BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override { ++m_closeCount; }
    void SetDataNeeded(uint16_t in_column, bool in_needed) override
    {
        if (in_needed)
        {
            m_needed.insert(in_column);
        }
        else
        {
            m_needed.erase(in_column);
        }
    }
    bool GetDataNeeded(uint16_t in_column) override { return m_needed.count(in_column) > 0; }

    // Delivers one piece of a value and returns true while bytes remain after it. For a value of
    // 10 bytes, offset 0 with a maximum of 4 copies 4 and returns true; offset 8 copies the last 2
    // and returns false. A negative maximum means no limit.
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override
    {
        // Counted per call, so a value read in three pieces counts three times, and reads of NULL
        // count too.
        ++m_reads[in_column];
        // Before the first move or past the last row, at() throws std::out_of_range.
        const std::vector<FakeValue>& row = m_rows.at(m_row);
        const FakeValue value = (in_column < row.size()) ? row[in_column] : N();
        if (FakeValue::NUL == value.m_kind)
        {
            io_data->SetNull(true);
            return false;
        }
        io_data->SetNull(false);
        const Support::SqlTypeMetadata* metadata = io_data->GetMetadata();
        std::string bytes;
        if (FakeValue::TEXT == value.m_kind)
        {
            // The text is encoded as the receiving data expects before it is cut, so offset and
            // maximum count encoded bytes and not characters.
            bytes = Encode(value.m_text, metadata->GetEncoding());
        }
        else
        {
            // Types not listed below take all 8 bytes of the integer.
            size_t size = 8;
            switch (metadata->GetSqlType())
            {
            case SQL_BIT:
            case SQL_TINYINT:
                size = 1;
                break;
            case SQL_SMALLINT:
                size = 2;
                break;
            case SQL_INTEGER:
                size = 4;
                break;
            default:
                break;
            }
            // Takes the first bytes in memory, which on a little-endian machine are the low ones:
            // 258 read as SMALLINT gives the bytes 2 and 1, while a TINYINT would keep only the 2.
            bytes.assign(reinterpret_cast<const char*>(&value.m_int), size);
        }
        const size_t offset = static_cast<size_t>(in_offset);
        // An offset at or past the end leaves nothing; without the check the unsigned subtraction
        // would wrap to a huge size.
        const size_t rest = (offset < bytes.size()) ? (bytes.size() - offset) : 0;
        const size_t count = (in_maxSize < 0) ? rest : std::min(rest, static_cast<size_t>(in_maxSize));
        io_data->SetLength(static_cast<uint32_t>(count));
        if (0 != count)
        {
            std::memcpy(io_data->GetBuffer(), bytes.data() + offset, count);
        }
        return count < rest;
    }

    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }
    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override { return m_rows.size(); }
    DSI::IColumns* GetSelectColumns() override { return &m_columns; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return true; }
    // Whatever the type, this rewinds to before the first row.
    void SetCursorType(DSI::DSICursorType) override { m_row = static_cast<size_t>(-1); }
    void SetFetchRowsetSize(uint32_t) override {}

    // Direction and offset are ignored, and each call goes one row forward. From the start value
    // the increment wraps to 0, the first row.
    bool Move(DSI::DSIDirection, int32_t) override
    {
        ++m_row;
        // Checked after the increment, so m_failAtRow = 0 makes the first move throw. The position
        // has already advanced by then, and a further call goes on to the next row.
        if (m_row == m_failAtRow)
        {
            throw DSI::DSIException(Support::varav_wstring("GenErr"), -1, -1);
        }
        return m_row < m_rows.size();
    }

    // Moves straight to a row, as a cursor would have.
    void PositionAt(size_t in_row) { m_row = in_row; }

    DSI::DSIResultSetColumns m_columns;
    std::vector<std::vector<FakeValue>> m_rows;
    size_t m_row = static_cast<size_t>(-1);
    // The default differs from the start value of m_row and lies far beyond real rows, so moving
    // through the rows does not fail unless a test sets it.
    size_t m_failAtRow = static_cast<size_t>(-2);
    // Holds the columns currently flagged as needed; clearing a flag removes the entry, so it is
    // no record of past requests.
    std::set<uint16_t> m_needed;
    std::map<uint16_t, int> m_reads;
    int m_closeCount = 0;
    bool* m_deleted;
};

} // namespace Tests
} // namespace Varav

#endif
