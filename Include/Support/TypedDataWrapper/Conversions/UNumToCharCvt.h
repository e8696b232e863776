// Writes an unsigned integer as narrow SQL text, every width in full.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNUMTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_UNUMTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Turns an unsigned integer, from an SQL value or an application value, into narrow text through
// two Convert overloads defined out of line; table cells obtain it through ConverterInstance.
template <class TSource> class UNumToCharCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The sources the converter tables use.
#define VARAV_UNUM_TO_CHAR_INSTANCES(in_X) in_X(uint8_t) in_X(uint16_t) in_X(uint32_t) in_X(uint64_t)

#define VARAV_DECLARE_INSTANCE(in_source) extern template class UNumToCharCvt<in_source>;
// A source type used in a table but absent from the list would leave its Convert members
// unresolved at link time.
VARAV_UNUM_TO_CHAR_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code> struct ConverterInstance<CK_UNUM_TO_CHAR, First, Second, Code>
{
    // Only First selects the class, so cells differing in Second or Code get the same one; the
    // caller owns the new object.
    static UNumToCharCvt<ConverterValueTypeT<First>>* Create() { return new UNumToCharCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
