// A file kept in memory blocks charged to the memory manager: the long-data file of the
// memory-only strategy, where nothing may go to disk.
#ifndef VARAV_DSI_MEMORYFILE_H
#define VARAV_DSI_MEMORYFILE_H

#include "Support/PlatformAbstraction/IFile.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class MemoryFileBlock;

// "DSIMemAllocErr", "SwapSeekError", "SwapReadError" and "SwapWriteError".
extern const Support::varav_wstring MF_EK_MEM_ALLOC_ERROR;
extern const Support::varav_wstring MF_EK_SEEK_ERROR;
extern const Support::varav_wstring MF_EK_READ_ERROR;
extern const Support::varav_wstring MF_EK_WRITE_ERROR;

class MemoryFile : public Support::IFile
{
public:
    // A block size of 0 throws InvalidArgumentException.
    explicit MemoryFile(uint32_t in_blockSize);
    virtual ~MemoryFile();

    virtual bool IsOpen() const override { return true; }
    virtual void Flush() override {}
    virtual const Support::varav_wstring& GetName() const override { return m_name; }
    virtual int64_t GetPosition() override { return m_position; }

    // Throws InvalidArgumentException for a null buffer or a length of 0 or less;
    // DSIException "SwapReadError" when the range holds a block never written.
    virtual int64_t Read(void* out_buffer, int64_t in_length) override;

    virtual bool ReOpen(Support::FileOpenMode) override { return true; }

    // The new position, or -1 (the position then 0) when it would be negative. Positions
    // beyond the size are allowed. Throws InvalidArgumentException for an unknown direction.
    virtual int64_t Seek(int64_t in_offset, SeekDirection in_direction) override;

    // Throws InvalidArgumentException for a null buffer or a negative length, DSIException
    // "DSIMemAllocErr" when the memory manager refuses a block.
    virtual int64_t Write(const void* in_buffer, int64_t in_length) override;

    // Gives every block back; position and size 0.
    virtual void Clear();

    int64_t GetSize() const { return m_size; }
    uint64_t GetBlockCount() const { return m_blocks.size(); }
    uint32_t GetBlockSize() const { return m_blockSize; }

private:
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    MemoryFileBlock* BlockForWriting(uint64_t in_index);

    std::vector<MemoryFileBlock*> m_blocks;
    Support::varav_wstring m_name;
    int64_t m_position;
    int64_t m_size;
    uint32_t m_blockSize;
};

} // namespace DSI
} // namespace Varav

#endif
