// Converts a signed integer into a narrower integer: values beyond either bound fail.
// Serves bound numeric parameters and conversions between SQL numbers alike; the source's width
// comes from its representation alone, never from its length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMRANGECVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMRANGECVT_H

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
class NumToNumRangeCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The pairs the converter tables use; the members are compiled once, in the class's own source.
#define VARAV_NUM_TO_NUM_RANGE_CVT_INSTANCES(in_X)                                                           \
    in_X(int16_t, uint8_t) in_X(int16_t, int8_t) in_X(int32_t, uint8_t) in_X(int32_t, uint16_t)              \
        in_X(int32_t, int8_t) in_X(int32_t, int16_t) in_X(int64_t, uint8_t) in_X(int64_t, uint16_t)          \
            in_X(int64_t, uint32_t) in_X(int64_t, int8_t) in_X(int64_t, int16_t) in_X(int64_t, int32_t)

#define VARAV_DECLARE_INSTANCE(in_source, in_target)                                                         \
    extern template class NumToNumRangeCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_RANGE_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_NUM_RANGE, First, Second, Code>
{
    static NumToNumRangeCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>* Create()
    {
        return new NumToNumRangeCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
