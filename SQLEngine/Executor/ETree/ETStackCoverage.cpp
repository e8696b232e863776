#include "SQLEngine/Executor/ETree/ETStackCoverage.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// What the marking knows of one node.
struct ETStackCoverageEntry
{
    // A value, condition or value-list node: its per-row calls can skip the check.
    bool m_isExpression = false;
    // Every caller seen so far lets it skip.
    bool m_callersAllow = true;
    // 0: not reached yet by the second walk; 1: its children are being walked; 2: done.
    int m_state = 0;
    // The covered levels from the node down, itself included; 0 when it checks.
    size_t m_run = 0;
};

bool ETStackCoverageIsExpression(ETNode* in_node)
{
    return (nullptr != dynamic_cast<ETValueExpr*>(in_node)) ||
           (nullptr != dynamic_cast<ETBooleanExpr*>(in_node)) ||
           (nullptr != dynamic_cast<ETValueList*>(in_node));
}

// Whether in_parent calls its expression children only after making room for them.
bool ETStackCoverageLetsChildrenSkip(ETNode* in_parent, const ETStackCoverageEntry& in_entry)
{
    if (in_entry.m_isExpression)
    {
        return true;
    }
    return in_parent->IsRelationalExpr() &&
           static_cast<ETRelationalExpr*>(in_parent)->MakesRoomForItsOperands();
}

} // namespace

void ETStackCoverage::Mark(ETNode* in_root)
{
    if (nullptr == in_root)
    {
        return;
    }
    std::unordered_map<ETNode*, ETStackCoverageEntry> entries;
    // First walk: every node once, and whether all of its parents let it skip. A node shared by
    // several parents is walked from the first.
    {
        ETStackCoverageEntry& root = entries[in_root];
        root.m_isExpression = ETStackCoverageIsExpression(in_root);
        root.m_callersAllow = false;
    }
    std::vector<ETNode*> pending(1, in_root);
    while (!pending.empty())
    {
        ETNode* node = pending.back();
        pending.pop_back();
        const bool allows = ETStackCoverageLetsChildrenSkip(node, entries[node]);
        const uint32_t count = node->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            ETNode* child = node->GetChild(i);
            if (nullptr == child)
            {
                continue;
            }
            auto found = entries.find(child);
            if (entries.end() == found)
            {
                ETStackCoverageEntry& entry = entries[child];
                entry.m_isExpression = ETStackCoverageIsExpression(child);
                entry.m_callersAllow = allows;
                pending.push_back(child);
            }
            else
            {
                found->second.m_callersAllow = found->second.m_callersAllow && allows;
            }
        }
    }
    // Second walk, children before parents: the run of covered levels from each node down.
    std::vector<std::pair<ETNode*, uint32_t>> path(1, std::make_pair(in_root, 0u));
    entries[in_root].m_state = 1;
    while (!path.empty())
    {
        ETNode* node = path.back().first;
        const uint32_t index = path.back().second;
        if (index < node->GetChildCount())
        {
            ++path.back().second;
            ETNode* child = node->GetChild(index);
            if (nullptr != child)
            {
                ETStackCoverageEntry& entry = entries[child];
                if (0 == entry.m_state)
                {
                    entry.m_state = 1;
                    path.push_back(std::make_pair(child, 0u));
                }
                else if (1 == entry.m_state)
                {
                    // A node that calls back into one of its callers: it checks, which ends
                    // every run through it.
                    entry.m_callersAllow = false;
                }
            }
            continue;
        }
        path.pop_back();
        ETStackCoverageEntry& entry = entries[node];
        entry.m_state = 2;
        size_t below = 0;
        if (entry.m_isExpression && entry.m_callersAllow)
        {
            const uint32_t count = node->GetChildCount();
            for (uint32_t i = 0; i < count; ++i)
            {
                ETNode* child = node->GetChild(i);
                if (nullptr != child)
                {
                    const ETStackCoverageEntry& childEntry = entries[child];
                    // A child still being walked is a caller of this node and checks.
                    below = std::max(below, (2 == childEntry.m_state) ? childEntry.m_run : size_t(0));
                }
            }
            entry.m_run = (below + 1 <= SE_STACK_COVERED_RUN) ? (below + 1) : 0;
        }
        else
        {
            entry.m_run = 0;
        }
        node->SetStackCovered(0 != entry.m_run);
    }
}

} // namespace SQLEngine
} // namespace Varav
