/*
 * Turns a visited node into GraphViz lines: for each child that is not null, an edge from the
 * parent and a line with the child's label. A node gets its label from its parent's visit, so a
 * root without children yields nothing.
 */
#include "SQLEngine/AETree/AEGraphVizLogVisitor.h"

#include "SQLEngine/AETree/AEGraphVizLog.h"
#include "SQLEngine/AETree/AENode.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

// The address keeps nodes with the same log string apart; without it, equal subexpressions would
// merge into one vertex.
std::string AEGraphVizLogVisitor::GetIdentifier(AENode* in_node)
{
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(in_node));
    return AEGraphVizLog::Escape(in_node->GetLogString().GetAsUTF8() + std::to_string(address));
}

void AEGraphVizLogVisitor::DefaultVisit(AENode* in_node)
{
    std::string edgeStart;
    for (AENodeIterator children = in_node->GetChildren(); children.HasMore();)
    {
        AENode* child = children.GetNext();
        if (nullptr == child)
        {
            continue;
        }
        if (edgeStart.empty())
        {
            edgeStart = "\"" + GetIdentifier(in_node) + "\" -> ";
        }
        const std::string childId = GetIdentifier(child);
        m_log.LogLine(edgeStart + "\"" + childId + "\"");
        m_log.LogLine("\"" + childId + "\"[label = \"" +
                      AEGraphVizLog::Escape(child->GetLogString().GetAsUTF8()) + "\"]");
    }
}

} // namespace SQLEngine
} // namespace Varav
