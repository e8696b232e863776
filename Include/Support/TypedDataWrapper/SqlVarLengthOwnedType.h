// A character or binary SQL value in a byte array that the value owns and grows on demand.
// Growth keeps the bytes already written, so a producer may append a value sent in chunks.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHOWNEDTYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHOWNEDTYPE_H

#include "Support/AutoArrayPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace Support
{

class SqlVarLengthOwnedType : public SqlData
{
public:
    // Capacity to start with when the metadata allows longer values: most values are short,
    // and longer ones grow the array.
    static constexpr uint32_t INITIAL_CAPACITY_LIMIT = 256;
    // Up to this size the capacity doubles; beyond it an array is sized exactly.
    static constexpr uint32_t DOUBLING_LIMIT = 65535;

    // Capacity is the smaller of the metadata's length and INITIAL_CAPACITY_LIMIT.
    explicit SqlVarLengthOwnedType(SqlTypeMetadata* in_metadata);

    virtual ~SqlVarLengthOwnedType();

    // Null after TakeBuffer until the value is sized again.
    virtual void* GetBuffer() override;

    // Sizes the value to in_length bytes, growing the array when it is too small. The first
    // bytes of the current value survive the growth. On allocation failure std::bad_alloc
    // propagates and the value keeps its old array and length.
    virtual void SetLength(uint32_t in_length) override;

    // Takes the array over (freeing the current one unless it is the same array); the length
    // is cut to the array's size.
    void SetBuffer(AutoArrayPtr<uint8_t>& io_buffer, uint32_t in_length);

    // Hands the array, sized to the capacity, to the caller; the value is left without an
    // array, with capacity and length 0.
    AutoArrayPtr<uint8_t> TakeBuffer();

    uint32_t GetCapacity() const { return m_capacity; }

private:
    uint32_t m_capacity;
    AutoArrayPtr<uint8_t> m_buffer;
};

} // namespace Support
} // namespace Varav

#endif
