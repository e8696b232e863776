/*
 * Decodes one row of a protobuf answer straight from its bytes, without building message objects.
 * Load notes where the cells lie, and ReadCell decodes a single cell on demand and remembers the
 * last one, so asking for the same column again costs only a copy. The noted cells point into the
 * buffer given to Load, which must therefore stay alive and unchanged while cells are read. A
 * static-style second ReadCell fills the same Cell from an already parsed message, and HolderOf
 * and IsBlank then work on a Cell from either source.
 */
#include "Vidovev/POAvaticaProtobufRowReader.h"

#include "Vidovev/POAvaticaProtobufWireReader.h"
#include "VidovevAvaticaCommon.pb.h"

#include <google/protobuf/stubs/common.h>

#include <cstring>

namespace Varav
{
namespace Vidovev
{

namespace
{

// Field numbers of Row, ColumnValue and TypedValue.
const uint32_t ROW_VALUE = 1;
const uint32_t CELL_VALUE_LIST = 1;
const uint32_t CELL_HAS_ARRAY_VALUE = 3;
const uint32_t CELL_SCALAR_VALUE = 4;
// Numbering starts again because these fields belong to the nested value message: 3 is the array
// flag in a cell but the text in a value.
const uint32_t VALUE_TYPE = 1;
const uint32_t VALUE_BOOL = 2;
const uint32_t VALUE_STRING = 3;
const uint32_t VALUE_NUMBER = 4;
const uint32_t VALUE_BYTES = 5;
const uint32_t VALUE_DOUBLE = 6;
const uint32_t VALUE_NULL = 7;

// Resets the cell to protobuf's defaults, because a field left out of the message means its
// default value. Text and bytes become empty strings with length 0 rather than null. The kind is
// not touched; callers set it themselves.
void ClearValue(POAvaticaProtobufRowReader::Cell& out_cell)
{
    out_cell.type = 0;
    out_cell.boolValue = false;
    out_cell.numberValue = 0;
    out_cell.doubleValue = 0;
    out_cell.text = "";
    out_cell.textLength = 0;
    out_cell.bytes = "";
    out_cell.bytesLength = 0;
}

// Reads a TypedValue's fields over the cell, as protobuf merges a message: a field met again
// replaces the value read before. Fields of another wire type are unknown fields, skipped.
bool MergeValue(const char* in_data, uint32_t in_length, POAvaticaProtobufRowReader::Cell& io_cell,
                bool& io_null)
{
    typedef POAvaticaProtobufWireReader Reader;
    Reader reader(in_data, in_length);
    while (reader.Next())
    {
        const uint32_t wire = reader.GetWireType();
        switch (reader.GetFieldNumber())
        {
        case VALUE_TYPE:
            if (Reader::WIRE_VARINT == wire)
            {
                // A type number the driver does not know is kept as it is; HolderOf later answers
                // HOLDS_OTHER for it.
                io_cell.type = static_cast<int32_t>(reader.GetValue());
            }
            break;
        case VALUE_BOOL:
            if (Reader::WIRE_VARINT == wire)
            {
                io_cell.boolValue = (0 != reader.GetValue());
            }
            break;
        case VALUE_STRING:
            if (Reader::WIRE_LENGTH_DELIMITED == wire)
            {
                const int length = static_cast<int>(reader.GetLength());
                // Text that is not valid UTF-8 fails the whole cell, as a proto3 parser would
                // refuse it. The bytes field below has no such check, since it may hold any
                // content.
                if (!google::protobuf::internal::IsStructurallyValidUTF8(reader.GetData(), length))
                {
                    return false;
                }
                io_cell.text = reader.GetData();
                io_cell.textLength = reader.GetLength();
            }
            break;
        case VALUE_NUMBER:
            if (Reader::WIRE_VARINT == wire)
            {
                // sint64: zig-zag encoded.
                const uint64_t bits = reader.GetValue();
                // The lowest bit carries the sign and the rest the magnitude. Bits 4 give 2 ^ 0 =
                // 2; bits 3 give 1 ^ (all ones) = -2.
                io_cell.numberValue = static_cast<int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
            }
            break;
        case VALUE_BYTES:
            if (Reader::WIRE_LENGTH_DELIMITED == wire)
            {
                io_cell.bytes = reader.GetData();
                io_cell.bytesLength = reader.GetLength();
            }
            break;
        case VALUE_DOUBLE:
            if (Reader::WIRE_FIXED64 == wire)
            {
                const uint64_t bits = reader.GetValue();
                // Copies the bit pattern instead of converting the number, so negative zero and
                // NaN arrive unchanged.
                memcpy(&io_cell.doubleValue, &bits, sizeof(bits));
            }
            break;
        case VALUE_NULL:
            if (Reader::WIRE_VARINT == wire)
            {
                io_null = (0 != reader.GetValue());
            }
            break;
        default:
            break;
        }
    }
    // Next returns false both at the end of the data and on broken input, so the two have to be
    // told apart here.
    return !reader.IsMalformed();
}

// Turns a cell into a null one if either the null flag or the type says so. Otherwise the kind
// stays as it was, so callers must set CELL_VALUE before calling this.
void Finish(bool in_null, POAvaticaProtobufRowReader::Cell& io_cell)
{
    if (in_null || (Protobuf::NULL_ == io_cell.type))
    {
        io_cell.kind = POAvaticaProtobufRowReader::Cell::CELL_NULL;
    }
}

} // namespace

// Returns false and keeps no cells if the row is malformed. Cells past in_maxCells are not stored,
// but the walk goes on to the end, so damage behind them is still noticed.
bool POAvaticaProtobufRowReader::Load(const char* in_data, uint32_t in_length, size_t in_maxCells)
{
    m_cells.clear();
    // SIZE_MAX marks that no cell is remembered. Without this reset, ReadCell would hand out the
    // previous row's value for the column read last.
    m_readColumn = SIZE_MAX;
    POAvaticaProtobufWireReader reader(in_data, in_length);
    while (reader.Next())
    {
        if ((ROW_VALUE == reader.GetFieldNumber()) && (m_cells.size() < in_maxCells) &&
            (POAvaticaProtobufWireReader::WIRE_LENGTH_DELIMITED == reader.GetWireType()))
        {
            m_cells.push_back(Span{reader.GetData(), reader.GetLength()});
        }
    }
    if (reader.IsMalformed())
    {
        m_cells.clear();
        return false;
    }
    return true;
}

// Only a successful decode is remembered. After a failure out_cell may be partly filled and must
// not be used, while the cell remembered earlier stays valid for its own column.
bool POAvaticaProtobufRowReader::ReadCell(size_t in_column, Cell& out_cell)
{
    if (in_column == m_readColumn)
    {
        out_cell = m_readCell;
        return true;
    }
    if (!DecodeCell(in_column, out_cell))
    {
        return false;
    }
    m_readColumn = in_column;
    m_readCell = out_cell;
    return true;
}

bool POAvaticaProtobufRowReader::DecodeCell(size_t in_column, Cell& out_cell) const
{
    ClearValue(out_cell);
    out_cell.kind = Cell::CELL_NULL;
    // A row with fewer cells than the column asked for is not an error: the missing cell reads as
    // null.
    if (in_column >= m_cells.size())
    {
        return true;
    }
    typedef POAvaticaProtobufWireReader Reader;
    // The scalar value wins over the array flag, which wins over the value list.
    const char* firstListValue = nullptr;
    uint32_t firstListLength = 0;
    bool hasScalar = false;
    bool hasArray = false;
    bool isNull = false;
    Reader reader(m_cells[in_column].data, m_cells[in_column].length);
    while (reader.Next())
    {
        const uint32_t wire = reader.GetWireType();
        switch (reader.GetFieldNumber())
        {
        case CELL_VALUE_LIST:
            // Only the first list element is kept, and it is decoded after the loop, once it is
            // known that neither a scalar nor an array flag came with it.
            if ((Reader::WIRE_LENGTH_DELIMITED == wire) && (nullptr == firstListValue))
            {
                firstListValue = reader.GetData();
                firstListLength = reader.GetLength();
            }
            break;
        case CELL_HAS_ARRAY_VALUE:
            if (Reader::WIRE_VARINT == wire)
            {
                hasArray = (0 != reader.GetValue());
            }
            break;
        case CELL_SCALAR_VALUE:
            if (Reader::WIRE_LENGTH_DELIMITED == wire)
            {
                hasScalar = true;
                // A scalar met twice is merged into the same cell, and isNull carries over too: a
                // null flag set by the first stays set unless the second sends its own.
                if (!MergeValue(reader.GetData(), reader.GetLength(), out_cell, isNull))
                {
                    return false;
                }
            }
            break;
        default:
            break;
        }
    }
    if (reader.IsMalformed())
    {
        return false;
    }
    if (hasScalar)
    {
        out_cell.kind = Cell::CELL_VALUE;
        Finish(isNull, out_cell);
        return true;
    }
    if (hasArray)
    {
        out_cell.kind = Cell::CELL_ARRAY;
        return true;
    }
    if (nullptr != firstListValue)
    {
        if (!MergeValue(firstListValue, firstListLength, out_cell, isNull))
        {
            return false;
        }
        out_cell.kind = Cell::CELL_VALUE;
        Finish(isNull, out_cell);
    }
    // Without a scalar, an array flag or a list element, the kind is still the CELL_NULL set at
    // the start.
    return true;
}

// Applies the same precedence as DecodeCell to a parsed message: scalar, then array flag, then
// first list element. Text and bytes are taken from the message's own strings, so in_value should
// outlive the cell.
void POAvaticaProtobufRowReader::ReadCell(const Protobuf::ColumnValue& in_value, Cell& out_cell)
{
    ClearValue(out_cell);
    out_cell.kind = Cell::CELL_NULL;
    const Protobuf::TypedValue* value = nullptr;
    if (in_value.has_scalar_value())
    {
        value = &in_value.scalar_value();
    }
    else if (in_value.has_array_value())
    {
        out_cell.kind = Cell::CELL_ARRAY;
        return;
    }
    else if (0 != in_value.value_size())
    {
        value = &in_value.value(0);
    }
    if (nullptr == value)
    {
        return;
    }
    out_cell.kind = Cell::CELL_VALUE;
    out_cell.type = value->type();
    out_cell.boolValue = value->bool_value();
    out_cell.numberValue = value->number_value();
    out_cell.doubleValue = value->double_value();
    out_cell.text = value->string_value().data();
    out_cell.textLength = static_cast<uint32_t>(value->string_value().size());
    out_cell.bytes = value->bytes_values().data();
    out_cell.bytesLength = static_cast<uint32_t>(value->bytes_values().size());
    Finish(value->null(), out_cell);
}

// Tells which field of the cell carries the value. The declared type settles it except for
// PRIMITIVE_BOOLEAN, which is 0 in Avatica's enumeration and so is also what a cell shows when no
// type was sent; there the fields themselves are examined.
POAvaticaProtobufRowReader::Holder POAvaticaProtobufRowReader::HolderOf(const Cell& in_cell)
{
    switch (in_cell.type)
    {
    case Protobuf::PRIMITIVE_BYTE:
    case Protobuf::PRIMITIVE_SHORT:
    case Protobuf::PRIMITIVE_INT:
    case Protobuf::PRIMITIVE_LONG:
    case Protobuf::REP_BYTE:
    case Protobuf::REP_SHORT:
    case Protobuf::INTEGER:
    case Protobuf::REP_LONG:
    case Protobuf::NUMBER:
    case Protobuf::JAVA_SQL_TIME:
    case Protobuf::JAVA_SQL_TIMESTAMP:
    case Protobuf::JAVA_SQL_DATE:
    case Protobuf::JAVA_UTIL_DATE:
        return HOLDS_NUMBER;
    case Protobuf::PRIMITIVE_FLOAT:
    case Protobuf::PRIMITIVE_DOUBLE:
    case Protobuf::FLOAT:
    case Protobuf::DOUBLE:
        return HOLDS_DOUBLE;
    case Protobuf::STRING:
    case Protobuf::BIG_DECIMAL:
    case Protobuf::PRIMITIVE_CHAR:
    case Protobuf::CHARACTER:
        return HOLDS_TEXT;
    case Protobuf::REP_BOOLEAN:
        return HOLDS_BOOL;
    case Protobuf::BYTE_STRING:
        return HOLDS_BYTES;
    case Protobuf::PRIMITIVE_BOOLEAN:
        break;
    default:
        return HOLDS_OTHER;
    }
    // Compares bits rather than the number, because negative zero equals 0 but is still a value
    // that was sent.
    uint64_t doubleBits = 0;
    memcpy(&doubleBits, &in_cell.doubleValue, sizeof(doubleBits));
    // Counts the fields that differ from their defaults. A number of 5 alone gives 1 and is
    // decisive; a number of 5 beside a text of length 1 gives 2, which is ambiguous and ends as
    // HOLDS_OTHER.
    const int fields = (0 != in_cell.numberValue) + (0 != doubleBits) + (0 != in_cell.textLength) +
                       in_cell.boolValue + (0 != in_cell.bytesLength);
    if (fields > 1)
    {
        return HOLDS_OTHER;
    }
    if (0 != doubleBits)
    {
        return HOLDS_DOUBLE;
    }
    if (0 != in_cell.textLength)
    {
        return HOLDS_TEXT;
    }
    if (in_cell.boolValue)
    {
        return HOLDS_BOOL;
    }
    // HOLDS_NUMBER covers both a lone number and a cell with no field set. IsBlank tells the
    // second case apart.
    return (0 != in_cell.bytesLength) ? HOLDS_BYTES : HOLDS_NUMBER;
}

// True if the cell has neither a type nor a value beyond the defaults, which is how a message with
// nothing set looks. It does not look at the kind.
bool POAvaticaProtobufRowReader::IsBlank(const Cell& in_cell)
{
    uint64_t doubleBits = 0;
    memcpy(&doubleBits, &in_cell.doubleValue, sizeof(doubleBits));
    return (Protobuf::PRIMITIVE_BOOLEAN == in_cell.type) && (0 == in_cell.numberValue) && (0 == doubleBits) &&
           (0 == in_cell.textLength) && !in_cell.boolValue && (0 == in_cell.bytesLength);
}

} // namespace Vidovev
} // namespace Varav
