// Writes an unsigned integer as wide SQL text in the code units of the target's encoding.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNUMTOWCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNUMTOWCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource> class UNumToWCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The sources the converter tables use.
#define VARAV_UNUM_TO_WCHAR_INSTANCES(in_X) in_X(uint8_t) in_X(uint16_t) in_X(uint32_t) in_X(uint64_t)

#define VARAV_DECLARE_INSTANCE(in_source) extern template class UNumToWCharCvt<in_source>;
VARAV_UNUM_TO_WCHAR_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_UNUM_TO_WCHAR, First, Second, Code>
{
    static UNumToWCharCvt<ConverterValueTypeT<First>>* Create() { return new UNumToWCharCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
