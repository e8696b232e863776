/*
 * Holds a compiled LIKE pattern and tests values against the node tree built from it in the
 * constructor.
 */
#include "DSI/DSIBinaryLikeMatcher.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

DSIBinaryLikeMatcher::DSIBinaryLikeMatcher(EncodingType in_encoding, AutoPtr<std::string> in_pattern,
                                           const LikeWildCardList& in_wildcards,
                                           const std::string& in_percent, const std::string& in_underscore,
                                           const std::string& in_space, int32_t in_codeUnitSize)
    : DSILikeMatcher<DSIBinaryLikeMatcher>(in_codeUnitSize),
      DSIBinaryLikeHelper(in_encoding, in_percent, in_underscore, in_space, in_codeUnitSize),
      m_pattern(std::move(in_pattern))
{
    // The next step reads through the pointer, so a missing pattern becomes an empty one.
    if (m_pattern.IsNull())
    {
        m_pattern = new std::string();
    }
    m_nodes = InitializeLikeNodeTree(*m_pattern, in_wildcards, in_codeUnitSize);
}

bool DSIBinaryLikeMatcher::ConvertAndMatch(const void* in_value, uint32_t in_length)
{
    // A null value is matched as an empty one: the length passed in is ignored and the pointer
    // refers to this byte, so the matching code gets a real address.
    static const unsigned char s_empty = 0;
    const unsigned char* value =
        (nullptr == in_value) ? &s_empty : static_cast<const unsigned char*>(in_value);
    return MatchImpl(value, (nullptr == in_value) ? 0 : static_cast<int32_t>(in_length));
}

} // namespace DSI
} // namespace Varav
