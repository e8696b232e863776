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

bool IsTreeLogLevelTrace()
{
    return LOG_TRACE == DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel());
}

} // namespace

AETreeLog::AETreeLog(const varav_wstring& in_fileName) : SETreeDumpLog(in_fileName) {}

AETreeLog::AETreeLog(const char* in_path, LogLevel in_configuredLevel) : SETreeDumpLog(in_path, in_configuredLevel)
{
}

AETreeLog::~AETreeLog() {}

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
        AETreeLog log(varav_wstring("AETree.log"));
        log.LogTrace("Varav::SQLEngine", "AETreeLog", "DumpStage", "%s", in_stageLine);
        log.DumpToLog(in_root);
    }
    if ((0 != (in_flags & AE_TREE_LOG_GRAPHVIZ)) && AEGraphVizLog::IsEnabled())
    {
        AEGraphVizLog graph(in_graphVizName);
        graph.DumpToLog(in_root);
    }
}

} // namespace SQLEngine
} // namespace Varav
