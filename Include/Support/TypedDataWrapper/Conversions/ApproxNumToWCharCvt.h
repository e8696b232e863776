// Writes a REAL, FLOAT or DOUBLE value as wide SQL text in the code units of the target's encoding.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOWCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TSource> class ApproxNumToWCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

extern template class ApproxNumToWCharCvt<float>;
extern template class ApproxNumToWCharCvt<double>;

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_APPROX_NUM_TO_WCHAR, First, Second, Code>
{
    static ApproxNumToWCharCvt<ConverterValueTypeT<First>>* Create()
    {
        return new ApproxNumToWCharCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
