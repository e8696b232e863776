// One block of an in-memory file, zero-filled when it is made; made and destroyed only by
// the memory manager, which charges it to the process's budget.
#ifndef VARAV_DSI_MEMORYFILEBLOCK_H
#define VARAV_DSI_MEMORYFILEBLOCK_H

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace DSI
{

class MemoryFileBlock
{
public:
    // Throws std::bad_alloc.
    explicit MemoryFileBlock(uint64_t in_size);
    ~MemoryFileBlock() { delete[] m_bytes; }

    uint8_t* GetBytes() { return m_bytes; }
    uint64_t GetSize() const { return m_size; }

private:
    MemoryFileBlock(const MemoryFileBlock&) = delete;
    MemoryFileBlock& operator=(const MemoryFileBlock&) = delete;

    uint8_t* m_bytes;
    uint64_t m_size;
};

} // namespace DSI
} // namespace Varav

#endif
