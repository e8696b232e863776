// Converts a REAL, FLOAT or DOUBLE value into a BIT: values from 0 up to, not including, 2;
// those between 0 and 1 and between 1 and 2 are cut toward zero with a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOBITCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOBITCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TSource> class ApproxNumToBitCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class ApproxNumToBitCvt<float>;
extern template class ApproxNumToBitCvt<double>;

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_APPROX_NUM_TO_BIT, First, Second, Code>
{
    static ApproxNumToBitCvt<ConverterValueTypeT<First>>* Create()
    {
        return new ApproxNumToBitCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
