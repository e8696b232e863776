// The values of a table's rows in a compact layout, column by column: a fixed-size value (a
// number, a date, a GUID, an interval) inline in one byte vector per column, text and binary
// values one after the other in one byte arena per column with where each row's value starts,
// and one bit a row for NULL. Rows are only appended, never changed, so a row number names the
// same values for good. The object has no lock: its owner keeps writers and readers apart.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREROWSTORE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREROWSTORE_H

#include "TestStoreSeed.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreRowStore
{
public:
    // The bytes of one value as the column's type keeps them (text in the column's encoding); a
    // null pointer for NULL. An empty text or binary value has a pointer and length 0.
    struct Value
    {
        const uint8_t* m_bytes = nullptr;
        uint32_t m_length = 0;

        bool IsNull() const { return nullptr == m_bytes; }
    };

    // A store of no rows for values of the columns' types.
    explicit TestStoreRowStore(const std::vector<std::unique_ptr<TestStoreSeedColumn>>& in_columns);

    uint64_t GetRowCount() const { return m_rowCount; }
    size_t GetColumnCount() const { return m_columns.size(); }

    // The value of the row's column; the pointer stays valid until the next Append.
    Value GetValue(uint64_t in_row, uint16_t in_column) const
    {
        const Column& column = m_columns[in_column];
        if (0 != ((column.m_nulls[static_cast<size_t>(in_row >> 6)] >> (in_row & 63)) & 1U))
        {
            return Value();
        }
        Value value;
        if (0 != column.m_width)
        {
            value.m_bytes = column.m_fixed.data() + static_cast<size_t>(in_row) * column.m_width;
            value.m_length = column.m_width;
            return value;
        }
        const uint64_t start = column.m_starts[static_cast<size_t>(in_row)];
        value.m_length = static_cast<uint32_t>(column.m_starts[static_cast<size_t>(in_row) + 1] - start);
        value.m_bytes = (0 == value.m_length) ? &kEmpty : column.m_arena.data() + static_cast<size_t>(start);
        return value;
    }

    // Appends a row of in_row's values (one per column, of the columns' types); the row's number.
    uint64_t Append(const TestStoreSeedRow& in_row);

    // Copies the row's values into io_row's, made for the columns' types.
    void Read(uint64_t in_row, TestStoreSeedRow& io_row) const;

    // Gives back the room reserved for rows not appended (after a seed's rows are all in).
    void Compact();

private:
    struct Column
    {
        // Bytes of a fixed-size value; 0 for a column of text or binary values.
        uint32_t m_width = 0;
        // Fixed-size values, m_width bytes a row (zeros for NULL).
        std::vector<uint8_t> m_fixed;
        // Text and binary values one after the other, and where each row's value starts: one
        // more start than rows, so that a value ends where the next one starts.
        std::vector<uint8_t> m_arena;
        std::vector<uint64_t> m_starts;
        // Bit r set: row r holds NULL.
        std::vector<uint64_t> m_nulls;
    };

    static const uint8_t kEmpty;

    std::vector<Column> m_columns;
    uint64_t m_rowCount;
};

} // namespace TestStore
} // namespace Varav

#endif
