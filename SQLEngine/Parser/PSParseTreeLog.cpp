/*
 * Writes a parse tree to the log, one line per node. The walk lives here and the layout in
 * PSParseTreeLogVisitor, whose indentation is right only if parents come before their children and
 * children come from left to right.
 */
#include "SQLEngine/Parser/PSParseTreeLog.h"

#include "SQLEngine/Parser/PSParseNode.h"
#include "SQLEngine/Parser/PSParseTreeLogVisitor.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSParseTreeLog::PSParseTreeLog(const varav_wstring& in_fileName) : SETreeDumpLog(in_fileName) {}

PSParseTreeLog::PSParseTreeLog(const char* in_path, LogLevel in_configuredLevel)
    : SETreeDumpLog(in_path, in_configuredLevel)
{
}

PSParseTreeLog::~PSParseTreeLog() {}

void PSParseTreeLog::DumpParseTreeToLog(PSParseNode* in_node)
{
    if (!IsEnabled() || (nullptr == in_node))
    {
        return;
    }
    // One visitor serves a single dump, because its indent state starts at the root and changes
    // with each node.
    PSParseTreeLogVisitor visitor(this);
    std::vector<PSParseNode*> pending(1, in_node);
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        node->AcceptVisitor(visitor);
        if (PS_DT_NONTERMINAL == node->GetDataType())
        {
            // Pushed from last to first, so that child 0 is popped next and its whole subtree is
            // logged before child 1.
            for (uint32_t i = node->GetChildCount(); i > 0; --i)
            {
                pending.push_back(node->GetChild(i - 1));
            }
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
