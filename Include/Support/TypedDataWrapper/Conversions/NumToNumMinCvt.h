// Converts a signed integer into an unsigned integer at least as wide: only negative values
// fail.
// Serves bound numeric parameters and conversions between SQL numbers alike; the source's width
// comes from its representation alone, never from its length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMINCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMMINCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource, class TTarget>
class NumToNumMinCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The pairs the converter tables use; the members are compiled once, in the class's own source.
#define VARAV_NUM_TO_NUM_MIN_CVT_INSTANCES(in_X)                                                             \
    in_X(int8_t, uint8_t) in_X(int8_t, uint16_t) in_X(int8_t, uint32_t) in_X(int8_t, uint64_t)               \
        in_X(int16_t, uint16_t) in_X(int16_t, uint32_t) in_X(int16_t, uint64_t) in_X(int32_t, uint32_t)      \
            in_X(int32_t, uint64_t) in_X(int64_t, uint64_t)

#define VARAV_DECLARE_INSTANCE(in_source, in_target)                                                         \
    extern template class NumToNumMinCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_MIN_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_NUM_MIN, First, Second, Code>
{
    static NumToNumMinCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>* Create()
    {
        return new NumToNumMinCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
