#include "Support/PlatformAbstraction/SwapFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/RandomSource.h"
#include "Support/ProductException.h"

namespace Varav {
namespace Support {

namespace {

const DiagState GENERAL_ERROR_STATE = static_cast<DiagState>(63);
const int MAX_COLLISIONS = 100;
const size_t SWAP_NAME_BUFFER_SIZE = 256;

// Walks through the candidate names of one directory: a counter that starts at a
// pseudo-random point and counts up, so that processes and files of one process spread out.
class SwapNameGenerator
{
public:
    explicit SwapNameGenerator(const varav_wstring& in_directory)
        : m_directory(in_directory.GetAsAnsiString(varav_wstring::s_appCharEncoding)),
          m_counter(RandomSource::GetUInt32()),
          m_collisions(0)
    {
    }

    // The next candidate name.
    std::string Next()
    {
        // Unsigned, so that the counter wraps instead of overflowing.
        ++m_counter;
        char name[SWAP_NAME_BUFFER_SIZE];
        int length = std::snprintf(
            name, sizeof(name), "%s/swp%d%d.tmp", m_directory.c_str(), static_cast<int>(getpid()),
            static_cast<int32_t>(m_counter));
        if ((0 > length) || (sizeof(name) <= static_cast<size_t>(length)))
        {
            std::vector<varav_wstring> params;
            params.push_back(varav_wstring(m_directory));
            params.push_back(NumberConverter::ConvertInt32ToWString(ENAMETOOLONG));
            throw ProductException(varav_wstring("CannotOpenFile"), params);
        }
        return std::string(name, static_cast<size_t>(length));
    }

    // Counts a name that was in use; throws once more than the allowed number were.
    void CountCollision()
    {
        if (MAX_COLLISIONS < ++m_collisions)
        {
            throw ErrorException(GENERAL_ERROR_STATE, SUPPORT_COMPONENT_ID, varav_wstring("CannotGenerateTempFileName"), -1, -1);
        }
    }

private:
    std::string m_directory;
    uint32_t m_counter;
    int m_collisions;
};

} // namespace

varav_wstring GetSwapName(varav_wstring in_directory)
{
    SwapNameGenerator generator(in_directory);
    for (;;)
    {
        std::string name = generator.Next();
        struct stat64 status;
        if ((0 != lstat64(name.c_str(), &status)) && (ENOENT == errno))
        {
            return varav_wstring(name);
        }
        generator.CountCollision();
    }
}

SwapFile::SwapFile(const varav_wstring& in_directory)
{
    Create(in_directory);
}

SwapFile::SwapFile()
{
    Create(varav_wstring("."));
}

SwapFile::~SwapFile()
{
    Delete();
}

void SwapFile::Create(const varav_wstring& in_directory)
{
    SwapNameGenerator generator(in_directory);
    for (;;)
    {
        std::string name = generator.Next();
        // Exclusive creation: a name that exists, a dangling or planted link included, is
        // never opened, and no other user can read what the driver spills.
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_LARGEFILE, 0600);
        if (0 <= fd)
        {
            FILE* stream = fdopen(fd, "w+");
            if (nullptr == stream)
            {
                int error = errno;
                close(fd);
                unlink(name.c_str());
                std::vector<varav_wstring> params;
                params.push_back(varav_wstring(name));
                params.push_back(NumberConverter::ConvertInt32ToWString(error));
                throw ProductException(varav_wstring("CannotOpenFile"), params);
            }
            Adopt(varav_wstring(name), stream);
            return;
        }
        if (EEXIST != errno)
        {
            int error = errno;
            std::vector<varav_wstring> params;
            params.push_back(varav_wstring(name));
            params.push_back(NumberConverter::ConvertInt32ToWString(error));
            throw ProductException(varav_wstring("CannotOpenFile"), params);
        }
        generator.CountCollision();
    }
}

void SwapFile::Clear()
{
    Seek(0, SEEK_BEGINNING);
    // Cut through the open descriptor rather than the name: the name could have been
    // replaced in a shared directory, the descriptor is the file this object made.
    FILE* stream = GetStream();
    if ((nullptr != stream) && (0 == ftruncate64(fileno(stream), 0)))
    {
        return;
    }
    if (!ReOpen(OPENMODE_READWRITE_NEW))
    {
        throw ErrorException(GENERAL_ERROR_STATE, SUPPORT_COMPONENT_ID, varav_wstring("CannotClearFile"), -1, -1);
    }
}

} // namespace Support
} // namespace Varav
