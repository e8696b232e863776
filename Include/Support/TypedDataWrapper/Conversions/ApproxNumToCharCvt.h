// Writes a REAL, FLOAT or DOUBLE value as narrow SQL text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

// Both conversion directions live in one stateless class, told apart by overload: the source's
// static type, SqlData or SqlCData, picks the Convert that runs.
template <class TSource> class ApproxNumToCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// Convert has no body in this header, so a source type other than float and double needs its own
// explicit instantiation or it will not link.
extern template class ApproxNumToCharCvt<float>;
extern template class ApproxNumToCharCvt<double>;

// Only First affects the converter made; Second and Code are accepted for any value and ignored.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_APPROX_NUM_TO_CHAR, First, Second, Code>
{
    // Each call allocates a new converter that the receiver must release. The concrete type is
    // returned, so it converts implicitly to either interface.
    static ApproxNumToCharCvt<ConverterValueTypeT<First>>* Create()
    {
        return new ApproxNumToCharCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
