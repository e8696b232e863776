/*
 * A log for tree dumps that is active only when the configured level is trace. One constructor
 * reads the level and folder from the settings, the other takes the path and level from its
 * caller; at any other level both pass the base an empty file name and LOG_OFF.
 */
#include "SQLEngine/DSIExt/SETreeDumpLog.h"

#include "Support/PlatformAbstraction/VaravSettingReader.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

const char TREE_DUMP_LOG_NAMESPACE[] = "Varav::SQLEngine";

bool IsTrace(LogLevel in_level)
{
    return LOG_TRACE == in_level;
}

// The path under the log folder when the configured level is trace, else empty (no file).
std::string TraceFileName(const varav_wstring& in_fileName)
{
    if (!IsTrace(DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel())))
    {
        return std::string();
    }
    // Folder and file name are joined as they are; no separator is added here.
    return (varav_wstring(VaravSettingReader::GetLogPath()) + in_fileName)
        .GetAsAnsiString(varav_wstring::s_appCharEncoding);
}

} // namespace

// An empty result from TraceFileName doubles as the sign that tracing is off, so the name and the
// level passed to the base agree.
SETreeDumpLog::SETreeDumpLog(const varav_wstring& in_fileName)
    : DSILog(TraceFileName(in_fileName).c_str(), TraceFileName(in_fileName).empty() ? LOG_OFF : LOG_TRACE,
             TREE_DUMP_LOG_NAMESPACE)
{
}

SETreeDumpLog::SETreeDumpLog(const char* in_path, LogLevel in_configuredLevel)
    : DSILog(IsTrace(in_configuredLevel) ? in_path : "", IsTrace(in_configuredLevel) ? LOG_TRACE : LOG_OFF,
             TREE_DUMP_LOG_NAMESPACE)
{
}

SETreeDumpLog::~SETreeDumpLog() {}

void SETreeDumpLog::FormatLogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                                  const char* in_functionName, const char* in_message, std::string& out_line)
{
    // Debug lines are appended as bare text with a line break, without the base's formatting, so
    // that a dump stays readable. Other levels get the normal layout.
    if (LOG_DEBUG == in_level)
    {
        out_line += in_message;
        out_line += '\n';
        return;
    }
    DSILog::FormatLogLine(in_level, in_namespace, in_className, in_functionName, in_message, out_line);
}

} // namespace SQLEngine
} // namespace Varav
