#include "SQLEngine/Parser/PSParseTreeLog.h"

#include "SQLEngine/Parser/PSParseNode.h"
#include "SQLEngine/Parser/PSParseTreeLogVisitor.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

const char SQLENGINE_LOG_NAMESPACE[] = "Varav::SQLEngine";

bool IsTrace(LogLevel in_level)
{
    return LOG_TRACE == in_level;
}

std::string TraceFileName(const varav_wstring& in_fileName)
{
    if (!IsTrace(DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel())))
    {
        return std::string();
    }
    return (varav_wstring(VaravSettingReader::GetLogPath()) + in_fileName)
        .GetAsAnsiString(varav_wstring::s_appCharEncoding);
}

} // namespace

PSParseTreeLog::PSParseTreeLog(const varav_wstring& in_fileName)
    : DSILog(TraceFileName(in_fileName).c_str(), TraceFileName(in_fileName).empty() ? LOG_OFF : LOG_TRACE,
             SQLENGINE_LOG_NAMESPACE)
{
}

PSParseTreeLog::PSParseTreeLog(const char* in_path, LogLevel in_configuredLevel)
    : DSILog(IsTrace(in_configuredLevel) ? in_path : "", IsTrace(in_configuredLevel) ? LOG_TRACE : LOG_OFF,
             SQLENGINE_LOG_NAMESPACE)
{
}

PSParseTreeLog::~PSParseTreeLog() {}

void PSParseTreeLog::FormatLogLine(LogLevel in_level, const char* in_namespace, const char* in_className,
                                   const char* in_functionName, const char* in_message, std::string& out_line)
{
    if (LOG_DEBUG == in_level)
    {
        out_line += in_message;
        out_line += '\n';
        return;
    }
    DSILog::FormatLogLine(in_level, in_namespace, in_className, in_functionName, in_message, out_line);
}

void PSParseTreeLog::DumpParseTreeToLog(PSParseNode* in_node)
{
    if (!IsEnabled() || (nullptr == in_node))
    {
        return;
    }
    PSParseTreeLogVisitor visitor(this);
    std::vector<PSParseNode*> pending(1, in_node);
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        node->AcceptVisitor(visitor);
        if (PS_DT_NONTERMINAL == node->GetDataType())
        {
            for (uint32_t i = node->GetChildCount(); i > 0; --i)
            {
                pending.push_back(node->GetChild(i - 1));
            }
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
