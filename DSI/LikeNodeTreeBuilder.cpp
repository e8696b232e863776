/*
 * Turns a LIKE pattern and its located wildcards into a flat list of nodes in pattern order. With
 * one-byte units, a%b_c gives LITERAL a, SEARCH b, SKIP with count 1 and LITERAL c, the last two
 * with backtrack 1, the index of the SEARCH node. Nodes point into in_pattern, so that buffer has
 * to outlive them.
 */
#include "DSI/LikeNodeTreeBuilder.h"

namespace Varav
{
namespace DSI
{

std::vector<LikeNode> LikeNodeTreeBuilder::Build(const unsigned char* in_pattern, int32_t in_length,
                                                 const LikeWildCardList& in_wildcards,
                                                 int32_t in_codeUnitSize)
{
    std::vector<LikeNode> nodes;
    const unsigned char* text = in_pattern;
    const int32_t total = in_length;
    const auto literal = [&](int32_t in_from, int32_t in_to, int32_t in_kind, int32_t in_backtrack)
    {
        LikeNode node;
        node.m_kind = in_kind;
        node.m_length = (in_to > in_from) ? (in_to - in_from) : 0;
        node.m_literal = (node.m_length > 0) ? (text + in_from) : nullptr;
        node.m_count = 0;
        node.m_backtrack = in_backtrack;
        nodes.push_back(node);
    };
    if (in_wildcards.empty())
    {
        literal(0, total, LIKE_NODE_LITERAL, -1);
        return nodes;
    }
    if (in_wildcards.front().first[0] > 0)
    {
        literal(0, in_wildcards.front().first[0], LIKE_NODE_LITERAL, -1);
    }
    // Index of the latest SEARCH node, or -1 while there is none.
    int32_t search = -1;
    for (const LikeWildCard& entry : in_wildcards)
    {
        const std::vector<int32_t>& values = entry.first;
        // Offsets count bytes: values[1] is the last unit of the wildcard, values[2] the end of
        // the literal behind it, with -1 for the end of the pattern and -2 for no literal.
        const int32_t literalEnd = (values[2] == -1) ? total : values[2];
        if (LIKE_WILDCARD_MULTIPLE == entry.second)
        {
            literal(values[1] + in_codeUnitSize, literalEnd, LIKE_NODE_SEARCH, -1);
            search = static_cast<int32_t>(nodes.size()) - 1;
        }
        else if (LIKE_WILDCARD_SINGLE == entry.second)
        {
            LikeNode skip;
            skip.m_literal = nullptr;
            skip.m_kind = LIKE_NODE_SKIP;
            skip.m_length = 0;
            skip.m_count = values[3];
            skip.m_backtrack = search;
            nodes.push_back(skip);
            const int32_t runEnd = values[1] + in_codeUnitSize;
            if ((values[2] != -2) && (runEnd < total))
            {
                literal(runEnd, literalEnd, LIKE_NODE_LITERAL, search);
            }
        }
    }
    return nodes;
}

} // namespace DSI
} // namespace Varav
