// A key buffer that copies nothing: its segment points at bytes the caller keeps alive and
// unchanged until the next value or the buffer's end.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTATTACHEDKEYBUFFER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTATTACHEDKEYBUFFER_H

#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtAttachedKeyBuffer : public DSIExtKeyBuffer
{
public:
    DSIExtAttachedKeyBuffer() : DSIExtKeyBuffer(false) {}

    // An owning copy of the bytes, valid after the caller's change.
    Support::AutoPtr<DSIExtKeyBuffer> Clone() const override;

    void SetValue(const DSIExtKeySegment& in_value) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
