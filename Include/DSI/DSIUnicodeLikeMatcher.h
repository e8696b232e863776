// Matches values against one LIKE pattern under a Unicode collation; the pattern is parsed once.
// One matcher serves one thread at a time.
#ifndef VARAV_DSI_DSIUNICODELIKEMATCHER_H
#define VARAV_DSI_DSIUNICODELIKEMATCHER_H

#include "DSI/DSILikeMatcher.h"
#include "DSI/DSIUnicodeLikeHelper.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSIUnicodeLikeMatcher : public DSILikeMatcher<DSIUnicodeLikeMatcher>, private DSIUnicodeLikeHelper
{
public:
    // Takes over the parsed pattern, into which the nodes point.
    DSIUnicodeLikeMatcher(Support::EncodingType in_encoding, const DSICollatingSequence& in_sequence,
                          Support::varav_wstring& io_pattern, const LikeWildCardList& in_wildcards);

    // Decodes the value strictly (ill-formed input raises "ICUConvErr", a byte length that is
    // not whole code units raises InvalidArgument), then walks it.
    bool ConvertAndMatch(const void* in_value, uint32_t in_length);

private:
    friend class DSILikeMatcher<DSIUnicodeLikeMatcher>;

    Support::EncodingType m_encoding;
    Support::varav_wstring m_pattern;
    std::vector<char16_t> m_value;
};

} // namespace DSI
} // namespace Varav

#endif
