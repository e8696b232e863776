// Reading an exact numeric as each native number the converters write, through the one
// getter of its width and signedness, so that templates over the native type can pick it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_EXACTNUMERICACCESS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_EXACTNUMERICACCESS_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
namespace ExactNumericAccess
{

// The value cut toward zero; out_isOverflow tells whether it fitted.
template <class T> T Get(const ZOVExactNumericType& in_value, bool& out_isOverflow);

template <> inline int8_t Get<int8_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt8(out_isOverflow);
}
template <> inline uint8_t Get<uint8_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt8(out_isOverflow);
}
template <> inline int16_t Get<int16_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt16(out_isOverflow);
}
template <> inline uint16_t Get<uint16_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt16(out_isOverflow);
}
template <> inline int32_t Get<int32_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt32(out_isOverflow);
}
template <> inline uint32_t Get<uint32_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt32(out_isOverflow);
}
template <> inline int64_t Get<int64_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetInt64(out_isOverflow);
}
template <> inline uint64_t Get<uint64_t>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetUInt64(out_isOverflow);
}
template <> inline float Get<float>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetSingle(out_isOverflow);
}
template <> inline double Get<double>(const ZOVExactNumericType& in_value, bool& out_isOverflow)
{
    return in_value.GetDouble(out_isOverflow);
}

// The specifier of a value that does not fit, by its sign.
inline TypeConversionOverflowSpecifier OverflowOf(const ZOVExactNumericType& in_value)
{
    return (in_value < 0) ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
}

} // namespace ExactNumericAccess
} // namespace Support
} // namespace Varav

#endif
