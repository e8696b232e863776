#include "SQLEngine/TemporaryTable/ETChunkComparator.h"

#include "DSI/RowBlock.h"
#include "SQLEngine/TemporaryTable/ETChunk.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"

namespace Varav
{
namespace SQLEngine
{

bool ETChunkComparator::operator()(const ETChunk* in_x, const ETChunk* in_y) const
{
    // Each chunk's block is positioned on its current row.
    return m_comparator->CompareRows(in_y->m_block->GetCurrentRow(), in_x->m_block->GetCurrentRow()) < 0;
}

} // namespace SQLEngine
} // namespace Varav
