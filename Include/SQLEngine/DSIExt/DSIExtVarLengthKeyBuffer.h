// A key buffer that keeps a copy of a variable-length value (character, binary or custom data)
// in a byte array it owns; the array only grows, so shorter values reuse it.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTVARLENGTHKEYBUFFER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTVARLENGTHKEYBUFFER_H

#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtVarLengthKeyBuffer : public DSIExtKeyBuffer
{
public:
    DSIExtVarLengthKeyBuffer();

    // A copy of the bytes; a null pointer gives a NULL buffer.
    DSIExtVarLengthKeyBuffer(const void* in_data, uint32_t in_length);

    ~DSIExtVarLengthKeyBuffer() override;

    Support::AutoPtr<DSIExtKeyBuffer> Clone() const override;

    // A failed allocation leaves the previous array and value.
    void SetValue(const DSIExtKeySegment& in_value) override;

    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint32_t m_capacity;
    uint8_t* m_array;
};

} // namespace SQLEngine
} // namespace Varav

#endif
