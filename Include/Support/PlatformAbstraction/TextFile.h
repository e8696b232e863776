// A buffered text stream: the settings file is read with it line by line, and the log
// files and the engine's dump files are written with it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Support/PlatformAbstraction/IFile.h"

namespace Varav {
namespace Support {

class TextFile : public IFile
{
public:
    // Opens the file, making its directory first for every mode but reading. Throws
    // ProductException "CannotOpenFile" with the path and errno, or "UnrecognizedOpenMode".
    TextFile(const varav_wstring& in_path, FileOpenMode in_mode);

    // Wraps an open stream that stays the caller's.
    TextFile(const varav_wstring& in_path, FILE* in_stream);

    virtual ~TextFile();

    // The next line without its line feed (a carriage return stays); false at the end.
    bool ReadLine(std::string& out_line);

    void WriteString(const std::string& in_text);
    void WriteString(const char* in_text, size_t in_length);
    void WriteString(const char* in_text);
    // Written as UTF-8, whatever the process locale is.
    void WriteString(const varav_wstring& in_text);

    void WriteLine();
    void WriteLine(const std::string& in_text);
    void WriteLine(const char* in_text, size_t in_length);
    void WriteLine(const char* in_text);
    void WriteLine(const varav_wstring& in_text);

    int WriteFormattedString(const char* in_format, va_list& in_args);
    int WriteFormattedString(const std::string& in_format, va_list& in_args);

    // The size on the disk (not counting what the stream still buffers), 0 when the file's
    // status cannot be read.
    uint64_t GetSize() const;

    // 0 on success.
    int Truncate();
    int TruncateAtCurrent();

    // A waiting advisory lock over the whole file: a write lock for a writable file, a read
    // lock otherwise.
    int LockFile();
    void UnlockFile();

    void Close();

    virtual bool IsOpen() const;
    virtual void Flush();
    virtual const varav_wstring& GetName() const;
    virtual int64_t GetPosition();
    virtual int64_t Read(void* out_buffer, int64_t in_length);
    virtual bool ReOpen(FileOpenMode in_mode);
    virtual int64_t Seek(int64_t in_offset, SeekDirection in_direction);
    virtual int64_t Write(const void* in_buffer, int64_t in_length);

private:
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    FILE* m_stream;
    varav_wstring m_name;
    bool m_ownsStream;
    bool m_isLocked;
    bool m_isWritable;
};

} // namespace Support
} // namespace Varav
