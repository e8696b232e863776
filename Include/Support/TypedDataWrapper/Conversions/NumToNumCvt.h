// Converts a number into a representation that holds every value of the source (a wider
// integer, or a floating type), so no value can fail.
// Serves bound numeric parameters and conversions between SQL numbers alike; the source's width
// comes from its representation alone, never from its length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTONUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource, class TTarget> class NumToNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The pairs the converter tables use; the members are compiled once, in the class's own source.
#define VARAV_NUM_TO_NUM_CVT_INSTANCES(in_X)                                                                 \
    in_X(uint8_t, uint16_t) in_X(uint8_t, int16_t) in_X(uint8_t, uint32_t) in_X(uint8_t, int32_t)            \
        in_X(uint8_t, uint64_t) in_X(uint8_t, int64_t) in_X(uint8_t, float) in_X(uint8_t, double)            \
            in_X(int8_t, int16_t) in_X(int8_t, int32_t) in_X(int8_t, int64_t) in_X(int8_t, float)            \
                in_X(int8_t, double) in_X(uint16_t, uint32_t) in_X(uint16_t, int32_t)                        \
                    in_X(uint16_t, uint64_t) in_X(uint16_t, int64_t) in_X(uint16_t, float)                   \
                        in_X(uint16_t, double) in_X(int16_t, int32_t) in_X(int16_t, int64_t)                 \
                            in_X(int16_t, float) in_X(int16_t, double) in_X(uint32_t, uint64_t)              \
                                in_X(uint32_t, int64_t) in_X(uint32_t, float) in_X(uint32_t, double)         \
                                    in_X(int32_t, int64_t) in_X(int32_t, float) in_X(int32_t, double)        \
                                        in_X(uint64_t, float) in_X(uint64_t, double) in_X(int64_t, float)    \
                                            in_X(int64_t, double) in_X(float, double)

#define VARAV_DECLARE_INSTANCE(in_source, in_target) extern template class NumToNumCvt<in_source, in_target>;
VARAV_NUM_TO_NUM_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_NUM, First, Second, Code>
{
    static NumToNumCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>* Create()
    {
        return new NumToNumCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
