/*
 * Makes the collators and LIKE matchers of the binary collation and identifies that collation by
 * one fixed type ID. A LIKE pattern is compiled here, with its escapes taken out and its wildcards
 * listed, and the matcher then works from the compiled form. No instance state is read, so
 * equality rests on the type ID alone.
 */
#include "DSI/DSIBinaryCollation.h"

#include "DSI/DSIBinaryCollator.h"
#include "DSI/DSIBinaryLikeMatcher.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    return in_other.GetTypeID() == GetBinaryTypeID();
}

const ZOVGuid& DSIBinaryCollation::GetTypeID() const
{
    return GetBinaryTypeID();
}

const ZOVGuid& DSIBinaryCollation::GetBinaryTypeID()
{
    // Built on first use, so that collations made by other static initialisers can ask for it.
    static const ZOVGuid s_binaryTypeId("2AD49772-9E07-4671-8B5E-957A00EA36C7", true);
    return s_binaryTypeId;
}

AutoPtr<ICollator> DSIBinaryCollation::CreateCollator(EncodingType in_encoding)
{
    return AutoPtr<ICollator>(new DSIBinaryCollator(in_encoding));
}

AutoPtr<ILikeMatcher> DSIBinaryCollation::CreateLikeMatcher(const void* in_pattern, uint32_t in_patternLength,
                                                            const void* in_escape, uint32_t in_escapeLength,
                                                            EncodingType in_encoding)
{
    std::string percent;
    std::string underscore;
    std::string space;
    int32_t codeUnitSize = 1;
    // The encoding step must run first: the parse needs its encoded wildcards and code unit size.
    // Offsets in the wildcard list count bytes of the compiled text, not of the caller's pattern.
    DSIBinaryLikeHelper::IntializeEncoding(in_encoding, percent, underscore, space, codeUnitSize);
    AutoPtr<std::string> compiled(new std::string());
    LikeWildCardList wildcards;
    DSIBinaryLikeHelper::ParsePatternAndEscapeStrings(in_pattern, in_patternLength, in_escape, in_escapeLength,
                                                      wildcards, *compiled, percent, underscore, codeUnitSize);
    return AutoPtr<ILikeMatcher>(new DSIBinaryLikeMatcher(in_encoding, std::move(compiled), wildcards, percent,
                                                          underscore, space, codeUnitSize));
}

} // namespace DSI
} // namespace Varav
