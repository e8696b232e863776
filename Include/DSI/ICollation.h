// How the encoded strings of a character column compare; shared by reference count.
#ifndef VARAV_DSI_ICOLLATION_H
#define VARAV_DSI_ICOLLATION_H

#include "Support/ThreadSafeSharedObject.h"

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
};

} // namespace DSI
} // namespace Varav

#endif
