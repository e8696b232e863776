// Converts a REAL, FLOAT or DOUBLE value into an SQL integer. The value itself must lie within
// the target's range before anything is cut; the fraction is then cut toward zero, with a
// warning between SQL values and silently from an application buffer.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTONUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTONUMCVT_H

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
class ApproxNumToNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

#define VARAV_APPROX_NUM_TO_NUM_TARGETS(in_X, in_source)                                                     \
    in_X(in_source, int8_t) in_X(in_source, uint8_t) in_X(in_source, int16_t) in_X(in_source, uint16_t)      \
        in_X(in_source, int32_t) in_X(in_source, uint32_t) in_X(in_source, int64_t)                          \
            in_X(in_source, uint64_t)

// The pairs the converter tables use.
#define VARAV_APPROX_NUM_TO_NUM_INSTANCES(in_X)                                                              \
    VARAV_APPROX_NUM_TO_NUM_TARGETS(in_X, float) VARAV_APPROX_NUM_TO_NUM_TARGETS(in_X, double)

#define VARAV_DECLARE_INSTANCE(in_source, in_target)                                                         \
    extern template class ApproxNumToNumCvt<in_source, in_target>;
VARAV_APPROX_NUM_TO_NUM_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_APPROX_NUM_TO_NUM, First, Second, Code>
{
    static ApproxNumToNumCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>* Create()
    {
        return new ApproxNumToNumCvt<ConverterValueTypeT<First>, ConverterValueTypeT<Second>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
