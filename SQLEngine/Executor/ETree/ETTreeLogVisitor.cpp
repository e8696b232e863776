#include "SQLEngine/Executor/ETree/ETTreeLogVisitor.h"

#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

void ETTreeLogVisitor::DefaultVisit(ETNode* in_node)
{
    std::string line(4 * static_cast<size_t>(m_curLevel), ' ');
    line += in_node->GetLogString().GetAsAnsiString(Support::varav_wstring::s_appCharEncoding);
    // The text goes in as an argument, never as the format: a per cent sign stays as it is.
    m_log.LogDebug("Varav::SQLEngine", "ETTreeLogVisitor", "DefaultVisit", "%s", line.c_str());
}

} // namespace SQLEngine
} // namespace Varav
