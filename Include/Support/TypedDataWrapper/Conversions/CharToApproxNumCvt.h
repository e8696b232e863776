// Converts narrow text into a REAL, FLOAT or DOUBLE value; the special words give the infinities and NaN.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOAPPROXNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOAPPROXNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TTarget> class CharToApproxNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The targets the converter tables use.
#define VARAV_TEXT_TO_APPROX_INSTANCES(in_X) in_X(float) in_X(double)

#define VARAV_DECLARE_INSTANCE(in_target) extern template class CharToApproxNumCvt<in_target>;
VARAV_TEXT_TO_APPROX_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_CHAR_TO_APPROX_NUM, First, Second, Code>
{
    static CharToApproxNumCvt<ConverterValueTypeT<First>>* Create() { return new CharToApproxNumCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
