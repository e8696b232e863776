// Converts an exact-numeric SQL value into a native SQL number: a value whose whole part does
// not fit the target is out of range, and a fraction dropped on the way into an integer is
// reported as a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTONUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTONUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TTarget> class VAZExactNumToNumCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

// The native numbers the exact-numeric converters read and write.
#define VARAV_EXACT_NUM_NATIVE_INSTANCES(in_X)                                                                 \
    in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t)         \
        in_X(uint64_t) in_X(float) in_X(double)

#define VARAV_DECLARE_INSTANCE(in_target) extern template class VAZExactNumToNumCvt<in_target>;
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_VAZ_EXACT_NUM_TO_NUM, First, Second, Code>
{
    static VAZExactNumToNumCvt<ConverterValueTypeT<First>>* Create()
    {
        return new VAZExactNumToNumCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
