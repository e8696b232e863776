// A collation that compares and LIKE-matches text the way people read it, under an ICU locale
// and strength; immutable and shared between threads.
#ifndef VARAV_DSI_DSIUNICODECOLLATION_H
#define VARAV_DSI_DSIUNICODECOLLATION_H

#include "DSI/DSICollatingSequence.h"
#include "DSI/ICollation.h"

namespace Varav
{
namespace DSI
{

class DSIUnicodeCollation : public ICollation
{
public:
    explicit DSIUnicodeCollation(const DSICollatingSequence& in_sequence);

    bool IsEqual(const ICollation& in_other) const override;

    const Support::ZOVGuid& GetTypeID() const override;

    Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) override;

    Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, uint32_t in_patternLength,
                                                     const void* in_escape, uint32_t in_escapeLength,
                                                     Support::EncodingType in_encoding) override;

    const DSICollatingSequence& GetCollatingSequence() const { return m_sequence; }

    // The type id of every Unicode collation.
    static const Support::ZOVGuid& GetUnicodeTypeID();

private:
    const DSICollatingSequence m_sequence;
};

} // namespace DSI
} // namespace Varav

#endif
