/*
 * Keeps a variable-length value in an array it owns. SetLength reuses the array while it is large
 * enough and otherwise moves the bytes to a bigger one, while SetBuffer and TakeBuffer hand whole
 * arrays in and out. Each change of array also updates the capacity and the length field, which
 * must stay in step.
 */
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace Support
{

constexpr uint32_t SqlVarLengthOwnedType::INITIAL_CAPACITY_LIMIT;
constexpr uint32_t SqlVarLengthOwnedType::DOUBLING_LIMIT;

// The cap keeps a very large declared length from being allocated before any data arrives;
// SetLength grows the array later.
SqlVarLengthOwnedType::SqlVarLengthOwnedType(SqlTypeMetadata* in_metadata)
    : SqlData(in_metadata),
      m_capacity(std::min(in_metadata->GetLengthOrIntervalPrecision(), INITIAL_CAPACITY_LIMIT)),
      m_buffer(m_capacity)
{
}

SqlVarLengthOwnedType::~SqlVarLengthOwnedType() {}

void* SqlVarLengthOwnedType::GetBuffer()
{
    return m_buffer.Get();
}

void SqlVarLengthOwnedType::SetLength(uint32_t in_length)
{
    if (!m_buffer.IsNull() && (in_length <= m_capacity))
    {
        SetLengthField(in_length);
        return;
    }

    // Starts at 1 because doubling 0 would never end. Capacity 10 and length 35 give 20, then 40.
    uint32_t capacity = (0 == m_capacity) ? 1 : m_capacity;
    if (in_length > DOUBLING_LIMIT)
    {
        // Long values get their exact size, which also keeps the doubling from overflowing.
        capacity = in_length;
    }
    else
    {
        while (capacity < in_length)
        {
            capacity *= 2;
        }
    }

    // Allocate before releasing anything, so a failure leaves the value as it was.
    AutoArrayPtr<uint8_t> grown(capacity);
    const uint32_t kept = std::min(GetLength(), capacity);
    if (!m_buffer.IsNull() && (0 < kept))
    {
        std::memcpy(grown.Get(), m_buffer.Get(), kept);
    }
    m_buffer = std::move(grown);
    m_capacity = capacity;
    SetLengthField(in_length);
}

void SqlVarLengthOwnedType::SetBuffer(AutoArrayPtr<uint8_t>& io_buffer, uint32_t in_length)
{
    const size_t size = io_buffer.GetLength();
    if (io_buffer.Get() == m_buffer.Get())
    {
        // Already ours: the caller's holder must not free it too.
        io_buffer.Detach();
    }
    else
    {
        m_buffer = std::move(io_buffer);
    }
    m_capacity = static_cast<uint32_t>(size);
    SetLengthField(std::min(in_length, m_capacity));
}

AutoArrayPtr<uint8_t> SqlVarLengthOwnedType::TakeBuffer()
{
    const uint32_t capacity = m_capacity;
    uint8_t* array = m_buffer.Detach();
    // With no array left, the next SetLength allocates a new one, even for length 0.
    m_capacity = 0;
    SetLengthField(0);
    return AutoArrayPtr<uint8_t>(array, capacity);
}

} // namespace Support
} // namespace Varav
