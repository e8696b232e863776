// Turns the final wildcard entries of a parsed LIKE pattern into the nodes a matcher walks. The
// nodes point into the pattern's bytes, which must outlive them.
#ifndef VARAV_DSI_LIKENODETREEBUILDER_H
#define VARAV_DSI_LIKENODETREEBUILDER_H

#include "DSI/LikeNode.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class LikeNodeTreeBuilder
{
public:
    // The nodes of a pattern of in_length bytes whose wildcards are one code unit of
    // in_codeUnitSize bytes each.
    static std::vector<LikeNode> Build(const unsigned char* in_pattern, int32_t in_length,
                                       const LikeWildCardList& in_wildcards, int32_t in_codeUnitSize);
};

} // namespace DSI
} // namespace Varav

#endif
