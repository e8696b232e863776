// The fixed row layout of a set of stored columns and how many rows of it fit in one block of
// the row storage: every row, sort run and cache of the engine is kept in blocks of this shape.
#ifndef VARAV_DSI_ROWBLOCKPROPERTIES_H
#define VARAV_DSI_ROWBLOCKPROPERTIES_H

#include "DSI/ColumnProperties.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{

class IColumn;
class IColumns;

class RowBlockProperties
{
public:
    // Bytes of an index entry: the offset of one row within its block.
    static constexpr uint64_t ROW_INDEX_ENTRY_SIZE = 8;

    // Lays out the columns in order, then the extra column (a bookmark, for example) when it
    // is given. Long values keep at most in_maxLongDataSize bytes in their cell. The block
    // holds as many rows with their index entries as fit in in_blockSize, and at least one.
    // Throws InvalidArgumentException when a cell would not fit the 32-bit stored length.
    RowBlockProperties(const IColumns& in_columns, IColumn* in_extraColumn, uint32_t in_maxLongDataSize,
                       uint8_t in_bytesPerChar, uint64_t in_blockSize);

    uint64_t GetBlockSize() const { return m_blockSize; }
    uint64_t GetRowSize() const { return m_rowSize; }
    uint64_t GetRowsPerBlock() const { return m_rowsPerBlock; }
    uint64_t GetRowIndexSize() const { return m_rowIndexSize; }
    uint8_t GetBytesPerChar() const { return m_bytesPerChar; }
    const std::vector<ColumnProperties>& GetColumns() const { return m_columns; }

    // The cell size and kind of a column of this type; in_columnSize is the column's ODBC
    // column size. Exposed for the layout of the engine's own key buffers.
    static ColumnProperties GetCellProperties(Support::SqlTypeMetadata& in_metadata, uint32_t in_columnSize,
                                              uint32_t in_maxLongDataSize);

    // The bytes a cell of the given size takes in the row.
    static uint64_t GetRowSpace(const ColumnProperties& in_cell);

private:
    void AddColumn(IColumn& in_column, uint32_t in_maxLongDataSize);

    uint64_t m_blockSize;
    uint64_t m_rowSize;
    uint64_t m_rowsPerBlock;
    uint64_t m_rowIndexSize;
    std::vector<ColumnProperties> m_columns;
    uint8_t m_bytesPerChar;
};

} // namespace DSI
} // namespace Varav

#endif
