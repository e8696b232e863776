// Converts a number, from an application buffer or an SQL value, into an SQL BIT: 0 and 1
// pass, values outside 0 to 1 are refused, and exact values between 0 and 2 are cut toward
// zero with a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOBITCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOBITCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource> class NumToBitCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The sources the converter tables use.
#define VARAV_NUM_TO_BIT_CVT_INSTANCES(in_X)                                                                 \
    in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t)       \
        in_X(uint64_t) in_X(ZOVExactNumericType) in_X(tagSQL_NUMERIC_STRUCT)

#define VARAV_DECLARE_INSTANCE(in_source) extern template class NumToBitCvt<in_source>;
VARAV_NUM_TO_BIT_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_BIT, First, Second, Code>
{
    static NumToBitCvt<ConverterValueTypeT<First>>* Create()
    {
        return new NumToBitCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
