// Converts narrow text into an SQL integer: a decimal number, whose dropped fraction is an error from an application buffer and a warning between SQL values.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTONUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TTarget> class CharToNumCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The targets the converter tables use.
#define VARAV_TEXT_TO_INTEGER_INSTANCES(in_X) in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t) in_X(uint64_t)

#define VARAV_DECLARE_INSTANCE(in_target) extern template class CharToNumCvt<in_target>;
VARAV_TEXT_TO_INTEGER_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_CHAR_TO_NUM, First, Second, Code>
{
    static CharToNumCvt<ConverterValueTypeT<First>>* Create() { return new CharToNumCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
