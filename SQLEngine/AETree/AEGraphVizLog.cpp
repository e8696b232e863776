/*
 * Writes a statement tree as a GraphViz digraph into a file that is locked for the time of the
 * dump. Both constructors end in Open, which creates or reuses the file, checks it, locks it and
 * only then empties it. DumpToLog walks the tree with a visitor that sends its edges and labels
 * back through LogLine, and the destructor closes the file. Failures to open or write are thrown
 * to the caller.
 */
#include "SQLEngine/AETree/AEGraphVizLog.h"

#include "DSI/DSILog.h"
#include "SQLEngine/AETree/AEGraphVizLogVisitor.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char* const AEGRAPH_VIZ_LOG_SOURCE = "AETree/AEGraphVizLog";

// Takes the error number as an argument because errno may change, for instance through the close
// in Open, before the message is built.
[[noreturn]] void ThrowCannotOpen(const std::string& in_path, int in_error)
{
    throw SESqlEngineException(DIAG_GENERAL_ERROR, varav_wstring("CannotOpenFile"), // message key
                               {varav_wstring(in_path), varav_wstring(std::strerror(in_error))});
}

} // namespace

AEGraphVizLog::AEGraphVizLog(const varav_wstring& in_fileName) : m_file(-1)
{
    const std::string directory = VaravSettingReader::ReadSetting(SETTING_LOGPATH);
    if (directory.empty())
    {
        // No folder of the user's choosing: the current directory is not one.
        ThrowCannotOpen(in_fileName.GetAsUTF8(), ENOENT);
    }
    Open(directory, in_fileName);
}

AEGraphVizLog::AEGraphVizLog(const std::string& in_directory, const varav_wstring& in_fileName) : m_file(-1)
{
    Open(in_directory, in_fileName);
}

AEGraphVizLog::~AEGraphVizLog()
{
    if (-1 != m_file)
    {
        // Closing the file releases its lock.
        close(m_file);
    }
}

void AEGraphVizLog::Open(const std::string& in_directory, const varav_wstring& in_fileName)
{
    // The name must be a single path component, since a slash or a dot name could lead out of the
    // chosen folder.
    const std::string name = in_fileName.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    if (name.empty() || ("." == name) || (".." == name) || (std::string::npos != name.find('/')))
    {
        SETHROW_INVALID_ARG_IN(AEGRAPH_VIZ_LOG_SOURCE);
    }
    const std::string path =
        in_directory + ((!in_directory.empty() && ('/' == in_directory.back())) ? "" : "/") + name;
    // Not truncated yet: another dump may hold the file until this one has the lock.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (-1 == file)
    {
        ThrowCannotOpen(path, errno);
    }
    // The checks use the open descriptor and not the path, so they describe the very file that
    // will be written, even if the name is changed meanwhile.
    struct stat status;
    int error = 0;
    if (0 != fstat(file, &status))
    {
        error = errno;
    }
    else if (!S_ISREG(status.st_mode) || (status.st_uid != geteuid()) || (1 != status.st_nlink))
    {
        // A device, a pipe, another user's file or a second name of another file.
        error = EPERM;
    }
    else if ((0 != flock(file, LOCK_EX)) || (0 != ftruncate(file, 0)) ||
             ((0 != (status.st_mode & 077)) && (0 != fchmod(file, 0600))))
    {
        // The chain stops at the first step that fails, be it locking, truncating or narrowing the
        // mode, so errno still belongs to that step.
        error = errno;
    }
    if (0 != error)
    {
        // The destructor does not run for an object whose constructor throws, so the descriptor
        // must be closed by hand.
        close(file);
        ThrowCannotOpen(path, error);
    }
    m_file = file;
    m_path = path;
}

void AEGraphVizLog::LogLine(const std::string& in_line)
{
    std::string bytes(in_line);
    bytes += '\n';
    const char* next = bytes.data();
    size_t left = bytes.size();
    // A write may take fewer bytes than asked; the loop goes on from the first byte not yet
    // written, and repeats a call that a signal interrupted.
    while (0 != left)
    {
        const ssize_t written = write(m_file, next, left);
        if (written < 0)
        {
            if (EINTR == errno)
            {
                continue;
            }
            ThrowCannotOpen(m_path, errno);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
}

void AEGraphVizLog::DumpToLog(AENode* in_root)
{
    LogLine("digraph query {");
    // A null root still gives a complete, empty graph.
    if (nullptr != in_root)
    {
        AEGraphVizLogVisitor visitor(*this);
        AETreeWalker walker(in_root);
        while (walker.HasMore())
        {
            walker.GetNext()->AcceptVisitor(visitor);
        }
    }
    LogLine("}");
}

bool AEGraphVizLog::IsEnabled()
{
    return (LOG_TRACE == DSI::DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel())) &&
           !VaravSettingReader::ReadSetting(SETTING_LOGPATH).empty();
}

// Works on single characters, so the backslashes it adds are not escaped again. The bytes of a
// multibyte UTF-8 character do not match any of these cases and pass through unchanged.
std::string AEGraphVizLog::Escape(const std::string& in_text)
{
    std::string escaped;
    escaped.reserve(in_text.size());
    for (char c : in_text)
    {
        switch (c)
        {
        case '"':
            escaped += "\\\"";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace SQLEngine
} // namespace Varav
