// Where one stored column's cell lies within a row of the row storage, and how big it is.
#ifndef VARAV_DSI_COLUMNPROPERTIES_H
#define VARAV_DSI_COLUMNPROPERTIES_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

struct ColumnProperties
{
    // Byte offset of the cell within a row.
    uint64_t m_offset;
    // Bytes of the cell, its 4- or 8-byte header included.
    uint64_t m_size;
    // A variable cell keeps its stored length in bytes 4 to 7 and its value from byte 8.
    bool m_isVariableLength;
};

} // namespace DSI
} // namespace Varav

#endif
