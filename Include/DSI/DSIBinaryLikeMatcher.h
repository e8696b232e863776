// Matches encoded values against one LIKE pattern byte by byte; the pattern is compiled once.
#ifndef VARAV_DSI_DSIBINARYLIKEMATCHER_H
#define VARAV_DSI_DSIBINARYLIKEMATCHER_H

#include "DSI/DSIBinaryLikeHelper.h"
#include "DSI/DSILikeMatcher.h"
#include "Support/AutoPtr.h"

#include <string>

namespace Varav
{
namespace DSI
{

class DSIBinaryLikeMatcher : public DSILikeMatcher<DSIBinaryLikeMatcher>, private DSIBinaryLikeHelper
{
public:
    // Takes over the compiled pattern, into which the nodes point.
    DSIBinaryLikeMatcher(Support::EncodingType in_encoding, Support::AutoPtr<std::string> in_pattern,
                         const LikeWildCardList& in_wildcards, const std::string& in_percent,
                         const std::string& in_underscore, const std::string& in_space,
                         int32_t in_codeUnitSize);

    bool ConvertAndMatch(const void* in_value, uint32_t in_length);

private:
    friend class DSILikeMatcher<DSIBinaryLikeMatcher>;

    Support::AutoPtr<std::string> m_pattern;
};

} // namespace DSI
} // namespace Varav

#endif
