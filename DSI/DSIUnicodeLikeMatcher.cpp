/*
 * Matches Unicode values against a LIKE pattern: the constructor builds the node tree once, and
 * ConvertAndMatch decodes each value into m_value and runs MatchImpl over its bytes.
 */
#include "DSI/DSIUnicodeLikeMatcher.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

DSIUnicodeLikeMatcher::DSIUnicodeLikeMatcher(EncodingType in_encoding,
                                             const DSICollatingSequence& in_sequence,
                                             varav_wstring& io_pattern, const LikeWildCardList& in_wildcards)
    : DSILikeMatcher<DSIUnicodeLikeMatcher>(DSIUnicodeLikeHelper::CODE_UNIT_SIZE),
      DSIUnicodeLikeHelper(in_sequence, in_encoding), m_encoding(in_encoding)
{
    // The swap changes the caller's io_pattern, and has to come first because the tree is built
    // from m_pattern.
    m_pattern.Swap(io_pattern);
    m_nodes = InitializeLikeNodeTree(m_pattern, in_wildcards);
}

bool DSIUnicodeLikeMatcher::ConvertAndMatch(const void* in_value, uint32_t in_length)
{
    DecodeValue(in_value, in_length, m_value);
    struct ValueScope
    {
        explicit ValueScope(DSIUnicodeLikeMatcher& io_matcher) : m_matcher(io_matcher)
        {
            m_matcher.BeginValue();
        }
        // Runs after MatchImpl has produced its result, and also when it throws.
        ~ValueScope() { m_matcher.EndValue(); }
        DSIUnicodeLikeMatcher& m_matcher;
    } scope(*this);
    return MatchImpl(reinterpret_cast<const unsigned char*>(m_value.data()),
                     static_cast<int32_t>(m_value.size() * CODE_UNIT_SIZE));
}

} // namespace DSI
} // namespace Varav
