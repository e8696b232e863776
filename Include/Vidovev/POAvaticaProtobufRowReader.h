// Reads the cells of one encoded Avatica row where its bytes lie: the row's cells are found
// once, and a cell's typed value is read in place when it is asked for, with no message
// objects and no copies of text or bytes. Cells of a frame already decoded into messages are
// read through the same view.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFROWREADER_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFROWREADER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace Vidovev
{
namespace Protobuf
{
class ColumnValue;
} // namespace Protobuf

class POAvaticaProtobufRowReader
{
public:
    // One cell's value as it lies in the row's bytes (or in a decoded message).
    struct Cell
    {
        enum Kind
        {
            CELL_NULL,  // no value, or a value marked null or of type NULL
            CELL_VALUE, // a scalar value, or the first of a value list
            CELL_ARRAY  // an array value
        };
        Kind kind;
        int32_t type; // the Rep of the value
        bool boolValue;
        int64_t numberValue;
        double doubleValue;
        const char* text; // string_value, valid while the row is
        uint32_t textLength;
        const char* bytes; // bytes_values, valid while the row is
        uint32_t bytesLength;
    };

    // Finds the row's cells; false when the bytes are not a row. Keeps the first in_maxCells
    // (the result's columns: later cells are never read, and a row of a million tiny cells
    // must not cost a place for each), though the whole row is checked.
    bool Load(const char* in_data, uint32_t in_length, size_t in_maxCells = SIZE_MAX);

    size_t GetCellCount() const { return m_cells.size(); }

    // Reads a cell of the loaded row; false when its bytes are not a cell (text that is not
    // UTF-8 included, as protobuf's own decoding refuses it). The cell read last is kept until
    // the next row is loaded: a long text read in parts is decoded, and its UTF-8 checked, once
    // rather than for each part.
    bool ReadCell(size_t in_column, Cell& out_cell);

    // The same view of a decoded cell.
    static void ReadCell(const Protobuf::ColumnValue& in_value, Cell& out_cell);

    // Where a cell's value lies, by the representation the server gave it.
    enum Holder
    {
        HOLDS_NUMBER, // number_value (the integers, the numbers and the dates and times)
        HOLDS_DOUBLE, // double_value
        HOLDS_TEXT,   // string_value (text, characters and decimals)
        HOLDS_BOOL,   // bool_value
        HOLDS_BYTES,  // bytes_values
        HOLDS_OTHER   // another kind, or fields that contradict each other
    };
    // A cell without a representation (the default, which is also the first boolean one) holds
    // its value in the one field it sets; one that sets none is the number zero.
    static Holder HolderOf(const Cell& in_cell);

    // Whether a value cell sets no field at all, not even its representation: protobuf reads it
    // as the default of every field (zero, false, empty text and bytes), so that it is the
    // empty value of whatever kind a column holds.
    static bool IsBlank(const Cell& in_cell);

private:
    bool DecodeCell(size_t in_column, Cell& out_cell) const;

    struct Span
    {
        const char* data;
        uint32_t length;
    };

    // Kept from row to row, so a row costs no allocation once the first is read.
    std::vector<Span> m_cells;
    // The cell read last (its column SIZE_MAX when none is kept) and its value.
    size_t m_readColumn = SIZE_MAX;
    Cell m_readCell = Cell();
};

} // namespace Vidovev
} // namespace Varav

#endif
