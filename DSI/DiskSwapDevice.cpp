#include "DSI/DiskSwapDevice.h"

#include "DSI/DSIException.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "DSI/SwapManager.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <limits>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

const varav_wstring SWP_EK_SEEK_ERROR("SwapSeekError");
const varav_wstring SWP_EK_READ_ERROR("SwapReadError");
const varav_wstring SWP_EK_WRITE_ERROR("SwapWriteError");

DiskSwapDevice::DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties)
    : DiskSwapDevice(in_manager, in_properties, varav_wstring(VaravSettingReader::GetSwapFilePath().c_str()))
{
}

DiskSwapDevice::DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties,
                               const varav_wstring& in_directory)
    : m_manager(in_manager), m_properties(in_properties), m_swapFile(in_directory)
{
}

void DiskSwapDevice::SeekTo(uint64_t in_blockNumber)
{
    const uint64_t blockSize = m_properties->GetBlockSize();
    // A position beyond what a file offset holds cannot be reached, and must not wrap onto
    // another block's bytes.
    if (in_blockNumber > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) / blockSize)
    {
        throw DSIException(SWP_EK_SEEK_ERROR, -1, -1);
    }
    const int64_t offset = static_cast<int64_t>(in_blockNumber * blockSize);
    if (offset != m_swapFile.Seek(offset, IFile::SEEK_BEGINNING))
    {
        throw DSIException(SWP_EK_SEEK_ERROR, -1, -1);
    }
}

void DiskSwapDevice::FlushBlock(RowBlock* in_block)
{
    SeekTo(in_block->GetBlockNumber());
    const int64_t length = static_cast<int64_t>(m_properties->GetRowIndexSize() +
                                                in_block->GetRowCount() * m_properties->GetRowSize());
    if (length != m_swapFile.Write(in_block->GetBuffer(), length))
    {
        throw DSIException(SWP_EK_WRITE_ERROR, -1, -1);
    }
}

void DiskSwapDevice::ReadBlock(uint64_t in_blockNumber, RowBlock* in_block)
{
    SeekTo(in_blockNumber);
    const int64_t blockSize = static_cast<int64_t>(m_properties->GetBlockSize());
    const int64_t read = m_swapFile.Read(in_block->GetBuffer(), blockSize);
    if ((in_blockNumber + 1 < m_manager->GetBlockCount()) && (read < blockSize))
    {
        throw DSIException(SWP_EK_READ_ERROR, -1, -1);
    }
    if (!in_block->Update(in_blockNumber, read))
    {
        throw DSIException(SWP_EK_READ_ERROR, -1, -1);
    }
}

void DiskSwapDevice::Reset()
{
    m_swapFile.Clear();
}

} // namespace DSI
} // namespace Varav
