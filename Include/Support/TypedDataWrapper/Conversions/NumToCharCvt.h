// Writes a signed integer as narrow SQL text, every width in full.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Turns a signed integer into text through one of two overloads, picked by whether the value comes
// from an SQL value or an application buffer. A converter table cell reaches it through the
// ConverterInstance specialization below, which picks TSource from the cell's first value.
template <class TSource> class NumToCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The sources the converter tables use.
#define VARAV_NUM_TO_CHAR_INSTANCES(in_X) in_X(int8_t) in_X(int16_t) in_X(int32_t) in_X(int64_t)

// The member bodies are not in this header, so a source type outside the list compiles here but
// fails to link.
#define VARAV_DECLARE_INSTANCE(in_source) extern template class NumToCharCvt<in_source>;
VARAV_NUM_TO_CHAR_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_NUM_TO_CHAR, First, Second, Code>
{
    // Only First selects the class; Second and Code are ignored. Each call allocates a new
    // converter that the caller must release.
    static NumToCharCvt<ConverterValueTypeT<First>>* Create() { return new NumToCharCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
