/*
 * Turns an integer column value into a C interval structure that has one field, such as days or
 * seconds. The single-field functor reads the source, splits it into sign and magnitude, writes
 * the header and then checks the magnitude against the leading precision and the field's limit
 * before storing it. Problems go to the listener, not to a return value. The multi-field functor
 * refuses every value.
 */
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"

#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"

#include "SqlToCFunctorUtilities.h"

#include <type_traits>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;

// Widening to 64 bits first keeps the sign, so the unsigned subtraction gives the true distance
// from zero: int8_t -128 becomes 128, and the lowest int64_t becomes 2^63.
template <typename in_Source> uint64_t Magnitude(in_Source in_value)
{
    if (std::is_signed<in_Source>::value && (in_value < 0))
    {
        // Through the unsigned type, so that the most negative value has a magnitude too.
        return 0U - static_cast<uint64_t>(static_cast<int64_t>(in_value));
    }
    return static_cast<uint64_t>(in_value);
}

} // namespace

template <typename in_Source, ZOVType in_targetType>
void IntegerToSingleIntervalFunctor<in_Source, in_targetType>::operator()(const void* in_src, int32_t,
                                                                          void* out_dst, int32_t& io_dstLen,
                                                                          IConversionListener& in_listener)
{
    const Ivl::IntervalKind& kind = Ivl::GetKind(Ivl::CKindIndex(in_targetType));
    const in_Source value = ReadAt<in_Source>(in_src);
    const bool isNegative = std::is_signed<in_Source>::value && (value < 0);
    const uint64_t magnitude = Magnitude(value);
    // The header is written before the checks, so after an overflow the target already holds the
    // interval type and sign. With a null target the length and the diagnostics are still
    // produced.
    if (nullptr != out_dst)
    {
        WriteAt<int32_t>(out_dst, 0, kind.intervalType);
        WriteAt<int16_t>(out_dst, 4, isNegative ? 1 : 0);
        // Seconds also carry a fraction. An integer has none, so the field is cleared rather than
        // left with old bytes.
        if (ZOV_C_INTERVAL_SECOND == in_targetType)
        {
            WriteAt<uint32_t>(out_dst, 24, 0);
        }
    }
    io_dstLen = Ivl::INTERVAL_STRUCT_SIZE;
    // For example, 123 with a leading precision of 2 has three digits, so the overflow is posted
    // and the leading field stays unwritten.
    if (NumberConverter::GetNumberOfDigits(magnitude) > m_targetLeadingPrecision)
    {
        // A zero can only be too long for a leading precision of 0.
        PostIntervalFieldOverflow(in_listener,
                                  (0 == magnitude) ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    const size_t offset = Ivl::StructFieldOffset(kind.leading);
    const bool isSignedWide = std::is_signed<in_Source>::value && (sizeof(in_Source) >= 4);
    if (magnitude > Ivl::MAX_LEADING_FIELD)
    {
        // Signed 32- and 64-bit sources still deliver the low-order bits of the magnitude.
        if (isSignedWide && (nullptr != out_dst))
        {
            WriteAt<uint32_t>(out_dst, offset, static_cast<uint32_t>(magnitude));
        }
        const bool isTooSmall = isNegative && (4 == sizeof(in_Source));
        PostIntervalFieldOverflow(in_listener,
                                  isTooSmall ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    if (nullptr != out_dst)
    {
        WriteAt<uint32_t>(out_dst, offset, static_cast<uint32_t>(magnitude));
    }
}

// One integer cannot be divided among several fields, so the target and its length are left
// untouched.
void IntegerToMultiIntervalFunctor::operator()(const void*, int32_t, void*, int32_t&,
                                               IConversionListener& in_listener)
{
    PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_INVALID);
}

// The templates are defined in this source file, so other units can link only to the pairs
// instantiated here. The last line has no semicolon because each use supplies it.
#define VARAV_INTEGER_INSTANCES(in_Source)                                                                   \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_YEAR>;                           \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_MONTH>;                          \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_DAY>;                            \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_HOUR>;                           \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_MINUTE>;                         \
    template class IntegerToSingleIntervalFunctor<in_Source, ZOV_C_INTERVAL_SECOND>

VARAV_INTEGER_INSTANCES(int8_t);
VARAV_INTEGER_INSTANCES(uint8_t);
VARAV_INTEGER_INSTANCES(int16_t);
VARAV_INTEGER_INSTANCES(uint16_t);
VARAV_INTEGER_INSTANCES(int32_t);
VARAV_INTEGER_INSTANCES(uint32_t);
VARAV_INTEGER_INSTANCES(int64_t);
VARAV_INTEGER_INSTANCES(uint64_t);

#undef VARAV_INTEGER_INSTANCES

} // namespace Support
} // namespace Varav
