/*
 * Carries out file operations on C streams with 64-bit offsets, for callers that hold the FILE
 * pointer themselves. A null stream is tolerated: GetPosition and Seek give -1, Read and Write
 * give 0, and ReOpen gives false. Open and ReOpen get their mode text from GetModeString, and a
 * failed Open throws a ProductException carrying the path and the errno value.
 */
#include "Support/PlatformAbstraction/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/ProductException.h"

namespace Varav {
namespace Support {

namespace {

struct ModeText
{
    FileOpenMode mode;
    const char* text;
};

constexpr ModeText MODE_TEXTS[] = {
    {OPENMODE_READONLY, "rt"},
    {OPENMODE_WRITEONLY, "wt"},
    {OPENMODE_APPEND, "at"},
    {OPENMODE_READWRITE_EXISTING, "r+t"},
    {OPENMODE_READWRITE_NEW, "w+t"},
    {OPENMODE_READWRITE_APPEND, "a+t"},
};

} // namespace

// io_buffer needs room for four characters, since the longest texts, such as "r+t", take three
// plus the terminating null. A mode that is not in the table throws and leaves the buffer
// untouched.
char* FileUtils::GetModeString(FileOpenMode in_mode, char* io_buffer)
{
    for (const ModeText& entry : MODE_TEXTS)
    {
        if (entry.mode == in_mode)
        {
            std::strcpy(io_buffer, entry.text);
            return io_buffer;
        }
    }
    throw ProductException(varav_wstring("UnrecognizedOpenMode"));
}

int64_t FileUtils::GetPosition(FILE* in_stream)
{
    if (nullptr == in_stream)
    {
        return -1;
    }
    std::fflush(in_stream);
    return ftello64(in_stream);
}

int64_t FileUtils::Read(FILE* in_stream, void* out_buffer, int64_t in_length)
{
    if ((nullptr == in_stream) || (0 >= in_length))
    {
        return 0;
    }
    // With an element size of 1 the result counts bytes, so a read cut short by the end of the
    // file reports exactly what arrived.
    return static_cast<int64_t>(std::fread(out_buffer, 1, static_cast<size_t>(in_length), in_stream));
}

int64_t FileUtils::Write(FILE* in_stream, const void* in_buffer, int64_t in_length)
{
    if ((nullptr == in_stream) || (0 >= in_length))
    {
        return 0;
    }
    return static_cast<int64_t>(std::fwrite(in_buffer, 1, static_cast<size_t>(in_length), in_stream));
}

int64_t FileUtils::Seek(FILE* in_stream, int64_t in_offset, IFile::SeekDirection in_direction)
{
    if (nullptr == in_stream)
    {
        return -1;
    }
    int64_t target = 0;
    int whence = SEEK_SET;
    switch (in_direction)
    {
    case IFile::SEEK_FORWARD:
        // Relative moves become absolute targets: from position 100, forward by 30 gives 130 and
        // backward by 30 gives 70.
        target = GetPosition(in_stream) + in_offset;
        break;
    case IFile::SEEK_BACKWARD:
        target = GetPosition(in_stream) - in_offset;
        break;
    case IFile::SEEK_BEGINNING:
        target = in_offset;
        break;
    case IFile::SEEK_ENDING:
        target = in_offset;
        whence = SEEK_END;
        break;
    default:
        return -1;
    }
    if (0 != fseeko64(in_stream, target, whence))
    {
        return -1;
    }
    return target;
}

FILE* FileUtils::Open(const varav_wstring& in_path, EncodingType in_encoding, FileOpenMode in_mode)
{
    char mode[4];
    // Resolved first, so that an unknown mode throws before a directory is created on disk.
    GetModeString(in_mode, mode);
    if (OPENMODE_READONLY != in_mode)
    {
        FileSystemUtils::CreateFileDirectory(in_path);
    }
    FILE* stream = fopen64(in_path.GetAsAnsiString(in_encoding).c_str(), mode);
    if (nullptr == stream)
    {
        int error = errno;
        std::vector<varav_wstring> params;
        params.push_back(in_path);
        params.push_back(NumberConverter::ConvertInt32ToWString(error));
        throw ProductException(varav_wstring("CannotOpenFile"), params);
    }
    return stream;
}

// Replaces the caller's pointer. After a failed reopen it is null, so later calls here treat it as
// having no stream.
bool FileUtils::ReOpen(FILE*& io_stream, const varav_wstring& in_path, FileOpenMode in_mode)
{
    if (nullptr == io_stream)
    {
        return false;
    }
    char mode[4];
    GetModeString(in_mode, mode);
    FILE* reopened = freopen64(in_path.GetAsAnsiString(ENC_UTF8).c_str(), mode, io_stream);
    if (nullptr == reopened)
    {
        // The failed reopen has closed the file but not released the stream itself.
        std::fclose(io_stream);
    }
    io_stream = reopened;
    return nullptr != io_stream;
}

} // namespace Support
} // namespace Varav
