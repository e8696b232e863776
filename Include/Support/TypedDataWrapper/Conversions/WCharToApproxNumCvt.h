// Converts wide text into a REAL, FLOAT or DOUBLE value, read as its one-byte copy and then as narrow text is.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTOAPPROXNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_WCHARTOAPPROXNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/Conversions/CharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Serves wide text from both an SQL value and an application parameter through one class, with the
// source argument's type choosing the overload. The table cell's spec fixes TTarget, so the class
// holds no state and nothing about the target type is chosen here at run time.
template <class TTarget> class WCharToApproxNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

#define VARAV_DECLARE_INSTANCE(in_target) extern template class WCharToApproxNumCvt<in_target>;
// Convert has no body in this header, so a target type absent from this list would compile but
// fail to link unless instantiated elsewhere.
VARAV_TEXT_TO_APPROX_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_WCHAR_TO_APPROX_NUM, First, Second, Code>
{
    // First describes the target, not the text: TextToSqlConverter fills it from SqlValueOf, so
    // REAL gives CV_FLOAT32 while FLOAT and DOUBLE share CV_FLOAT64. Second and Code are ignored.
    static WCharToApproxNumCvt<ConverterValueTypeT<First>>* Create() { return new WCharToApproxNumCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
