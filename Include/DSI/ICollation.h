// How the encoded strings of a character column compare and LIKE-match; shared by reference count.
#ifndef VARAV_DSI_ICOLLATION_H
#define VARAV_DSI_ICOLLATION_H

#include "DSI/ICollator.h"
#include "DSI/ILikeMatcher.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class ICollation : public Support::ThreadSafeSharedObject
{
public:
    virtual ~ICollation() {}

    // Whether both collate the same way.
    virtual bool IsEqual(const ICollation& in_other) const = 0;

    // The id shared by every collation of the same class.
    virtual const Support::ZOVGuid& GetTypeID() const = 0;

    // A new collator for values in the encoding, owned by the caller.
    virtual Support::AutoPtr<ICollator> CreateCollator(Support::EncodingType in_encoding) = 0;

    // A new matcher for the pattern and escape (no escape: length 0), both in the encoding,
    // owned by the caller.
    virtual Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern,
                                                             uint32_t in_patternLength, const void* in_escape,
                                                             uint32_t in_escapeLength,
                                                             Support::EncodingType in_encoding) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
