// One key value as the engine and a data engine's index exchange it: the value's bytes and
// their number. A null data pointer is SQL NULL; an empty value has a non-null pointer and
// length 0.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTKEYSEGMENT_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTKEYSEGMENT_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct DSIExtKeySegment
{
    DSIExtKeySegment() : m_data(nullptr), m_length(0) {}

    DSIExtKeySegment(const void* in_data, uint32_t in_length)
        : m_data(static_cast<const uint8_t*>(in_data)), m_length((nullptr == in_data) ? 0 : in_length)
    {
    }

    bool IsNull() const { return nullptr == m_data; }

    const uint8_t* m_data;
    uint32_t m_length;
};

} // namespace SQLEngine
} // namespace Varav

#endif
