/*
 * Writes an executor tree as indented text, one line per node, either to a log or into a string.
 * Both forms drive an ETTreeWalker over the tree and take the indent from the walker's level; the
 * log form hands each node to an ETTreeLogVisitor, while the string form asks the node for its
 * text directly. The DumpIfRequested overloads guard the log form, which then runs only at trace
 * level and when the connection property asks for it.
 */
#include "SQLEngine/Executor/ETree/ETTreeLog.h"

#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/ETTreeLogVisitor.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"
#include "Support/AttributeData.h"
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

bool IsETreeLogLevelTrace()
{
    // The level is read from the settings on every call, so nothing is cached between dumps.
    return LOG_TRACE == DSILog::ConvertStringToLogLevel(VaravSettingReader::GetLogLevel());
}

} // namespace

ETTreeLog::ETTreeLog(const varav_wstring& in_fileName) : SETreeDumpLog(in_fileName) {}

ETTreeLog::ETTreeLog(const char* in_path, LogLevel in_configuredLevel)
    : SETreeDumpLog(in_path, in_configuredLevel)
{
}

ETTreeLog::~ETTreeLog() {}

void ETTreeLog::DumpToLog(ETNode* in_root)
{
    // A null root must be stopped here, because the walker's constructor throws on one.
    if (!IsEnabled() || (nullptr == in_root))
    {
        return;
    }
    ETTreeLogVisitor visitor(*this);
    ETTreeWalker walker(in_root);
    while (walker.HasMore())
    {
        // The level belongs to the node that GetNext is about to return, so it has to be read
        // first; afterwards it would describe the following node.
        visitor.SetCurLevel(walker.GetNextLevel());
        walker.GetNext()->AcceptVisitor(&visitor);
    }
}

varav_wstring ETTreeLog::DumpToString(ETNode* in_root)
{
    // The first walk counts the lines, the second one collects them.
    size_t count = 0;
    {
        ETTreeWalker walker(in_root);
        while (walker.HasMore())
        {
            walker.GetNext();
            ++count;
        }
    }
    std::vector<varav_wstring> lines;
    lines.reserve(count);
    ETTreeWalker walker(in_root);
    while (walker.HasMore())
    {
        const uint32_t level = walker.GetNextLevel();
        // Four spaces per level: the root starts at the margin, and a node at level 2 gets eight
        // spaces.
        varav_wstring line(std::string(4 * static_cast<size_t>(level), ' ').c_str());
        line += walker.GetNext()->GetLogString();
        lines.push_back(line);
    }
    varav_wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // The separator goes before every line but the first, so the text has no trailing newline.
        if (0 != i)
        {
            text += varav_wstring("\n");
        }
        text += lines[i];
    }
    return text;
}

bool ETTreeLog::IsRequested(const AttributeData* in_logExecutionTree)
{
    // A missing attribute or one of another type counts as not requested; the type is tested
    // before the string value is read.
    return (nullptr != in_logExecutionTree) && (ATTR_WSTRING == in_logExecutionTree->GetType()) &&
           (varav_wstring("Y") == in_logExecutionTree->GetWStringValue());
}

void ETTreeLog::DumpIfRequested(const AttributeData* in_logExecutionTree, ETNode* in_root)
{
    if ((nullptr == in_root) || !IsETreeLogLevelTrace() || !IsRequested(in_logExecutionTree))
    {
        return;
    }
    ETTreeLog log(varav_wstring("ETree.log"));
    log.DumpToLog(in_root);
}

void ETTreeLog::DumpIfRequested(DSIExtDataEngineContext* in_context, ETNode* in_root)
{
    // The level is tested before the property is looked up.
    if ((nullptr == in_context) || (nullptr == in_root) || !IsETreeLogLevelTrace())
    {
        return;
    }
    DumpIfRequested(in_context->GetProperty(DSIEXT_DE_LOG_EXECUTION_TREE), in_root);
}

} // namespace SQLEngine
} // namespace Varav
