/*
 * Describes a Unicode collation by its collating sequence and makes the objects that apply it. Two
 * collations are equal when their type IDs and sequences match. The collator and the LIKE matcher
 * are both built from the same sequence, so ordering and pattern matching work from one set of
 * rules.
 */
#include "DSI/DSIUnicodeCollation.h"

#include "DSI/DSIUnicodeCollator.h"
#include "DSI/DSIUnicodeLikeHelper.h"
#include "DSI/DSIUnicodeLikeMatcher.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// Made at load time, before any collation can be asked for it.
const ZOVGuid& s_unicodeTypeIdAtLoad = DSIUnicodeCollation::GetUnicodeTypeID();

} // namespace

DSIUnicodeCollation::DSIUnicodeCollation(const DSICollatingSequence& in_sequence) : m_sequence(in_sequence) {}

bool DSIUnicodeCollation::IsEqual(const ICollation& in_other) const
{
    if (!(in_other.GetTypeID() == GetUnicodeTypeID()))
    {
        return false;
    }
    // The cast still decides after the IDs agree: an object of another class that reports the same
    // ID gives null here and compares as unequal.
    const DSIUnicodeCollation* other = dynamic_cast<const DSIUnicodeCollation*>(&in_other);
    return (nullptr != other) && (other->m_sequence == m_sequence);
}

const ZOVGuid& DSIUnicodeCollation::GetTypeID() const
{
    return GetUnicodeTypeID();
}

const ZOVGuid& DSIUnicodeCollation::GetUnicodeTypeID()
{
    // Built on the first call, so code that runs at load time can ask for it whatever the order of
    // initialisation.
    static const ZOVGuid s_typeId("4F5771D3-B27E-4B59-B12A-9E1BAACB67F6", true);
    return s_typeId;
}

AutoPtr<ICollator> DSIUnicodeCollation::CreateCollator(EncodingType in_encoding)
{
    return AutoPtr<ICollator>(new DSIUnicodeCollator(m_sequence, in_encoding));
}

AutoPtr<ILikeMatcher> DSIUnicodeCollation::CreateLikeMatcher(const void* in_pattern,
                                                             uint32_t in_patternLength, const void* in_escape,
                                                             uint32_t in_escapeLength,
                                                             EncodingType in_encoding)
{
    varav_wstring pattern;
    LikeWildCardList wildcards;
    // The wildcard offsets refer to the pattern after its escapes are removed, so the two outputs
    // belong together.
    DSIUnicodeLikeHelper::ParsePatternAndEscapeStrings(in_pattern, in_patternLength, in_escape,
                                                       in_escapeLength, in_encoding, pattern, wildcards);
    return AutoPtr<ILikeMatcher>(new DSIUnicodeLikeMatcher(in_encoding, m_sequence, pattern, wildcards));
}

} // namespace DSI
} // namespace Varav
