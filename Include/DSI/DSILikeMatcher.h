// The LIKE walk over a compiled node list, shared by every matcher: T supplies the text
// operations (StartsWith, SkipN, Search, EndsWith) over its own code units and ConvertAndMatch.
#ifndef VARAV_DSI_DSILIKEMATCHER_H
#define VARAV_DSI_DSILIKEMATCHER_H

#include "DSI/ILikeMatcher.h"
#include "DSI/LikeNode.h"

#include <cstddef>
#include <vector>

namespace Varav
{
namespace DSI
{

template <class T> class DSILikeMatcher : public ILikeMatcher
{
public:
    bool Match(const void* in_value, uint32_t in_length) override
    {
        return static_cast<T*>(this)->ConvertAndMatch(in_value, in_length);
    }

    const std::vector<LikeNode>& GetNodes() const { return m_nodes; }

protected:
    explicit DSILikeMatcher(int32_t in_codeUnitSize) : m_codeUnitSize(in_codeUnitSize) {}

    // Walks the nodes over the value. Only the latest search node is ever retried, and a retry
    // searches past the occurrence it found before: the same occurrence would lead to the same
    // failure. Every retry thus moves forward, so a hostile pattern costs no more than one
    // forward pass per search node, never an exponential or quadratic number of searches.
    bool MatchImpl(const unsigned char* in_value, int32_t in_length)
    {
        T& ops = *static_cast<T*>(this);
        const std::size_t count = m_nodes.size();
        std::size_t index = 0;
        int32_t position = 0;
        int32_t retryStart = 0;
        bool retrying = false;
        while (true)
        {
            if (index >= count)
            {
                return false;
            }
            const LikeNode& node = m_nodes[index];
            if (index + 1 == count)
            {
                int32_t consumed = 0;
                if (ops.EndsWith(node, in_value, in_length, position, consumed))
                {
                    return true;
                }
                if (LIKE_NODE_SEARCH == node.m_kind)
                {
                    return false;
                }
            }
            else if (LIKE_NODE_SEARCH == node.m_kind)
            {
                if (!retrying)
                {
                    retryStart = position;
                }
                int32_t foundLength = 0;
                int32_t foundPosition = 0;
                if (!ops.Search(retryStart, node.m_literal, node.m_length, in_value, in_length, foundLength,
                                foundPosition))
                {
                    return false;
                }
                retryStart = foundPosition + m_codeUnitSize;
                position = foundPosition + foundLength;
                retrying = false;
                ++index;
                continue;
            }
            else if (LIKE_NODE_SKIP == node.m_kind)
            {
                int32_t skipped = 0;
                if (!ops.SkipN(in_value, in_length, position, node.m_count, skipped))
                {
                    return false;
                }
                position += skipped;
                ++index;
                continue;
            }
            else
            {
                int32_t consumed = 0;
                if (ops.StartsWith(node.m_literal, node.m_length, in_value, in_length, position, consumed))
                {
                    position += consumed;
                    ++index;
                    continue;
                }
            }
            // Backtrack to the latest search node.
            if (node.m_backtrack < 0)
            {
                return false;
            }
            index = static_cast<std::size_t>(node.m_backtrack);
            retrying = true;
        }
    }

    std::vector<LikeNode> m_nodes;
    int32_t m_codeUnitSize;
};

} // namespace DSI
} // namespace Varav

#endif
