/*
 * Reads a complete type-information result into memory, converts its columns and serves the rows
 * from there, optionally limited to one type or to best matches. TakeResult describes the columns,
 * loads and ranks the rows, closes the source cursor and picks the range to serve. Rows sit in an
 * ordered store under a key of type and flag, where a false flag marks a best match. SetCursorType
 * then has to place the cursor at the start of the range before Move can deliver a row, and
 * RetrieveData copies from the current row's cells.
 */
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"

#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const uint16_t TYPE_COLUMN = 1;
const uint16_t NULLABLE_COLUMN = 6;
const uint16_t SEARCHABLE_COLUMN = 8;
const uint16_t UNSIGNED_COLUMN = 9;
const uint16_t BEST_MATCH_COLUMN = 19;

int16_t Int16Of(SqlData& in_data)
{
    // A 16-bit code; a narrower buffer gives its bytes only.
    int16_t value = 0;
    const uint32_t length = in_data.GetLength();
    // A longer buffer is cut to its first two bytes, and a length of 0 still reads two. A single
    // byte is not sign-extended: on a little-endian platform 0xFF reads as 255.
    std::memcpy(&value, in_data.GetBuffer(),
                ((0 == length) || (length > sizeof(value))) ? sizeof(value) : length);
    return value;
}

void SetBytes(std::vector<unsigned char>& out_bytes, const void* in_value, size_t in_length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_value);
    out_bytes.assign(bytes, bytes + in_length);
}

bool IsInterval(int16_t in_sqlType)
{
    // Relies on the ODBC interval codes being contiguous between these two.
    return (in_sqlType >= SQL_INTERVAL_YEAR) && (in_sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

// The family of a type and whether the row's type replaces the family's best row.
enum Family
{
    FAMILY_NONE,
    FAMILY_CHAR,
    FAMILY_WCHAR,
    FAMILY_BINARY
};

Family FamilyOf(int16_t in_sqlType)
{
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
        return FAMILY_CHAR;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return FAMILY_WCHAR;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FAMILY_BINARY;
    default:
        return FAMILY_NONE;
    }
}

// Within a family the variable-length type beats the fixed one, which beats the long one.
bool Replaces(Family in_family, int16_t in_preferred, int16_t in_row)
{
    // Rows arriving as SQL_LONGVARCHAR, SQL_CHAR, SQL_VARCHAR each take over from the one before.
    // In the reverse order the first one stays, and a row of the same type as the preferred one
    // never replaces it.
    switch (in_family)
    {
    case FAMILY_CHAR:
        return ((SQL_CHAR == in_preferred) && (SQL_VARCHAR == in_row)) ||
               ((SQL_LONGVARCHAR == in_preferred) && (SQL_LONGVARCHAR != in_row));
    case FAMILY_WCHAR:
        return ((SQL_WCHAR == in_preferred) && (SQL_WVARCHAR == in_row)) ||
               ((SQL_WLONGVARCHAR == in_preferred) && (SQL_WLONGVARCHAR != in_row));
    case FAMILY_BINARY:
        return ((SQL_BINARY == in_preferred) && (SQL_VARBINARY == in_row)) ||
               ((SQL_LONGVARBINARY == in_preferred) && (SQL_LONGVARBINARY != in_row));
    default:
        return false;
    }
}

} // namespace

ProviderTypesResultAdapter::ProviderTypesResultAdapter(bool in_hasDataType, uint16_t in_dataType,
                                                       bool in_hasBestMatch, bool in_bestMatch)
    : m_started(false), m_hasDataType(in_hasDataType), m_dataType(in_dataType),
      m_hasBestMatch(in_hasBestMatch), m_bestMatch(in_bestMatch), m_preferredChar(0), m_preferredWChar(0),
      m_preferredBinary(0), m_hasPreferredChar(false), m_hasPreferredWChar(false), m_hasPreferredBinary(false)
{
    // With all three iterators at the end, Move finds no row and RetrieveData yields null until a
    // result has been taken.
    m_rangeStart = m_store.end();
    m_rangeEnd = m_store.end();
    m_current = m_store.end();
}

void ProviderTypesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    SetResult(in_result);
    InitializeColumnsAdapter();
    LoadResultData();
    // Has to follow the loading, because the range is looked up among the stored rows.
    SetRange();
}

void ProviderTypesResultAdapter::InitializeColumnsAdapter()
{
    m_columns = new ColumnsMetadataAdapter(GetResult().GetSelectColumns());
    // The types described here have to match the bytes ReadRows stores: two for DATA_TYPE, four
    // for SEARCHABLE and one for each SQL_BIT column.
    m_columns->AddMappedColumn(1, CreateColumn("DATA_TYPE", SQL_SMALLINT, true, 0));
    m_columns->AddMappedColumn(6, CreateColumn("IS_NULLABLE", SQL_BIT, false, 1));
    m_columns->AddMappedColumn(7, CreateColumn("CASE_SENSITIVE", SQL_BIT, false, 0));
    m_columns->AddMappedColumn(11, CreateColumn("AUTO_UNIQUE_VALUE", SQL_BIT, false, 0));
    m_columns->AddMappedColumn(8, CreateColumn("SEARCHABLE", SQL_INTEGER, true, 0));
    m_columns->AddMappedColumn(10, CreateColumn("FIXED_PREC_SCALE", SQL_BIT, false, 0));
    m_columns->AddMappedColumn(9, CreateColumn("UNSIGNED_ATTRIBUTE", SQL_BIT, false, 1));
}

void ProviderTypesResultAdapter::LoadResultData()
{
    IResult& source = GetResult();
    const uint16_t count = source.GetSelectColumns()->GetColumnCount();
    m_dataNeeded.resize(count, false);
    ValueBuffers buffers;
    for (uint16_t column = 0; column < count; ++column)
    {
        // Every column is requested, because the rows must be complete once the cursor is closed.
        // The caller's own SetDataNeeded calls are only recorded in m_dataNeeded and do not reach
        // the source.
        source.SetDataNeeded(column, true);
        CreateBuffer(buffers, column);
    }
    try
    {
        ReadRows(buffers, count);
    }
    catch (...)
    {
        // A failed load closes the cursor too, and the exception then goes on to the caller.
        source.CloseCursor();
        throw;
    }
    source.CloseCursor();
}

void ProviderTypesResultAdapter::ReadRows(ValueBuffers& io_buffers, uint16_t in_count)
{
    IResult& source = GetResult();
    source.SetCursorType(static_cast<DSICursorType>(0));
    while (source.Move(static_cast<DSIDirection>(2), 1))
    {
        // The whole row is fetched before any cell is converted, since converting the type in
        // column 1 needs the unsigned flag from column 9.
        for (uint16_t column = 0; column < in_count; ++column)
        {
            // The buffers are reused for each row, so a null left by the previous row has to be
            // cleared.
            io_buffers[column]->SetNull(false);
            source.RetrieveData(column, io_buffers[column], 0, -1);
        }
        Row row(in_count);
        // Stays true when the source has too few columns to include a best-match flag.
        bool candidate = true;
        // Both stay 0 when the type column is null, and the row is then stored under type 0.
        int16_t sqlType = 0;
        uint16_t dbType = 0;
        for (uint16_t column = 0; column < in_count; ++column)
        {
            SqlData& buffer = *io_buffers[column];
            Cell& cell = row[column];
            if (buffer.IsNull())
            {
                if (BEST_MATCH_COLUMN != column)
                {
                    continue;
                }
                // A missing best-match flag counts as a best match.
                const uint8_t one = 1;
                buffer.SetNull(false);
                buffer.SetLength(1);
                std::memcpy(buffer.GetBuffer(), &one, 1);
            }
            cell.m_isNull = false;
            switch (column)
            {
            case TYPE_COLUMN:
            {
                sqlType = Int16Of(buffer);
                // A missing or null unsigned flag counts as signed.
                const bool isSigned = (UNSIGNED_COLUMN >= in_count) ||
                                      io_buffers[UNSIGNED_COLUMN]->IsNull() ||
                                      (0 == Int16Of(*io_buffers[UNSIGNED_COLUMN]));
                dbType = static_cast<uint16_t>(
                    SqlDataTypeUtilities::GetInstance().GetDBTYPEForSQLType(sqlType, isSigned));
                SetBytes(cell.m_bytes, &dbType, sizeof(dbType));
                break;
            }
            case NULLABLE_COLUMN:
            {
                const int16_t value = Int16Of(buffer);
                // Any code but 0 and 1, such as SQL_NULLABLE_UNKNOWN, has no boolean form and
                // becomes null.
                if ((0 == value) || (1 == value))
                {
                    const uint8_t byte = static_cast<uint8_t>(value);
                    SetBytes(cell.m_bytes, &byte, 1);
                }
                else
                {
                    cell.m_isNull = true;
                }
                break;
            }
            case 7:
            case UNSIGNED_COLUMN:
            case 10:
            case 11:
            {
                const uint8_t byte = (1 == Int16Of(buffer)) ? 1 : 0;
                SetBytes(cell.m_bytes, &byte, 1);
                break;
            }
            case SEARCHABLE_COLUMN:
            {
                const uint16_t value = static_cast<uint16_t>(Int16Of(buffer));
                // Codes 0 to 3 become 1 to 4. The unsigned cast sends negative codes to null as
                // well: -1 turns into 65535 and fails the test.
                if (value <= 3)
                {
                    const uint32_t shifted = value + 1u;
                    SetBytes(cell.m_bytes, &shifted, sizeof(shifted));
                }
                else
                {
                    cell.m_isNull = true;
                }
                break;
            }
            case BEST_MATCH_COLUMN:
            {
                SetBytes(cell.m_bytes, buffer.GetBuffer(), buffer.GetLength());
                const bool flag =
                    (buffer.GetLength() > 0) && (0 != *static_cast<uint8_t*>(buffer.GetBuffer()));
                // An interval type is not a best match whatever its flag says. The type is already
                // known here because column 1 is converted before column 19.
                candidate = IsInterval(sqlType) ? false : flag;
                break;
            }
            default:
            {
                if (nullptr == buffer.GetBuffer())
                {
                    cell.m_isNull = true;
                }
                else
                {
                    SetBytes(cell.m_bytes, buffer.GetBuffer(), buffer.GetLength());
                }
                break;
            }
            }
        }
        RankAndStore(row, sqlType, dbType, candidate);
    }
}

// Files the row under its type, with the key flag false for a best match and true otherwise. Since
// false sorts before true, the best match comes first among the rows of a type. The character,
// wide character and binary families each remember their preferred SQL type across rows, so the
// outcome depends on the rows seen so far.
void ProviderTypesResultAdapter::RankAndStore(Row& io_row, int16_t in_sqlType, uint16_t in_dbType,
                                              bool in_candidate)
{
    // Clears the best-match cell so that the row's own data agrees with the true flag in its key.
    // A row too short to have that column is left as it is.
    const auto demote = [&io_row]()
    {
        if (io_row.size() > BEST_MATCH_COLUMN)
        {
            Cell& cell = io_row[BEST_MATCH_COLUMN];
            cell.m_isNull = false;
            cell.m_bytes.assign(1, 0);
        }
    };
    // Leaves before the preferred types are touched, so a row that is no candidate cannot
    // influence the ranking.
    if (!in_candidate)
    {
        m_store.insert(std::make_pair(Key(in_dbType, true), io_row));
        return;
    }
    const Family family = FamilyOf(in_sqlType);
    if (FAMILY_NONE == family)
    {
        // Outside the families the first candidate of a type stays the best match, and later ones
        // are demoted.
        if (m_store.end() == m_store.find(Key(in_dbType, false)))
        {
            m_store.insert(std::make_pair(Key(in_dbType, false), io_row));
        }
        else
        {
            demote();
            m_store.insert(std::make_pair(Key(in_dbType, true), io_row));
        }
        return;
    }
    // References, so that the assignments below update the members of the chosen family.
    int16_t& preferred = (FAMILY_CHAR == family)
                             ? m_preferredChar
                             : ((FAMILY_WCHAR == family) ? m_preferredWChar : m_preferredBinary);
    bool& hasPreferred = (FAMILY_CHAR == family)
                             ? m_hasPreferredChar
                             : ((FAMILY_WCHAR == family) ? m_hasPreferredWChar : m_hasPreferredBinary);
    if (!hasPreferred)
    {
        hasPreferred = true;
        preferred = in_sqlType;
        m_store.insert(std::make_pair(Key(in_dbType, false), io_row));
        return;
    }
    if (Replaces(family, preferred, in_sqlType))
    {
        preferred = in_sqlType;
        Store::iterator best = m_store.find(Key(in_dbType, false));
        if (m_store.end() != best)
        {
            // The new row takes the stored best row's place; the former best row is demoted.
            best->second.swap(io_row);
            // The swap has left the former best row in io_row, so this clears that row's flag.
            // With SQL_CHAR stored and SQL_VARCHAR arriving, the SQL_CHAR row is the one demoted.
            // Calling it before the swap would clear the flag of the new best row.
            demote();
            m_store.insert(std::make_pair(Key(in_dbType, true), io_row));
        }
        else
        {
            m_store.insert(std::make_pair(Key(in_dbType, false), io_row));
        }
        return;
    }
    demote();
    m_store.insert(std::make_pair(Key(in_dbType, true), io_row));
}

void ProviderTypesResultAdapter::SetRange()
{
    // Without a type the range is the whole store, and Move does any best-match filtering row by
    // row.
    if (!m_hasDataType)
    {
        m_rangeStart = m_store.begin();
        m_rangeEnd = m_store.end();
    }
    else if (m_hasBestMatch)
    {
        // The key flag is the inverse of the restriction: asking for best matches looks up false.
        const auto range = m_store.equal_range(Key(m_dataType, !m_bestMatch));
        m_rangeStart = range.first;
        m_rangeEnd = range.second;
    }
    else
    {
        // Spans both flag values, so the best match and the other rows of the type are all
        // included.
        m_rangeStart = m_store.lower_bound(Key(m_dataType, false));
        m_rangeEnd = m_store.upper_bound(Key(m_dataType, true));
    }
    // Placed at the end, so Move returns false until SetCursorType has moved the cursor to the
    // start.
    m_current = m_rangeEnd;
}

void ProviderTypesResultAdapter::CloseCursor()
{
    m_current = m_rangeEnd;
}

void ProviderTypesResultAdapter::SetDataNeeded(uint16_t in_column, bool in_needed)
{
    if (in_column >= m_dataNeeded.size())
    {
        m_dataNeeded.resize(in_column + 1u, false);
    }
    m_dataNeeded[in_column] = in_needed;
}

bool ProviderTypesResultAdapter::GetDataNeeded(uint16_t in_column)
{
    return (in_column < m_dataNeeded.size()) && m_dataNeeded[in_column];
}

// Copies a cell, or a piece of it, into the caller's data and returns true when bytes remain after
// the piece. Without a current row, or with a column the row does not have, the output is null.
bool ProviderTypesResultAdapter::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                              int32_t in_maxSize)
{
    if ((m_rangeEnd == m_current) || (in_column >= m_current->second.size()))
    {
        io_data->SetNull(true);
        return false;
    }
    const Cell& cell = m_current->second[in_column];
    if (cell.m_isNull)
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    const uint32_t length = static_cast<uint32_t>(cell.m_bytes.size());
    // A maximum size of -1 asks for the whole value, and the offset is then ignored.
    if (-1 == in_maxSize)
    {
        io_data->SetLength(length);
        if (0 != length)
        {
            std::memcpy(io_data->GetBuffer(), cell.m_bytes.data(), length);
        }
        return false;
    }
    // An offset at or past the end gives an empty value, not a null one. The test also guarantees
    // that the subtraction below cannot wrap.
    if ((in_offset < 0) || (static_cast<uint32_t>(in_offset) >= length) || (in_maxSize <= 0))
    {
        io_data->SetLength(0);
        return false;
    }
    const uint32_t left = length - static_cast<uint32_t>(in_offset);
    const uint32_t count = std::min(left, static_cast<uint32_t>(in_maxSize));
    io_data->SetLength(count);
    std::memcpy(io_data->GetBuffer(), cell.m_bytes.data() + in_offset, count);
    // For a 10-byte cell, offset 4 and maximum 4 leave 6 bytes, copy 4 and return true; offset 8
    // then copies the last 2 and returns false.
    return count < left;
}

void ProviderTypesResultAdapter::MarkCell(uint16_t) {}

DSIResultType ProviderTypesResultAdapter::GetResultType()
{
    return DSI_RESULT_SET;
}

bool ProviderTypesResultAdapter::HasRowCount()
{
    return true;
}

uint64_t ProviderTypesResultAdapter::GetRowCount()
{
    return static_cast<uint64_t>(std::distance(m_rangeStart, m_rangeEnd));
}

IColumns* ProviderTypesResultAdapter::GetSelectColumns()
{
    return m_columns.Get();
}

void ProviderTypesResultAdapter::SetCursorType(DSICursorType)
{
    // Reset together with the position, so that the next Move stays on the first row instead of
    // skipping it.
    m_started = false;
    m_current = m_rangeStart;
}

void ProviderTypesResultAdapter::SetFetchRowsetSize(uint32_t) {}

// Goes forward by one row whatever direction and offset are passed. Once at the end it stays there
// until SetCursorType is called again.
bool ProviderTypesResultAdapter::Move(DSIDirection, int32_t)
{
    if (m_rangeEnd == m_current)
    {
        return false;
    }
    // The cursor already stands on the first row, so the first call only marks the start.
    if (!m_started)
    {
        m_started = true;
    }
    else
    {
        ++m_current;
    }
    // Matters when the range is the whole store, where best matches and other rows are mixed. In a
    // range chosen by type and flag every row already fits.
    if (m_hasBestMatch)
    {
        while ((m_rangeEnd != m_current) && ((!m_current->first.second) != m_bestMatch))
        {
            ++m_current;
        }
    }
    return m_rangeEnd != m_current;
}

} // namespace DSI
} // namespace Varav
