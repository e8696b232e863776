/*
 * Keeps a C stream together with its path and passes reading, writing and positioning on to
 * FileUtils, which copes with a null stream. m_ownsStream decides whether the destructor closes
 * the stream: it is true for one opened here or handed over through Adopt, and false for one
 * merely lent to the constructor. A null m_stream means that nothing is open.
 */
#include "Support/PlatformAbstraction/BinaryFile.h"

#include <unistd.h>

#include "Support/PlatformAbstraction/FileUtils.h"
#include "Support/ProductException.h"

namespace Varav {
namespace Support {

BinaryFile::BinaryFile() : m_stream(nullptr), m_ownsStream(true) {}

BinaryFile::BinaryFile(const varav_wstring& in_path, FileOpenMode in_mode)
    : m_name(in_path), m_stream(nullptr), m_ownsStream(true)
{
    if (0 == m_name.GetLength())
    {
        throw ProductException(varav_wstring("InvalidFileName"));
    }
    m_stream = FileUtils::Open(m_name, ENC_UTF8, in_mode);
}

BinaryFile::BinaryFile(const varav_wstring& in_path, FILE* in_stream)
    : m_name(in_path), m_stream(in_stream), m_ownsStream(false)
{
}

BinaryFile::~BinaryFile()
{
    if (m_ownsStream && (nullptr != m_stream))
    {
        std::fclose(m_stream);
    }
}

// Ownership passes to this object, so the destructor will close in_stream.
void BinaryFile::Adopt(const varav_wstring& in_path, FILE* in_stream)
{
    m_name = in_path;
    m_stream = in_stream;
    m_ownsStream = true;
}

bool BinaryFile::IsOpen() const
{
    return nullptr != m_stream;
}

void BinaryFile::Flush()
{
    if (nullptr != m_stream)
    {
        std::fflush(m_stream);
    }
}

const varav_wstring& BinaryFile::GetName() const
{
    return m_name;
}

int64_t BinaryFile::GetPosition()
{
    return FileUtils::GetPosition(m_stream);
}

int64_t BinaryFile::Read(void* out_buffer, int64_t in_length)
{
    return FileUtils::Read(m_stream, out_buffer, in_length);
}

int64_t BinaryFile::Write(const void* in_buffer, int64_t in_length)
{
    return FileUtils::Write(m_stream, in_buffer, in_length);
}

int64_t BinaryFile::Seek(int64_t in_offset, SeekDirection in_direction)
{
    return FileUtils::Seek(m_stream, in_offset, in_direction);
}

// m_stream goes in by reference and is null after a failed reopen, so IsOpen then returns false.
bool BinaryFile::ReOpen(FileOpenMode in_mode)
{
    return FileUtils::ReOpen(m_stream, m_name, in_mode);
}

int BinaryFile::Close()
{
    if (nullptr == m_stream)
    {
        return 0;
    }
    int result = std::fclose(m_stream);
    // Cleared so that neither a second Close nor the destructor closes the same stream again.
    m_stream = nullptr;
    return result;
}

void BinaryFile::Delete()
{
    Close();
    unlink(m_name.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str());
}

} // namespace Support
} // namespace Varav
