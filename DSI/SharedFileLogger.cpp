/*
 * Writes log lines to a file that several loggers can share, each marking its lines with its own
 * prefix. A logger either opens a new FileHandler or joins that of an existing logger, and the
 * handler counts its owners. LogLine expands the message, has CreateFormatString build the full
 * line and passes it to the shared handler. The last logger destroyed deletes the handler.
 */
#include "DSI/SharedFileLogger.h"

#include "DSI/DSIFileLogger.h"
#include "DSI/LogLineFormatter.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

// Makes a handler from the configured log path, file size and file count, with DSIFileLogger's
// defaults supplied for the last two.
FileHandler* NewSharedHandler(const varav_wstring& in_fileName)
{
    varav_wstring path;
    path.SetFromUTF8(VaravSettingReader::GetLogPath());
    // The file name is appended directly to the log path, with no separator added here.
    path += in_fileName;
    FileHandler* handler =
        new FileHandler(path,
                        FileHandler::ConvertStringToMaxFileSize(VaravSettingReader::GetLogFileSize(),
                                                                DSIFileLogger::DEFAULT_MAX_FILE_SIZE),
                        FileHandler::ConvertStringToMaxFileCount(VaravSettingReader::GetLogFileCount(),
                                                                 DSIFileLogger::DEFAULT_MAX_FILE_COUNT));
    // Counts the logger under construction as first owner, to be matched by RemoveOwner in the
    // destructor.
    handler->AddOwner();
    return handler;
}

// Registers one more owner and returns the same handler, so a constructor can do both in its
// initialiser list.
FileHandler* Share(FileHandler* in_handler)
{
    in_handler->AddOwner();
    return in_handler;
}

} // namespace

SharedFileLogger::SharedFileLogger(const varav_wstring& in_fileName, const std::string& in_prefix,
                                   const std::string& in_separator)
    : DSILogger(), m_prefix(in_prefix), m_separator(in_separator),
      m_fileHandler(NewSharedHandler(in_fileName))
{
}

SharedFileLogger::SharedFileLogger(const varav_wstring& in_fileName, const std::string& in_prefix,
                                   LogLevel in_level, const std::string& in_namespace,
                                   const std::string& in_separator)
    : DSILogger(in_level, in_namespace), m_prefix(in_prefix), m_separator(in_separator),
      m_fileHandler(NewSharedHandler(in_fileName))
{
}

// Joins the file of in_other and copies its separator, while the prefix is its own. The two
// loggers may be destroyed in either order, since the handler stays until its owner count reaches
// zero.
SharedFileLogger::SharedFileLogger(SharedFileLogger& in_other, const std::string& in_prefix)
    : DSILogger(), m_prefix(in_prefix), m_separator(in_other.m_separator),
      m_fileHandler(Share(in_other.m_fileHandler))
{
}

SharedFileLogger::SharedFileLogger(SharedFileLogger& in_other, const std::string& in_prefix,
                                   LogLevel in_level, const std::string& in_namespace)
    : DSILogger(in_level, in_namespace), m_prefix(in_prefix), m_separator(in_other.m_separator),
      m_fileHandler(Share(in_other.m_fileHandler))
{
}

SharedFileLogger::~SharedFileLogger()
{
    // RemoveOwner must run exactly once per logger: a missed call would leak the handler, an extra
    // one would delete it while others still use it.
    if (0 == m_fileHandler->RemoveOwner())
    {
        delete m_fileHandler;
    }
}

void SharedFileLogger::LogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                               const char* in_functionName, const char* in_format, va_list& in_args)
{
    // The arguments are expanded here; from then on the message is plain text, so a percent sign
    // in it is copied as it stands.
    const std::string message = LogLineFormatter::FormatMessage(in_format, in_args);
    std::string line;
    line.reserve(256);
    CreateFormatString(in_level, in_namespace, in_className, in_functionName, message.c_str(), line);
    LogLineFormatter::WriteToFile(*m_fileHandler, line);
}

// Appends to out_line without clearing it, so the caller passes an empty string. With prefix P and
// separator "|" a line reads P|time|level|thread|Class::Function|message. The namespace is not
// written.
void SharedFileLogger::CreateFormatString(LogLevel in_level, const char* /* in_namespace */,
                                          const char* in_className, const char* in_functionName,
                                          const char* in_message, std::string& out_line)
{
    out_line.append(m_prefix);
    out_line.append(m_separator);
    LogLineFormatter::AppendTimeStamp(out_line, false);
    out_line.append(m_separator);
    out_line.append(ConvertLogLevelToCString(in_level));
    out_line.append(m_separator);
    LogLineFormatter::AppendThreadId(out_line);
    out_line.append(m_separator);
    // Appending a null pointer to a std::string is undefined, so missing names and messages become
    // empty text; the "::" remains even when both names are missing.
    out_line.append(in_className ? in_className : "");
    out_line.append("::");
    out_line.append(in_functionName ? in_functionName : "");
    out_line.append(m_separator);
    out_line.append(in_message ? in_message : "");
}

} // namespace DSI
} // namespace Varav
