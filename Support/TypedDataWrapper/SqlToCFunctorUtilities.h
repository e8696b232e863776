// Small pieces that the SQL-to-C conversion routines share: posting the shared outcomes,
// unaligned reads and writes of values, capacities given as magnitudes, and the platform's
// wide-string converter.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCFUNCTORUTILITIES_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCFUNCTORUTILITIES_H

#include "Support/EncodingInfo.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Varav
{
namespace Support
{
namespace SqlToCFunctorUtilities
{

inline void PostNumericOutOfRange(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}

// Too small for a negative value, too large otherwise.
inline void PostNumericOutOfRangeBySign(IConversionListener& in_listener, bool in_isNegative)
{
    PostNumericOutOfRange(in_listener, in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
}

inline void PostIntervalFieldOverflow(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_specifier));
}

inline void PostFractionalTruncation(IConversionListener& in_listener,
                                     TypeConversionFractionalTruncationSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(in_specifier));
}

// A value cut toward zero moved up when it was negative, down otherwise.
inline void PostFractionalTruncationBySign(IConversionListener& in_listener, bool in_isNegative)
{
    PostFractionalTruncation(in_listener, in_isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
}

inline void PostStringTruncation(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}

// Application buffers and value storage carry no alignment promise.
template <typename T> inline T ReadAt(const void* in_source, size_t in_offset = 0)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(in_source) + in_offset, sizeof(T));
    return value;
}

template <typename T> inline void WriteAt(void* out_target, size_t in_offset, T in_value)
{
    std::memcpy(static_cast<unsigned char*>(out_target) + in_offset, &in_value, sizeof(T));
}

// A capacity given by its magnitude; the most negative value has none and counts as 0.
inline int32_t CapacityMagnitude(int32_t in_length)
{
    if (std::numeric_limits<int32_t>::min() == in_length)
    {
        return 0;
    }
    return (in_length < 0) ? -in_length : in_length;
}

inline int32_t CodeUnitSize(EncodingType in_encoding)
{
    return EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
}

inline IWStringConverter& GetWStringConverter()
{
    return *Platform::s_platform->GetWStringConverter();
}

// Widens narrow ASCII text into the encoding with a terminating code unit; false, with nothing
// written, when the room does not take the text and its terminator.
inline bool WidenAscii(const char* in_text, int32_t in_count, void* out_target, int32_t in_room,
                       EncodingType in_encoding)
{
    return GetWStringConverter().ConvertFromASCIIString(in_text, in_count, out_target, in_room, in_encoding, true);
}

} // namespace SqlToCFunctorUtilities
} // namespace Support
} // namespace Varav

#endif
