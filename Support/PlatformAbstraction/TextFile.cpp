#include "Support/PlatformAbstraction/TextFile.h"

#include <cerrno>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/FileUtils.h"
#include "Support/ProductException.h"

namespace Varav {
namespace Support {

TextFile::TextFile(const varav_wstring& in_path, FileOpenMode in_mode)
    : m_stream(nullptr),
      m_name(in_path),
      m_ownsStream(true),
      m_isLocked(false),
      m_isWritable(OPENMODE_READONLY != in_mode)
{
    char mode[4];
    FileUtils::GetModeString(in_mode, mode);
    if (OPENMODE_READONLY != in_mode)
    {
        FileSystemUtils::CreateFileDirectory(m_name);
    }
    m_stream = fopen64(m_name.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str(), mode);
    if (nullptr == m_stream)
    {
        int error = errno;
        std::vector<varav_wstring> params;
        params.push_back(m_name);
        params.push_back(NumberConverter::ConvertInt32ToWString(error));
        throw ProductException(varav_wstring("CannotOpenFile"), params);
    }
}

TextFile::TextFile(const varav_wstring& in_path, FILE* in_stream)
    : m_stream(in_stream), m_name(in_path), m_ownsStream(false), m_isLocked(false), m_isWritable(false)
{
}

TextFile::~TextFile()
{
    if (m_isLocked)
    {
        UnlockFile();
    }
    if (m_ownsStream && (nullptr != m_stream))
    {
        std::fclose(m_stream);
    }
}

bool TextFile::ReadLine(std::string& out_line)
{
    out_line.clear();
    if (nullptr == m_stream)
    {
        return false;
    }
    int c = std::getc(m_stream);
    if (EOF == c)
    {
        return false;
    }
    while ((EOF != c) && ('\n' != c))
    {
        out_line.push_back(static_cast<char>(c));
        c = std::getc(m_stream);
    }
    return true;
}

void TextFile::WriteString(const std::string& in_text)
{
    Write(in_text.data(), static_cast<int64_t>(in_text.size()));
}

void TextFile::WriteString(const char* in_text, size_t in_length)
{
    Write(in_text, static_cast<int64_t>(in_length));
}

void TextFile::WriteString(const char* in_text)
{
    if (nullptr != in_text)
    {
        WriteString(in_text, std::char_traits<char>::length(in_text));
    }
}

void TextFile::WriteString(const varav_wstring& in_text)
{
    WriteString(in_text.GetAsAnsiString(ENC_UTF8));
}

void TextFile::WriteLine()
{
    Write("\n", 1);
}

void TextFile::WriteLine(const std::string& in_text)
{
    WriteString(in_text);
    WriteLine();
}

void TextFile::WriteLine(const char* in_text, size_t in_length)
{
    WriteString(in_text, in_length);
    WriteLine();
}

void TextFile::WriteLine(const char* in_text)
{
    WriteString(in_text);
    WriteLine();
}

void TextFile::WriteLine(const varav_wstring& in_text)
{
    WriteString(in_text);
    WriteLine();
}

int TextFile::WriteFormattedString(const char* in_format, va_list& in_args)
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    return std::vfprintf(m_stream, in_format, in_args);
}

int TextFile::WriteFormattedString(const std::string& in_format, va_list& in_args)
{
    return WriteFormattedString(in_format.c_str(), in_args);
}

uint64_t TextFile::GetSize() const
{
    struct stat64 status;
    if (0 != stat64(m_name.GetAsAnsiString(varav_wstring::s_appCharEncoding).c_str(), &status))
    {
        return 0;
    }
    return static_cast<uint64_t>(status.st_size);
}

int TextFile::Truncate()
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    // Buffered bytes would otherwise land in the file after the cut.
    std::fflush(m_stream);
    return ftruncate64(fileno(m_stream), 0);
}

int TextFile::TruncateAtCurrent()
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    int64_t position = GetPosition();
    if (0 > position)
    {
        return -1;
    }
    return ftruncate64(fileno(m_stream), position);
}

int TextFile::LockFile()
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    struct flock lock = {};
    lock.l_type = m_isWritable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int result = fcntl(fileno(m_stream), F_SETLKW, &lock);
    if (0 == result)
    {
        m_isLocked = true;
    }
    return result;
}

void TextFile::UnlockFile()
{
    if (nullptr != m_stream)
    {
        struct flock lock = {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0;
        fcntl(fileno(m_stream), F_SETLK, &lock);
    }
    m_isLocked = false;
}

void TextFile::Close()
{
    if (nullptr == m_stream)
    {
        return;
    }
    if (m_isLocked)
    {
        UnlockFile();
    }
    std::fclose(m_stream);
    m_stream = nullptr;
}

bool TextFile::IsOpen() const
{
    return nullptr != m_stream;
}

void TextFile::Flush()
{
    if (nullptr != m_stream)
    {
        std::fflush(m_stream);
    }
}

const varav_wstring& TextFile::GetName() const
{
    return m_name;
}

int64_t TextFile::GetPosition()
{
    if (nullptr == m_stream)
    {
        return -1;
    }
    Flush();
    return ftello64(m_stream);
}

int64_t TextFile::Read(void* out_buffer, int64_t in_length)
{
    if ((nullptr == m_stream) || (0 >= in_length))
    {
        return 0;
    }
    return static_cast<int64_t>(std::fread(out_buffer, 1, static_cast<size_t>(in_length), m_stream));
}

int64_t TextFile::Write(const void* in_buffer, int64_t in_length)
{
    if ((nullptr == m_stream) || (0 >= in_length))
    {
        return 0;
    }
    return static_cast<int64_t>(std::fwrite(in_buffer, 1, static_cast<size_t>(in_length), m_stream));
}

int64_t TextFile::Seek(int64_t in_offset, SeekDirection in_direction)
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

bool TextFile::ReOpen(FileOpenMode in_mode)
{
    if (nullptr == m_stream)
    {
        return false;
    }
    char mode[4];
    FileUtils::GetModeString(in_mode, mode);
    // Reopening closes the descriptor, which drops any advisory lock.
    m_isLocked = false;
    FILE* reopened = freopen64(m_name.GetAsAnsiString(ENC_UTF8).c_str(), mode, m_stream);
    if (nullptr == reopened)
    {
        // The failed reopen has closed the file but not released the stream itself.
        std::fclose(m_stream);
    }
    m_stream = reopened;
    m_isWritable = OPENMODE_READONLY != in_mode;
    return nullptr != m_stream;
}

} // namespace Support
} // namespace Varav
