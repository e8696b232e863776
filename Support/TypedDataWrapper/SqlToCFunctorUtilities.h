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
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <limits>

namespace Varav
{
namespace Support
{
namespace SqlToCFunctorUtilities
{

inline void PostNumericOutOfRange(IConversionListener& in_listener,
                                  TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}

// Too small for a negative value, too large otherwise.
inline void PostNumericOutOfRangeBySign(IConversionListener& in_listener, bool in_isNegative)
{
    PostNumericOutOfRange(in_listener, in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
}

inline void PostIntervalFieldOverflow(IConversionListener& in_listener,
                                      TypeConversionOverflowSpecifier in_specifier)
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
    PostFractionalTruncation(in_listener,
                             in_isNegative ? CONV_FRACTION_ROUNDED_UP : CONV_FRACTION_ROUNDED_DOWN);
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

// ASCII text into code units of in_unit bytes, least significant byte first, with a terminator.
template <int32_t in_unit>
inline void WidenAsciiUnits(const char* in_text, int32_t in_count, unsigned char* out_target)
{
    for (int32_t i = 0; i < in_count; ++i)
    {
        out_target[static_cast<ptrdiff_t>(i) * in_unit] = static_cast<unsigned char>(in_text[i]);
        for (int32_t k = 1; k < in_unit; ++k)
        {
            out_target[static_cast<ptrdiff_t>(i) * in_unit + k] = 0;
        }
    }
    std::memset(out_target + static_cast<ptrdiff_t>(in_count) * in_unit, 0, in_unit);
}

// Widens narrow ASCII text into the encoding with a terminating code unit; false, with nothing
// written, when the room does not take the text and its terminator. UTF-8, UTF-16LE and
// UTF-32LE are written here, as the platform's converter writes them, without a call through it.
inline bool WidenAscii(const char* in_text, int32_t in_count, void* out_target, int32_t in_room,
                       EncodingType in_encoding)
{
    const int32_t unit = (ENC_UTF16_LE == in_encoding)   ? 2
                         : (ENC_UTF32_LE == in_encoding) ? 4
                         : (ENC_UTF8 == in_encoding)     ? 1
                                                         : 0;
    if ((0 == unit) || (in_count < 0))
    {
        return GetWStringConverter().ConvertFromASCIIString(in_text, in_count, out_target, in_room,
                                                            in_encoding, true);
    }
    if ((static_cast<int64_t>(in_count) + 1) * unit > in_room)
    {
        return false;
    }
    unsigned char* const target = static_cast<unsigned char*>(out_target);
    switch (unit)
    {
    case 1:
        WidenAsciiUnits<1>(in_text, in_count, target);
        break;
    case 2:
        WidenAsciiUnits<2>(in_text, in_count, target);
        break;
    default:
        WidenAsciiUnits<4>(in_text, in_count, target);
        break;
    }
    return true;
}

// The ODBC interval structure as the routines write it: the kind, the sign (1 negative), then
// unsigned 32-bit fields.
static_assert(sizeof(SQL_INTERVAL_STRUCT) == 28, "interval structure layout");
const int32_t INTERVAL_STRUCT_SIZE = sizeof(SQL_INTERVAL_STRUCT);
const size_t INTERVAL_SIGN_OFFSET = offsetof(SQL_INTERVAL_STRUCT, interval_sign);
const size_t INTERVAL_FRACTION_OFFSET = offsetof(SQL_INTERVAL_STRUCT, intval.day_second.fraction);

// The ODBC interval code of a single-field C interval kind.
constexpr int32_t GetSingleFieldIntervalCode(ZOVType in_targetType)
{
    return (ZOV_C_INTERVAL_YEAR == in_targetType)     ? SQL_IS_YEAR
           : (ZOV_C_INTERVAL_MONTH == in_targetType)  ? SQL_IS_MONTH
           : (ZOV_C_INTERVAL_DAY == in_targetType)    ? SQL_IS_DAY
           : (ZOV_C_INTERVAL_HOUR == in_targetType)   ? SQL_IS_HOUR
           : (ZOV_C_INTERVAL_MINUTE == in_targetType) ? SQL_IS_MINUTE
                                                      : SQL_IS_SECOND;
}

// Where the one field of a single-field C interval kind lives in the structure.
constexpr size_t GetSingleFieldIntervalOffset(ZOVType in_targetType)
{
    return (ZOV_C_INTERVAL_YEAR == in_targetType)    ? offsetof(SQL_INTERVAL_STRUCT, intval.year_month.year)
           : (ZOV_C_INTERVAL_MONTH == in_targetType) ? offsetof(SQL_INTERVAL_STRUCT, intval.year_month.month)
           : (ZOV_C_INTERVAL_DAY == in_targetType)   ? offsetof(SQL_INTERVAL_STRUCT, intval.day_second.day)
           : (ZOV_C_INTERVAL_HOUR == in_targetType)  ? offsetof(SQL_INTERVAL_STRUCT, intval.day_second.hour)
           : (ZOV_C_INTERVAL_MINUTE == in_targetType)
               ? offsetof(SQL_INTERVAL_STRUCT, intval.day_second.minute)
               : offsetof(SQL_INTERVAL_STRUCT, intval.day_second.second);
}

// Writes the kind and the sign only: the other fields keep what the buffer held.
inline void WriteIntervalHeader(void* out_target, int32_t in_code, bool in_isNegative)
{
    WriteAt<int32_t>(out_target, 0, in_code);
    WriteAt<int16_t>(out_target, INTERVAL_SIGN_OFFSET, in_isNegative ? 1 : 0);
}

// The largest value a C interval field takes.
const uint32_t MAX_INTERVAL_FIELD = 999999999;

} // namespace SqlToCFunctorUtilities
} // namespace Support
} // namespace Varav

#endif
