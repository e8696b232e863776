/*
 * Keeps rows column by column in plain byte buffers instead of one object per value. Append adds a
 * row at the end and returns its number, and Read copies a row back into values that the caller
 * supplies. A column of fixed width stores its values back to back, while character and binary
 * columns share an arena cut up by m_starts. NULLs are kept apart, as one bit per row.
 */
#include "TestStoreRowStore.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

const uint8_t TestStoreRowStore::kEmpty = 0;

TestStoreRowStore::TestStoreRowStore(const std::vector<std::unique_ptr<TestStoreSeedColumn>>& in_columns)
    : m_columns(in_columns.size()), m_rowCount(0)
{
    for (size_t i = 0; i < in_columns.size(); ++i)
    {
        const SqlTypeMetadata& metadata = *in_columns[i]->metadata;
        if (metadata.IsAnyCharacterType() || metadata.IsBinaryType())
        {
            // The leading 0 is the start of row 0. Append adds the end of each row, so row r lies
            // between entries r and r + 1.
            m_columns[i].m_starts.push_back(0);
            continue;
        }
        // Values of the other types have one size, the size of the type's buffer.
        AutoPtr<SqlData> value =
            SqlDataFactory::GetInstance().CreateNewSqlData(in_columns[i]->metadata.Get());
        m_columns[i].m_width = value->GetLength();
        // Width 0 marks a column of variable length, so a fixed type must not have it.
        if (0 == m_columns[i].m_width)
        {
            SETHROW_INVALID_ARG();
        }
    }
}

uint64_t TestStoreRowStore::Append(const TestStoreSeedRow& in_row)
{
    if (in_row.size() != m_columns.size())
    {
        SETHROW_INVALID_ARG();
    }
    // Checked first, so that a refused row leaves nothing behind.
    for (size_t i = 0; i < in_row.size(); ++i)
    {
        const SqlData& value = *in_row[i];
        if (!value.IsNull() && (0 != m_columns[i].m_width) && (value.GetLength() != m_columns[i].m_width))
        {
            SETHROW_INVALID_ARG();
        }
    }
    const uint64_t row = m_rowCount;
    // The null bits are packed 64 to a word: row 70 has bit 6 of word 1.
    const size_t word = static_cast<size_t>(row >> 6);
    for (size_t i = 0; i < in_row.size(); ++i)
    {
        Column& column = m_columns[i];
        SqlData& value = *in_row[i];
        if (column.m_nulls.size() <= word)
        {
            column.m_nulls.push_back(0);
        }
        if (value.IsNull())
        {
            column.m_nulls[word] |= (uint64_t(1) << (row & 63));
        }
        if (0 != column.m_width)
        {
            const size_t at = column.m_fixed.size();
            // A NULL takes up its full width in zeros, so that a row's offset stays its number
            // times the width.
            column.m_fixed.resize(at + column.m_width, 0);
            if (!value.IsNull())
            {
                std::memcpy(column.m_fixed.data() + at, value.GetBuffer(), column.m_width);
            }
            continue;
        }
        if (!value.IsNull() && (0 != value.GetLength()))
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(value.GetBuffer());
            column.m_arena.insert(column.m_arena.end(), bytes, bytes + value.GetLength());
        }
        // Pushed for a NULL too, whose range is then empty like that of an empty value; only the
        // null bit tells them apart.
        column.m_starts.push_back(column.m_arena.size());
    }
    ++m_rowCount;
    return row;
}

// io_row must already hold one value object per column. If a later column throws, the earlier ones
// have been overwritten.
void TestStoreRowStore::Read(uint64_t in_row, TestStoreSeedRow& io_row) const
{
    if ((in_row >= m_rowCount) || (io_row.size() != m_columns.size()))
    {
        SETHROW_INVALID_ARG();
    }
    for (size_t i = 0; i < io_row.size(); ++i)
    {
        SqlData& target = *io_row[i];
        const Value value = GetValue(in_row, static_cast<uint16_t>(i));
        if (value.IsNull())
        {
            target.SetNull(true);
            continue;
        }
        target.SetLength(value.m_length);
        // Reads the length back, since the copy below needs a target of exactly this size.
        if (target.GetLength() != value.m_length)
        {
            SETHROW_INVALID_ARG();
        }
        if (0 != value.m_length)
        {
            std::memcpy(target.GetBuffer(), value.m_bytes, value.m_length);
        }
        target.SetNull(false);
    }
}

// Asks the buffers to give up spare capacity; the stored rows do not change, and more can still be
// appended.
void TestStoreRowStore::Compact()
{
    for (Column& column : m_columns)
    {
        column.m_fixed.shrink_to_fit();
        column.m_arena.shrink_to_fit();
        column.m_starts.shrink_to_fit();
        column.m_nulls.shrink_to_fit();
    }
}

} // namespace TestStore
} // namespace Varav
