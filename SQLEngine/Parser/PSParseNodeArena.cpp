#include "SQLEngine/Parser/PSParseNodeArena.h"

#include <new>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Blocks start below the sizes for which the heap first gathers every small free chunk (about
// 1 KiB), so that a short statement costs the heap no more than a few small blocks, and
// double up to the largest.
const std::size_t FIRST_BLOCK_SIZE = 960;
const std::size_t LARGEST_BLOCK_SIZE = 64 * 1024;

const std::size_t ALIGNMENT = alignof(std::max_align_t);

std::size_t RoundUp(std::size_t in_size)
{
    return (in_size + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
}

} // namespace

PSParseNodeArena::PSParseNodeArena() : m_free(nullptr), m_left(0), m_nextBlockSize(FIRST_BLOCK_SIZE) {}

PSParseNodeArena::~PSParseNodeArena()
{
    for (char* block : m_blocks)
    {
        ::operator delete(block, std::align_val_t(ALIGNMENT));
    }
}

void* PSParseNodeArena::Allocate(std::size_t in_size)
{
    const std::size_t size = RoundUp(in_size);
    if (size > m_left)
    {
        // A request larger than a quarter of the next block gets a block of its own; the
        // current block keeps serving the others.
        const bool isOwnBlock = (size > m_nextBlockSize / 4);
        const std::size_t blockSize = isOwnBlock ? size : m_nextBlockSize;
        // The entry first, so that a block is never made without a place to be freed from.
        m_blocks.push_back(nullptr);
        char* block = static_cast<char*>(::operator new(blockSize, std::align_val_t(ALIGNMENT)));
        m_blocks.back() = block;
        if (isOwnBlock)
        {
            return block;
        }
        m_free = block;
        m_left = blockSize;
        if (m_nextBlockSize < LARGEST_BLOCK_SIZE)
        {
            m_nextBlockSize *= 2;
        }
    }
    char* place = m_free;
    m_free += size;
    m_left -= size;
    return place;
}

} // namespace SQLEngine
} // namespace Varav
