#include "SQLEngine/AETree/AETreeLogVisitor.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeLog.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

void AETreeLogVisitor::DefaultVisit(AENode* in_node)
{
    std::string line(4 * static_cast<size_t>(m_curLevel), ' ');
    line += in_node->GetLogString().GetAsAnsiString(Support::varav_wstring::s_appCharEncoding);
    // The text goes in as an argument, never as the format: a per cent sign stays as it is.
    m_log.LogDebug("Varav::SQLEngine", "AETreeLogVisitor", "DefaultVisit", "%s", line.c_str());
}

} // namespace SQLEngine
} // namespace Varav
