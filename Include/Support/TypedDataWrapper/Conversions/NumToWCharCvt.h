// Writes a signed integer as wide SQL text in the code units of the target's encoding.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOWCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource> class NumToWCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The sources the converter tables use.
#define VARAV_NUM_TO_WCHAR_INSTANCES(in_X) in_X(int8_t) in_X(int16_t) in_X(int32_t) in_X(int64_t)

#define VARAV_DECLARE_INSTANCE(in_source) extern template class NumToWCharCvt<in_source>;
VARAV_NUM_TO_WCHAR_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_NUM_TO_WCHAR, First, Second, Code>
{
    static NumToWCharCvt<ConverterValueTypeT<First>>* Create() { return new NumToWCharCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
