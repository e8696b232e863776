/*
 * Allocates a block's bytes, all set to zero, and reports a size too large for size_t as memory
 * running out.
 */
#include "DSI/MemoryFileBlock.h"

#include <limits>
#include <new>

namespace Varav
{
namespace DSI
{

MemoryFileBlock::MemoryFileBlock(uint64_t in_size) : m_bytes(nullptr), m_size(in_size)
{
    if (in_size > static_cast<uint64_t>(std::numeric_limits<size_t>::max()))
    {
        throw std::bad_alloc();
    }
    m_bytes = new uint8_t[static_cast<size_t>(in_size)]();
}

} // namespace DSI
} // namespace Varav
