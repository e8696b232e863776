// A key buffer that keeps a copy of a fixed-size value (a number, a date or time value, an
// interval, a GUID, an exact numeric) and exposes it as it lies in memory.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTFIXEDLENGTHKEYBUFFER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTFIXEDLENGTHKEYBUFFER_H

#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstring>
#include <type_traits>

namespace Varav
{
namespace SQLEngine
{

// Holds one value of type T inside the object and points the inherited m_value segment at it, so
// readers see the value's raw bytes without a separate allocation. The constructor and SetValue
// both store the value first and then aim the segment at m_fixedValue. A NULL is expressed only by
// an empty segment, never by the stored value, so m_value has to be tested before m_fixedValue
// means anything.
template <class T> class DSIExtFixedLengthKeyBuffer : public DSIExtKeyBuffer
{
public:
    // Value-initialises the storage, so a number starts at zero, but leaves m_value as the base
    // made it: the zero is not exposed as a key.
    DSIExtFixedLengthKeyBuffer() : DSIExtKeyBuffer(true), m_fixedValue() {}

    explicit DSIExtFixedLengthKeyBuffer(const T& in_value) : DSIExtKeyBuffer(true), m_fixedValue(in_value)
    {
        // The segment covers the member, not the caller's in_value, which may go away after the
        // call. For a 4-byte int it has length 4.
        m_value = DSIExtKeySegment(&m_fixedValue, sizeof(T));
    }

    // Builds the copy through a constructor, so that its segment points at its own m_fixedValue
    // and not into this object.
    Support::AutoPtr<DSIExtKeyBuffer> Clone() const override
    {
        // After SetValue with NULL an old value still lies in m_fixedValue; testing the segment
        // keeps it from coming back to life in the clone.
        if (m_value.IsNull())
        {
            return Support::AutoPtr<DSIExtKeyBuffer>(new DSIExtFixedLengthKeyBuffer<T>());
        }
        return Support::AutoPtr<DSIExtKeyBuffer>(new DSIExtFixedLengthKeyBuffer<T>(m_fixedValue));
    }

    // The bytes must be a T; the segment's length is not consulted. A NULL value keeps the
    // stored value but no longer exposes it.
    void SetValue(const DSIExtKeySegment& in_value) override
    {
        if (in_value.IsNull())
        {
            m_value = DSIExtKeySegment();
            return;
        }
        // A segment that already points at this buffer's own storage needs no copy, and memcpy
        // must not be given overlapping ranges.
        if (in_value.m_data != reinterpret_cast<const uint8_t*>(&m_fixedValue))
        {
            CopyIn(in_value.m_data);
        }
        m_value = DSIExtKeySegment(&m_fixedValue, sizeof(T));
    }

private:
    // The defaulted parameter U makes the condition depend on the member template, so the
    // unsuitable overload drops out quietly; testing T directly would fail to compile as soon as
    // the class is instantiated.
    template <class U = T>
    typename std::enable_if<std::is_trivially_copyable<U>::value>::type CopyIn(const uint8_t* in_data)
    {
        // A byte copy puts no alignment demand on in_data, which may lie anywhere in a larger key.
        std::memcpy(static_cast<void*>(&m_fixedValue), in_data, sizeof(T));
    }

    template <class U = T>
    typename std::enable_if<!std::is_trivially_copyable<U>::value>::type CopyIn(const uint8_t* in_data)
    {
        // Here the type's own assignment must run, so in_data has to point at a live, properly
        // aligned T.
        m_fixedValue = *reinterpret_cast<const T*>(in_data);
    }

    T m_fixedValue;
};

// These declarations stop including files from instantiating the listed types themselves; each one
// needs a matching explicit instantiation in one source file, or linking can fail.
extern template class DSIExtFixedLengthKeyBuffer<signed char>;
extern template class DSIExtFixedLengthKeyBuffer<unsigned char>;
extern template class DSIExtFixedLengthKeyBuffer<short>;
extern template class DSIExtFixedLengthKeyBuffer<unsigned short>;
extern template class DSIExtFixedLengthKeyBuffer<int>;
extern template class DSIExtFixedLengthKeyBuffer<unsigned int>;
extern template class DSIExtFixedLengthKeyBuffer<long long>;
extern template class DSIExtFixedLengthKeyBuffer<unsigned long long>;
extern template class DSIExtFixedLengthKeyBuffer<float>;
extern template class DSIExtFixedLengthKeyBuffer<double>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVExactNumericType>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVDate>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVTime>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVTimestamp>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVSingleFieldInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVSecondInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVYearMonthInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVDayHourInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVDayMinuteInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVDaySecondInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVHourMinuteInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVHourSecondInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVMinuteSecondInterval>;
extern template class DSIExtFixedLengthKeyBuffer<Support::ZOVGuid>;

} // namespace SQLEngine
} // namespace Varav

#endif
