#include "Support/PlatformAbstraction/BinaryFile.h"

#include <cerrno>
#include <string>
#include <vector>
#include <unistd.h>

#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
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
    std::string path = m_name.GetAsAnsiString(ENC_UTF8);
    char mode[4];
    FileUtils::GetModeString(in_mode, mode);
    if (OPENMODE_READONLY != in_mode)
    {
        FileSystemUtils::CreateFileDirectory(m_name);
    }
    m_stream = fopen64(path.c_str(), mode);
    if (nullptr == m_stream)
    {
        int error = errno;
        std::vector<varav_wstring> params;
        params.push_back(m_name);
        params.push_back(NumberConverter::ConvertInt32ToWString(error));
        throw ProductException(varav_wstring("CannotOpenFile"), params);
    }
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
    if (nullptr == m_stream)
    {
        return -1;
    }
    Flush();
    return ftello64(m_stream);
}

int64_t BinaryFile::Read(void* out_buffer, int64_t in_length)
{
    if ((nullptr == m_stream) || (0 >= in_length))
    {
        return 0;
    }
    return static_cast<int64_t>(std::fread(out_buffer, 1, static_cast<size_t>(in_length), m_stream));
}

int64_t BinaryFile::Write(const void* in_buffer, int64_t in_length)
{
    if ((nullptr == m_stream) || (0 >= in_length))
    {
        return 0;
    }
    return static_cast<int64_t>(std::fwrite(in_buffer, 1, static_cast<size_t>(in_length), m_stream));
}

int64_t BinaryFile::Seek(int64_t in_offset, SeekDirection in_direction)
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    int64_t target = 0;
    int whence = SEEK_SET;
    switch (in_direction)
    {
        case SEEK_FORWARD:
            target = GetPosition() + in_offset;
            break;
        case SEEK_BACKWARD:
            target = GetPosition() - in_offset;
            break;
        case SEEK_BEGINNING:
            target = in_offset;
            break;
        case SEEK_ENDING:
            target = in_offset;
            whence = SEEK_END;
            break;
        default:
            return -1;
    }
    if (0 != fseeko64(m_stream, target, whence))
    {
        return -1;
    }
    return target;
}

bool BinaryFile::ReOpen(FileOpenMode in_mode)
{
    if (nullptr == m_stream)
    {
        return false;
    }
    char mode[4];
    FileUtils::GetModeString(in_mode, mode);
    FILE* reopened = freopen64(m_name.GetAsAnsiString(ENC_UTF8).c_str(), mode, m_stream);
    if (nullptr == reopened)
    {
        // The failed reopen has closed the file but not released the stream itself.
        std::fclose(m_stream);
    }
    m_stream = reopened;
    return nullptr != m_stream;
}

int BinaryFile::Close()
{
    if (nullptr == m_stream)
    {
        return 0;
    }
    int result = std::fclose(m_stream);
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
