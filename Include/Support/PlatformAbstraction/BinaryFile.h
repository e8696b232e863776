// A file over a large-file standard I/O stream, read and written as raw bytes; the base of
// the swap files that the row storage seeks in.
#pragma once

#include <cstdio>

#include "Support/PlatformAbstraction/IFile.h"

namespace Varav {
namespace Support {

class BinaryFile : public IFile
{
public:
    // Opens the file, making its directory first for every mode but reading. Throws
    // ProductException "InvalidFileName" or "CannotOpenFile".
    BinaryFile(const varav_wstring& in_path, FileOpenMode in_mode);

    // Adopts an open stream; the stream stays the caller's until Close.
    BinaryFile(const varav_wstring& in_path, FILE* in_stream);

    virtual ~BinaryFile();

    virtual bool IsOpen() const;
    virtual void Flush();
    virtual const varav_wstring& GetName() const;
    virtual int64_t GetPosition();
    virtual int64_t Read(void* out_buffer, int64_t in_length);
    virtual bool ReOpen(FileOpenMode in_mode);
    virtual int64_t Seek(int64_t in_offset, SeekDirection in_direction);
    virtual int64_t Write(const void* in_buffer, int64_t in_length);

    // The result of fclose, or 0 when nothing was open.
    virtual int Close();
    // Closes, then removes the file from the disk.
    virtual void Delete();

protected:
    // For subclasses that create the stream themselves; see Adopt.
    BinaryFile();

    // Takes an open stream that the object then owns.
    void Adopt(const varav_wstring& in_path, FILE* in_stream);

    FILE* GetStream() const { return m_stream; }

private:
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    varav_wstring m_name;
    FILE* m_stream;
    bool m_ownsStream;
};

} // namespace Support
} // namespace Varav
