/*
 * Wraps a C stream together with its path and adds line reading, text writing, truncation and
 * whole-file advisory locks. The text writers funnel into Write, which like Read and Seek hands
 * the stream to FileUtils, while formatted output goes straight to vfprintf. A null m_stream means
 * closed. m_isLocked tracks the lock so that closing can release it, and m_isWritable selects the
 * kind of lock.
 */
#include "Support/PlatformAbstraction/TextFile.h"

#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Support/PlatformAbstraction/FileUtils.h"

namespace Varav {
namespace Support {

TextFile::TextFile(const varav_wstring& in_path, FileOpenMode in_mode)
    : m_stream(nullptr),
      m_name(in_path),
      m_ownsStream(true),
      m_isLocked(false),
      m_isWritable(OPENMODE_READONLY != in_mode)
{
    // Opened in the body, when m_name is already built whatever order the class declares its
    // members in.
    m_stream = FileUtils::Open(m_name, varav_wstring::s_appCharEncoding, in_mode);
}

// Wraps a stream that the destructor leaves open. m_isWritable is false here, so LockFile asks for
// a shared lock.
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

// Returns false only when nothing could be read, so a last line without a newline still counts:
// "a\nb" gives "a", then "b", then false. An empty line gives true with an empty string. The
// newline is dropped, but a preceding carriage return stays in the text.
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

// Null writes nothing, so WriteLine with a null pointer still writes the bare newline.
void TextFile::WriteString(const char* in_text)
{
    if (nullptr != in_text)
    {
        WriteString(in_text, std::char_traits<char>::length(in_text));
    }
}

void TextFile::WriteString(const varav_wstring& in_text)
{
    // Content goes out as UTF-8, whereas the file's name is converted with the application
    // encoding.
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

// vfprintf consumes in_args, so the caller must not read further arguments from it afterwards,
// only end it.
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

// Looks the file up by name, not through the stream: bytes still in the stream's buffer are not
// counted, and it works after Close as well. A failed lookup gives 0, the same as an empty file.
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
    // The cut does not move the file position; a caller that wants to write from the start has to
    // Seek as well.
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
    // fcntl grants an exclusive lock only on a descriptor open for writing, and a shared one only
    // on a descriptor open for reading.
    lock.l_type = m_isWritable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows.
    lock.l_len = 0;
    // F_SETLKW waits until conflicting locks of other processes are gone.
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

// Closes a stream passed in by the caller too; m_ownsStream matters only to the destructor. The
// null left behind makes a second Close harmless.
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
    return FileUtils::GetPosition(m_stream);
}

int64_t TextFile::Read(void* out_buffer, int64_t in_length)
{
    return FileUtils::Read(m_stream, out_buffer, in_length);
}

int64_t TextFile::Write(const void* in_buffer, int64_t in_length)
{
    return FileUtils::Write(m_stream, in_buffer, in_length);
}

int64_t TextFile::Seek(int64_t in_offset, SeekDirection in_direction)
{
    return FileUtils::Seek(m_stream, in_offset, in_direction);
}

bool TextFile::ReOpen(FileOpenMode in_mode)
{
    const bool wasOpen = nullptr != m_stream;
    const bool reopened = FileUtils::ReOpen(m_stream, m_name, in_mode);
    if (wasOpen)
    {
        // Reopening closes the descriptor, which drops any advisory lock.
        m_isLocked = false;
        m_isWritable = OPENMODE_READONLY != in_mode;
    }
    return reopened;
}

} // namespace Support
} // namespace Varav
