/*
 * Formats one log line per visited node and indents it by depth. The visitor never descends by
 * itself: PSParseTreeLog feeds it the nodes in pre-order, and each visit ends in WriteLogString.
 * The depth of the next node is worked out from the child counts seen so far, kept in
 * m_indentLevel and m_indentStack, so a skipped or reordered node would shift the lines after it.
 */
#include "SQLEngine/Parser/PSParseTreeLogVisitor.h"

#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"
#include "SQLEngine/Parser/PSParseTreeLog.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

PSParseTreeLogVisitor::PSParseTreeLogVisitor(PSParseTreeLog* in_log)
    : m_log(in_log), m_indentLevel(0), m_indentStack(1, 0)
{
}

void PSParseTreeLogVisitor::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    WriteLogString(in_node);
}

#define PS_VISIT_LEAF(Operation, Class)                                                                      \
    void PSParseTreeLogVisitor::Operation(Class* in_node)                                                    \
    {                                                                                                        \
        WriteLogString(in_node);                                                                             \
    }

PS_VISIT_LEAF(VisitNullParseNode, PSNullParseNode)
PS_VISIT_LEAF(VisitFlagParseNode, PSFlagParseNode)
PS_VISIT_LEAF(VisitIdentifierParseNode, PSIdentifierParseNode)
PS_VISIT_LEAF(VisitParameterParseNode, PSParameterParseNode)
PS_VISIT_LEAF(VisitLiteralParseNode, PSLiteralParseNode)
PS_VISIT_LEAF(VisitIntervalLiteralParseNode, PSIntervalLiteralParseNode)
PS_VISIT_LEAF(VisitIntervalDataTypeParseNode, PSIntervalDataTypeParseNode)
PS_VISIT_LEAF(VisitScalarOrAggrFnParseNode, PSScalarOrAggrFnParseNode)

#undef PS_VISIT_LEAF

void PSParseTreeLogVisitor::WriteLogString(PSParseNode* in_node)
{
    // Four blanks per level: a node at level 2 starts after 8.
    std::string line(static_cast<size_t>(m_indentLevel) * 4, ' ');
    line += in_node->GetLogString().GetAsUTF8();
    // The text is a parameter of a fixed format, never the format itself.
    m_log->LogDebug("Varav::SQLEngine", "PSParseTreeLogVisitor", "WriteLogString", "%s", line.c_str());
    // Runs after the line is written, because it sets the indent of the next node, not of this
    // one.
    AdjustIndentWidth(in_node);
}

// The stack holds the level of each sibling still to come. A root with leaves A and B is logged at
// 0, raises the level to 1 and pushes one 1, giving {0, 1}. A is logged at 1 and pops the 1, B is
// logged at 1 and pops the 0. A non-terminal without children counts as a leaf.
void PSParseTreeLogVisitor::AdjustIndentWidth(PSParseNode* in_node)
{
    const uint32_t children = (PS_DT_NONTERMINAL == in_node->GetDataType()) ? in_node->GetChildCount() : 0;
    if (children > 0)
    {
        ++m_indentLevel;
        // Starts at 1 because the first child takes its level from m_indentLevel directly.
        for (uint32_t i = 1; i < children; ++i)
        {
            m_indentStack.push_back(m_indentLevel);
        }
    }
    else if (!m_indentStack.empty())
    {
        m_indentLevel = m_indentStack.back();
        m_indentStack.pop_back();
    }
}

} // namespace SQLEngine
} // namespace Varav
