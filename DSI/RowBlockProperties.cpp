/*
 * Works out the memory layout of a row block: the cell of each column, the row size and the number
 * of rows per block. The constructor adds the columns in order, each starting where the previous
 * one's padded space ends, then fits rows and their index entries into the requested block size.
 * RowBlock relies on these offsets and sizes for its reads and writes.
 */
#include "DSI/RowBlockProperties.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIExceptionUtilities.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

// Fixed cells begin with the present flag and three unused bytes.
const uint64_t FIXED_HEADER = 4;
// Variable cells add the stored length.
const uint64_t VARIABLE_HEADER = 8;
// The stored length of a variable cell is 32-bit, so no cell may hold more.
const uint64_t MAX_VARIABLE_CELL = 0xFFFFFFFFULL + VARIABLE_HEADER;

// These cell sizes include the 4-byte header: a BIGINT cell is 4 + 8 = 12 bytes.
const uint64_t BIGINT_CELL = 12;
const uint64_t EXACT_NUMERIC_CELL = 42;
const uint64_t GUID_CELL = 24;
const uint64_t TIME_CELL = 16;

// The value size leaves out the cell header, which GetCellProperties adds: 8 becomes a cell of 12.
struct IntervalSize
{
    ZOVType m_type;
    uint64_t m_valueSize;
};

// Bytes of the interval value records: unsigned 32-bit fields and a negative flag.
constexpr IntervalSize INTERVAL_SIZES[] = {
    {ZOV_SQL_INTERVAL_DAY, 8},
    {ZOV_SQL_INTERVAL_DAY_TO_HOUR, 12},
    {ZOV_SQL_INTERVAL_DAY_TO_MINUTE, 16},
    {ZOV_SQL_INTERVAL_DAY_TO_SECOND, 24},
    {ZOV_SQL_INTERVAL_HOUR, 8},
    {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, 12},
    {ZOV_SQL_INTERVAL_HOUR_TO_SECOND, 20},
    {ZOV_SQL_INTERVAL_MINUTE, 8},
    {ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, 16},
    {ZOV_SQL_INTERVAL_MONTH, 8},
    {ZOV_SQL_INTERVAL_SECOND, 12},
    {ZOV_SQL_INTERVAL_YEAR, 8},
    {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 12},
};

// Adding 3 and clearing the two low bits gives the next multiple of 4: 42 becomes 44, while 44
// stays 44.
uint64_t RoundUpTo4(uint64_t in_value)
{
    return (in_value + 3) & ~static_cast<uint64_t>(3);
}

ColumnProperties Variable(uint64_t in_capacity)
{
    // A larger capacity could not be recorded in the 32-bit stored length, so it is refused
    // instead of cut.
    if (in_capacity + VARIABLE_HEADER > MAX_VARIABLE_CELL)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("RowBlockProperties column size", __FILE__,
                                                                __LINE__);
    }
    ColumnProperties cell = {0, in_capacity + VARIABLE_HEADER, true};
    return cell;
}

ColumnProperties Fixed(uint64_t in_size)
{
    ColumnProperties cell = {0, in_size, false};
    return cell;
}

} // namespace

RowBlockProperties::RowBlockProperties(const IColumns& in_columns, IColumn* in_extraColumn,
                                       uint32_t in_maxLongDataSize, uint8_t in_bytesPerChar,
                                       uint64_t in_blockSize)
    : m_blockSize(0), m_rowSize(0), m_rowsPerBlock(0), m_rowIndexSize(0), m_bytesPerChar(in_bytesPerChar)
{
    const uint16_t count = in_columns.GetColumnCount();
    m_columns.reserve(count + 1U);
    for (uint16_t i = 0; i < count; ++i)
    {
        AddColumn(*in_columns.GetColumn(i), in_maxLongDataSize);
    }
    // The optional extra column comes last, so its index equals the column count of in_columns.
    if (nullptr != in_extraColumn)
    {
        AddColumn(*in_extraColumn, in_maxLongDataSize);
    }
    m_rowSize = RoundUpTo4(m_rowSize);

    // Every row costs its own bytes plus one index entry. With 56-byte rows and 8-byte entries a
    // slot is 64, so a request for 1000 bytes gives 15 rows, a block of 960 and an index of 120. A
    // request smaller than one slot still gets one row, so the block can be larger than asked for.
    const uint64_t slot = m_rowSize + ROW_INDEX_ENTRY_SIZE;
    m_rowsPerBlock = (in_blockSize >= slot) ? (in_blockSize / slot) : 1;
    m_blockSize = m_rowsPerBlock * slot;
    m_rowIndexSize = m_rowsPerBlock * ROW_INDEX_ENTRY_SIZE;
}

ColumnProperties RowBlockProperties::GetCellProperties(SqlTypeMetadata& in_metadata, uint32_t in_columnSize,
                                                       uint32_t in_maxLongDataSize)
{
    const bool isText =
        in_metadata.IsBinaryType() || in_metadata.IsCharacterType() || in_metadata.IsWideCharacterType();
    // Long data must be tested first: its cell is sized by the configured maximum, not by the
    // column size.
    if (isText && in_metadata.IsLOBType())
    {
        return Variable(in_maxLongDataSize);
    }
    if (in_metadata.IsCharacterType() || in_metadata.IsWideCharacterType())
    {
        // The column size counts characters; a character takes up to the encoding's longest
        // sequence of code units (narrow or wide, whatever encoding the values come in).
        const EncodingType encoding = in_metadata.GetEncoding();
        // Widened to 64 bits before multiplying, so a large column size cannot wrap round before
        // Variable checks it. With 1-byte units and at most 4 per character, 10 characters need 40
        // bytes and a cell of 48.
        const uint64_t longest = static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding)) *
                                 static_cast<uint64_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(encoding));
        return Variable(longest * in_columnSize);
    }
    // Character types have returned by now, so this is binary data, whose column size is used
    // directly as bytes.
    if (isText)
    {
        return Variable(in_columnSize);
    }
    if (in_metadata.IsIntervalType())
    {
        for (const IntervalSize& entry : INTERVAL_SIZES)
        {
            if (entry.m_type == in_metadata.GetZOVType())
            {
                return Fixed(FIXED_HEADER + entry.m_valueSize);
            }
        }
        return Fixed(FIXED_HEADER);
    }
    switch (in_metadata.GetSqlType())
    {
    case SQL_BIGINT:
        return Fixed(BIGINT_CELL);
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return Fixed(EXACT_NUMERIC_CELL);
    case SQL_GUID:
        return Fixed(GUID_CELL);
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return Fixed(TIME_CELL);
    default:
        // Other types take their octet length plus the header, so 4 octets need a cell of 8.
        return Fixed(static_cast<uint64_t>(in_metadata.GetOctetLength()) + FIXED_HEADER);
    }
}

uint64_t RowBlockProperties::GetRowSpace(const ColumnProperties& in_cell)
{
    // Padding counts towards the row but not towards m_size, which RowBlock uses as the limit for
    // the cell's data.
    return RoundUpTo4(in_cell.m_size);
}

void RowBlockProperties::AddColumn(IColumn& in_column, uint32_t in_maxLongDataSize)
{
    ColumnProperties cell =
        GetCellProperties(*in_column.GetMetadata(), in_column.GetColumnSize(), in_maxLongDataSize);
    // The offset must be taken before the row grows. A 12-byte cell followed by a 42-byte one
    // gives offsets 0 and 12, and the next column starts at 56.
    cell.m_offset = m_rowSize;
    m_rowSize += GetRowSpace(cell);
    m_columns.push_back(cell);
}

} // namespace DSI
} // namespace Varav
