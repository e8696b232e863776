/*
 * Writes a tree to a log file as indented text, one entry per node, when the configured level is
 * trace. DumpStage filters by stage, then opens the log and calls DumpToLog, which walks the tree
 * and lets the visitor send each node back through LogDebug; FormatLogLine leaves those lines
 * without a prefix.
 */
#include "SQLEngine/AETree/AETreeLog.h"

#include "SQLEngine/AETree/AEGraphVizLog.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeLogVisitor.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

const char AETREE_LOG_NAMESPACE[] = "Varav::SQLEngine";

bool IsTraceLevel(LogLevel in_level)
{
    return LOG_TRACE == in_level;
}

bool IsTreeLogLevelTrace()
{
    return IsTraceLevel(DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel()));
}

// The path under the log folder when the configured level is trace, else empty (no file).
std::string TreeLogFileName(const varav_wstring& in_fileName)
{
    // The empty name doubles as the off switch: the constructor turns it into LOG_OFF.
    if (!IsTreeLogLevelTrace())
    {
        return std::string();
    }
    return (varav_wstring(VaravSettingReader::GetLogPath()) + in_fileName)
        .GetAsAnsiString(varav_wstring::s_appCharEncoding);
}

} // namespace

AETreeLog::AETreeLog(const varav_wstring& in_fileName)
    : DSILog(TreeLogFileName(in_fileName).c_str(), TreeLogFileName(in_fileName).empty() ? LOG_OFF : LOG_TRACE,
             AETREE_LOG_NAMESPACE)
{
}

// Takes the level from the caller instead of the settings; below or above trace it gets no path
// and stays off.
AETreeLog::AETreeLog(const char* in_path, LogLevel in_configuredLevel)
    : DSILog(IsTraceLevel(in_configuredLevel) ? in_path : "",
             IsTraceLevel(in_configuredLevel) ? LOG_TRACE : LOG_OFF, AETREE_LOG_NAMESPACE)
{
}

AETreeLog::~AETreeLog() {}

void AETreeLog::FormatLogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                              const char* in_functionName, const char* in_message, std::string& out_line)
{
    // The visitor logs nodes at debug level, so this keeps their indentation at the line start;
    // other levels get the usual prefix.
    if (LOG_DEBUG == in_level)
    {
        out_line += in_message;
        out_line += '\n';
        return;
    }
    DSILog::FormatLogLine(in_level, in_namespace, in_className, in_functionName, in_message, out_line);
}

void AETreeLog::DumpToLog(AENode* in_root)
{
    if (!IsEnabled() || (nullptr == in_root))
    {
        return;
    }
    AETreeLogVisitor visitor(*this);
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        // The depth must be read before GetNext, which moves the walker on to the following node.
        visitor.SetCurLevel(walker.GetNextLevel());
        walker.GetNext()->AcceptVisitor(visitor);
    }
}

void AETreeLog::DumpStage(uint32_t in_flags, uint32_t in_stage, const char* in_stageLine,
                          const varav_wstring& in_graphVizName, AENode* in_root)
{
    if ((0 == (in_flags & in_stage)) || (nullptr == in_root) || !IsTreeLogLevelTrace())
    {
        return;
    }
    {
        // The log lives just for this block, so it is gone before the graph is written.
        AETreeLog log(varav_wstring("AETree.log"));
        log.LogTrace(AETREE_LOG_NAMESPACE, "AETreeLog", "DumpStage", "%s", in_stageLine);
        log.DumpToLog(in_root);
    }
    // The graph needs its own flag and switch in addition to the trace level tested above.
    if ((0 != (in_flags & AE_TREE_LOG_GRAPHVIZ)) && AEGraphVizLog::IsEnabled())
    {
        AEGraphVizLog graph(in_graphVizName);
        graph.DumpToLog(in_root);
    }
}

} // namespace SQLEngine
} // namespace Varav
