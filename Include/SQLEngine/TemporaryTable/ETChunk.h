// One sorted run being merged: its first row, the row it is on and the resident block that
// holds that row.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCHUNK_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCHUNK_H

#include <cstdint>

namespace Varav
{
namespace DSI
{
class RowBlock;
}

namespace SQLEngine
{

struct ETChunk
{
    ETChunk(uint64_t in_firstRow, DSI::RowBlock* in_block)
        : m_firstRow(in_firstRow), m_currentRow(in_firstRow), m_block(in_block)
    {
    }

    uint64_t m_firstRow;
    uint64_t m_currentRow;
    DSI::RowBlock* m_block;
};

} // namespace SQLEngine
} // namespace Varav

#endif
