// One step of a compiled LIKE pattern, and the wildcard entries the pattern parsers produce.
#ifndef VARAV_DSI_LIKENODE_H
#define VARAV_DSI_LIKENODE_H

#include <cstdint>
#include <utility>
#include <vector>

namespace Varav
{
namespace DSI
{

enum LikeNodeKind
{
    LIKE_NODE_LITERAL = 0,
    LIKE_NODE_SEARCH = 1,
    LIKE_NODE_SKIP = 2
};

enum LikeWildCardTypes
{
    LIKE_WILDCARD_NONE = -1,
    LIKE_WILDCARD_MULTIPLE = 0,
    LIKE_WILDCARD_SINGLE = 1,
    LIKE_WILDCARD_IGNORED = 3
};

// Raw entries hold the wildcard's position; final entries hold the group start, the last
// wildcard and the end of the following literal (byte offsets; -1 the end of the pattern, -2 no
// literal) and, for a "_" run, its length (-1 for a "%").
typedef std::pair<std::vector<int32_t>, LikeWildCardTypes> LikeWildCard;
typedef std::vector<LikeWildCard> LikeWildCardList;

struct LikeNode
{
    // The literal text inside the matcher's pattern; null for an empty literal.
    const unsigned char* m_literal;
    int32_t m_kind;
    // Byte length of the literal.
    int32_t m_length;
    // Characters a skip node skips.
    int32_t m_count;
    // The search node to retry when this node fails; -1 for none.
    int32_t m_backtrack;

    bool operator==(const LikeNode& in_other) const
    {
        return (m_literal == in_other.m_literal) && (m_kind == in_other.m_kind) &&
               (m_length == in_other.m_length) && (m_count == in_other.m_count) &&
               (m_backtrack == in_other.m_backtrack);
    }
};

} // namespace DSI
} // namespace Varav

#endif
