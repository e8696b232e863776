/*
 * Acts as a file whose contents live in memory, in blocks of equal size that are taken from the
 * MemoryManager as they are first written. The byte at a position is found in the block numbered
 * position divided by block size, at the remainder. Seek sets the position, Read and Write move it
 * on, and m_size is the end of the furthest write. The blocks belong to this object until Clear
 * gives them back, which the destructor does too. No lock is taken here for the position, size or
 * block list.
 */
#include "DSI/MemoryFile.h"

#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/MemoryFileBlock.h"
#include "DSI/MemoryManager.h"

#include <cstring>
#include <limits>
#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

const varav_wstring MF_EK_MEM_ALLOC_ERROR("DSIMemAllocErr");
const varav_wstring MF_EK_SEEK_ERROR("SwapSeekError");
const varav_wstring MF_EK_READ_ERROR("SwapReadError");
const varav_wstring MF_EK_WRITE_ERROR("SwapWriteError");

MemoryFile::MemoryFile(uint32_t in_blockSize)
    : m_name("MemoryFile"), m_position(0), m_size(0), m_blockSize(in_blockSize)
{
    // Each position is divided by the block size to find its block, so zero can't be allowed.
    if (0 == in_blockSize)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("in_blockSize", __FILE__, __LINE__);
    }
}

MemoryFile::~MemoryFile()
{
    Clear();
}

// Gives back all blocks and leaves an empty file that can be written again. Slots that were never
// filled hold null, which ReleaseBlock ignores.
void MemoryFile::Clear()
{
    MemoryManager* manager = MemoryManager::GetInstance();
    for (MemoryFileBlock* block : m_blocks)
    {
        manager->ReleaseBlock(block);
    }
    m_blocks.clear();
    m_position = 0;
    m_size = 0;
}

// Backward and ending offsets count towards the start: with a size of 100, an offset of 10 from
// the ending gives 90. Going past the end is allowed and doesn't change the size.
int64_t MemoryFile::Seek(int64_t in_offset, SeekDirection in_direction)
{
    // Wrapping signed arithmetic is undefined; a position past the 64-bit range is refused.
    int64_t base = 0;
    int64_t delta = in_offset;
    switch (in_direction)
    {
    case SEEK_FORWARD:
        base = m_position;
        break;
    case SEEK_BACKWARD:
        base = m_position;
        // The smallest 64-bit number has no positive counterpart, so it can't be negated.
        if (std::numeric_limits<int64_t>::min() == in_offset)
        {
            throw DSIException(MF_EK_SEEK_ERROR, -1, -1);
        }
        delta = -in_offset;
        break;
    case SEEK_BEGINNING:
        break;
    case SEEK_ENDING:
        base = m_size;
        if (std::numeric_limits<int64_t>::min() == in_offset)
        {
            throw DSIException(MF_EK_SEEK_ERROR, -1, -1);
        }
        delta = -in_offset;
        break;
    default:
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("in_direction", __FILE__, __LINE__);
    }
    // The delta is taken from the limit rather than added to the base, so the test itself can't
    // overflow.
    if (((delta > 0) && (base > std::numeric_limits<int64_t>::max() - delta)) ||
        ((delta < 0) && (base < std::numeric_limits<int64_t>::min() - delta)))
    {
        throw DSIException(MF_EK_SEEK_ERROR, -1, -1);
    }
    const int64_t position = base + delta;
    // A target before the start isn't thrown like an overflow: the position goes to 0 and the
    // caller gets -1.
    if (position < 0)
    {
        m_position = 0;
        return -1;
    }
    m_position = position;
    return position;
}

// Finds the block for an index and makes it if needed. With blocks of 4096 bytes, a first write at
// position 10000 needs index 2; slots 0 and 1 are added but stay null and take no block.
MemoryFileBlock* MemoryFile::BlockForWriting(uint64_t in_index)
{
    // Stopping one short of the largest size keeps index + 1 from wrapping to 0 below.
    if (in_index > static_cast<uint64_t>(std::numeric_limits<size_t>::max() - 1))
    {
        throw DSIException(MF_EK_MEM_ALLOC_ERROR, -1, -1);
    }
    const size_t index = static_cast<size_t>(in_index);
    try
    {
        if (index >= m_blocks.size())
        {
            m_blocks.resize(index + 1, nullptr);
        }
    }
    catch (const std::bad_alloc&)
    {
        throw DSIException(MF_EK_MEM_ALLOC_ERROR, -1, -1);
    }
    if (nullptr == m_blocks[index])
    {
        m_blocks[index] = MemoryManager::GetInstance()->AllocateBlock(static_cast<uint64_t>(m_blockSize));
        // The manager answers null when its budget or the memory is used up. The slot then stays
        // null, so a later write can try again.
        if (nullptr == m_blocks[index])
        {
            throw DSIException(MF_EK_MEM_ALLOC_ERROR, -1, -1);
        }
    }
    return m_blocks[index];
}

// Writes all the bytes or throws; there is no short count. With blocks of 4 bytes and position 6,
// five bytes are split into two at the end of block 1 and three at the start of block 2.
int64_t MemoryFile::Write(const void* in_buffer, int64_t in_length)
{
    if ((nullptr == in_buffer) || (in_length < 0))
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("MemoryFile::Write", __FILE__, __LINE__);
    }
    if (0 == in_length)
    {
        return 0;
    }
    if (m_position > std::numeric_limits<int64_t>::max() - in_length)
    {
        throw DSIException(MF_EK_WRITE_ERROR, -1, -1);
    }
    const uint8_t* source = static_cast<const uint8_t*>(in_buffer);
    uint64_t position = static_cast<uint64_t>(m_position);
    uint64_t remaining = static_cast<uint64_t>(in_length);
    // Every block is had before the position moves, so a refused block leaves the file's
    // position and size as they were (the bytes already copied stay).
    while (0 < remaining)
    {
        MemoryFileBlock* block = BlockForWriting(position / m_blockSize);
        const uint64_t within = position % m_blockSize;
        const uint64_t count = (m_blockSize - within < remaining) ? (m_blockSize - within) : remaining;
        std::memcpy(block->GetBytes() + within, source, static_cast<size_t>(count));
        source += count;
        position += count;
        remaining -= count;
    }
    m_position += in_length;
    // Overwriting inside the file leaves the size alone; only a write that ends beyond it makes
    // the file larger.
    if (m_position > m_size)
    {
        m_size = m_position;
    }
    return in_length;
}

// Returns fewer bytes than asked for near the end and 0 at or past it. Unlike Write, it refuses a
// length of 0.
int64_t MemoryFile::Read(void* out_buffer, int64_t in_length)
{
    if ((nullptr == out_buffer) || (in_length <= 0))
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("MemoryFile::Read", __FILE__, __LINE__);
    }
    if (m_position >= m_size)
    {
        return 0;
    }
    const int64_t count = (in_length < m_size - m_position) ? in_length : (m_size - m_position);
    uint8_t* target = static_cast<uint8_t*>(out_buffer);
    uint64_t position = static_cast<uint64_t>(m_position);
    uint64_t remaining = static_cast<uint64_t>(count);
    while (0 < remaining)
    {
        const uint64_t index = position / m_blockSize;
        // A position below the size can still lie in a block that was skipped by a seek and never
        // written. Reading there throws, with the position unchanged because it moves only after
        // the loop.
        if ((index >= m_blocks.size()) || (nullptr == m_blocks[static_cast<size_t>(index)]))
        {
            throw DSIException(MF_EK_READ_ERROR, -1, -1);
        }
        const uint64_t within = position % m_blockSize;
        const uint64_t chunk = (m_blockSize - within < remaining) ? (m_blockSize - within) : remaining;
        std::memcpy(target, m_blocks[static_cast<size_t>(index)]->GetBytes() + within,
                    static_cast<size_t>(chunk));
        target += chunk;
        position += chunk;
        remaining -= chunk;
    }
    m_position += count;
    return count;
}

} // namespace DSI
} // namespace Varav
