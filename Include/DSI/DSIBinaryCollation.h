// The collation that orders text by the code points of its characters (DSIBinaryCollator); the
// process default collation of columns.
#ifndef VARAV_DSI_DSIBINARYCOLLATION_H
#define VARAV_DSI_DSIBINARYCOLLATION_H

#include "DSI/ICollation.h"

namespace Varav
{
namespace DSI
{

class DSIBinaryCollation : public ICollation
{
public:
    DSIBinaryCollation() {}

    bool IsEqual(const ICollation& in_other) const override;

    const Support::ZOVGuid& GetTypeID() const override;

    Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) override;

    // A byte-wise matcher; the pattern is compiled here once.
    Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, uint32_t in_patternLength,
                                                     const void* in_escape, uint32_t in_escapeLength,
                                                     Support::EncodingType in_encoding) override;

    // The type id of every binary collation.
    static const Support::ZOVGuid& GetBinaryTypeID();
};

} // namespace DSI
} // namespace Varav

#endif
